#pragma once
// The valuation vocabulary: metal choices and the rule each is valued by, purities, coin
// and bar sizes, gold discount factors, watch styles and display currencies. These tables
// never change at run time, and they are the only place that knows a choice by its name.

#include "base/base_metal.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlix {

struct PurityOption {
    std::string label;
    double fraction; // share of fine metal, 0 to 1
};

struct SizeOption {
    std::string label;
    double ozt; // troy ounces of fine metal in one piece
};

struct CurrencyOption {
    std::string code;
    std::string symbol;
    std::optional<std::string> rateKey;
};

struct WatchStyle {
    std::string name;
    std::string description;
    double goldShare; // share of the watch's weight that is gold, 0 to 1
    std::string typical;
    // name + " (" + gold share as a whole percentage + "%)"
    std::string menuLabel() const;
};

inline constexpr double gramsPerOzt = 31.1035;
// Gross troy ounces of 90 % silver coin per dollar of face value (0.715 / 0.9).
inline constexpr double oztPerFaceDollar = 0.7944444444444444;
inline constexpr const char* otherChoice = "Other";

// The most one item may hold, in troy ounces (or pieces, for what is counted): more than
// thirty tons of metal, far beyond any counter's trade.
inline constexpr double maxItemOzt = 1'000'000;
// The most one item may be worth in US dollars: the dearest price (maxSpotPrice) for the
// most metal. A larger or non-finite amount is a mistyped weight or value, never a line.
inline constexpr double maxItemUsd = maxSpotPrice * maxItemOzt;
// True for an amount one item may be worth (of either sign).
inline bool isItemAmount(double usd)
{
    return usd >= -maxItemUsd && usd <= maxItemUsd; // false for NaN too
}

// How a metal choice is valued. The formula, its explanation, the query and the pickers
// all follow the kind; none of them looks at the choice's name.
enum class RuleKind {
    GoldScrap,     // "Gold": weight × spot × the shop's karat factor × pay %
    PurityScrap,   // silver, platinum, palladium: weight × spot × purity × pay %
    SizedPieces,   // bullion % and US coins: pieces × fine ozt each × spot × pay %; a weight unit
                   // values by purity as scrap does
    BullionOffset, // bullion +-: weight × (spot + dollar offset)
    Coinage,       // silver coinage: weight (or face dollars) × purity × (spot + dollar offset)
    Watch,         // weight × gold share × karat factor × spot × watch %
    Weighted,      // weighted sterling: gross × sterling share × fineness × spot × weighted %
    Numismatic,    // coins × book value × numismatic %
    Other,         // valued by hand in the combination
    Unknown,       // a name that is no choice: never valued
};

struct MetalRule {
    RuleKind kind = RuleKind::Unknown;
    std::string_view choice;            // the picker's name; spot prices and pay factors are kept under it
    std::optional<BaseMetal> baseMetal; // whose spot price values the choice; none for Other
    std::span<const PurityOption> purities;
    std::span<const SizeOption> sizes;
    std::optional<double> coinGrossOzt; // gross ozt of one coin when the unit "dollars" counts coins

    // The pay-factor slot holds a dollar offset per troy ounce rather than a percentage.
    bool paysByOffset() const { return kind == RuleKind::BullionOffset || kind == RuleKind::Coinage; }
    const PurityOption* purity(std::string_view label) const;       // nullptr when not one of the choice's
    std::optional<double> oztPerPiece(std::string_view unit) const; // when unit is one of the sizes
};

// The rule of a choice (or of "Other"); a name that is no choice gets the Unknown rule.
const MetalRule& metalRule(std::string_view choice);
// The first choice valued by kind (the watch purities, whatever the watch choice is called).
const MetalRule& metalRuleOf(RuleKind kind);

// The 14 metal choices in picker order.
const std::vector<std::string>& metalChoices();
// The base metal whose spot price values a choice; none for "Other" and for a name that is no choice.
std::optional<BaseMetal> baseMetal(std::string_view choice);
bool holdsOffset(std::string_view choice); // the choice's rule pays by offset

std::span<const PurityOption> purityOptions(std::string_view choice); // empty when none
std::span<const SizeOption> sizeOptions(std::string_view choice);     // empty when none
std::optional<double> coinGrossOzt(std::string_view choice);

// Karat label -> effective purity in percent, in karat order.
const std::vector<std::pair<std::string, double>>& defaultGoldDiscounts();

const std::vector<CurrencyOption>& currencyOptions();
const std::vector<std::string>& converterUnits();
const std::vector<WatchStyle>& watchStyles();

} // namespace orlix
