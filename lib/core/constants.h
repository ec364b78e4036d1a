#pragma once
// The valuation vocabulary: metal choices, purities, coin and bar sizes, gold discount
// factors, watch styles and display currencies. These tables never change at run time.

#include <map>
#include <optional>
#include <string>
#include <string_view>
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

// The 14 metal choices in picker order.
const std::vector<std::string>& metalChoices();
// The base metal whose spot price values a choice ("Gold", "Silver", "Platinum", "Palladium").
std::string baseMetal(std::string_view choice);
// Choices whose pay-factor slot holds a dollar offset per troy ounce, with their base metal.
const std::map<std::string, std::string, std::less<>>& offsetChoices();
const std::map<std::string, std::string, std::less<>>& coinageChoices();
bool holdsOffset(std::string_view choice); // in offsetChoices or coinageChoices

const std::vector<PurityOption>& purityOptions(std::string_view choice); // empty when none
const std::vector<SizeOption>& sizeOptions(std::string_view choice);     // empty when none
std::optional<double> coinGrossOzt(std::string_view choice);

// Karat label -> effective purity in percent, in karat order.
const std::vector<std::pair<std::string, double>>& defaultGoldDiscounts();

const std::vector<CurrencyOption>& currencyOptions();
const std::vector<std::string>& converterUnits();
const std::vector<WatchStyle>& watchStyles();

} // namespace orlix
