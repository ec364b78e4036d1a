#pragma once
// One item valued by the rule of its metal choice: the factors in the order they are
// multiplied, the base an offer is compared with, and the value. The explanation, the query
// and the combination lines are all read from this one result.

#include "base/constants.h"
#include "base/conversions.h"
#include "base/settings_keys.h"
#include "models/weighted.h"

#include <optional>
#include <string>
#include <vector>

namespace orlix {

// The shop's settings that valuation reads; percentages as percent numbers. An empty factor
// map values as the defaults do: a choice pays 100 % (or no offset), a karat its default.
struct PricingSettings {
    FactorMap payFactors;
    FactorMap goldDiscountFactors;
    double retailDiscount = defaultNumber("retailDiscount");
    double watchPct = defaultNumber("watchPct");
    double numismaticPct = defaultNumber("numismaticPct");
    double weightedPct = defaultNumber("weightedPct");
};

// Every setting at its default from the settings table, the factor maps filled in.
PricingSettings defaultPricingSettings();

// One item as a section describes it.
struct MeltItem {
    std::string metal;
    std::string purity;
    std::string unit;
    double weight = 0; // weight, or a count of coins or pieces
    WatchStyle watchStyle;
    const WeightedSel* weighted = nullptr; // a weighted item's selection
    std::optional<double> bookValue;       // a numismatic item: book value of one coin
};

enum class FactorKind {
    // What the item holds.
    Ozt,           // troy ounces, from the weight and its unit
    Count,         // pieces or coins, as typed
    OztEach,       // fine troy ounces in one piece
    GoldShare,     // share of a watch's weight that is gold
    SterlingShare, // share of a weighted piece that is sterling
    Fineness,      // purity of the sterling of a weighted piece
    Purity,        // purity of the metal
    GoldDiscount,  // the shop's factor for a karat
    // Its price.
    Spot,        // spot price per troy ounce
    OffsetPrice, // spot price plus the shop's dollar offset
    BookValue,   // book value of one coin
    // The shop's share.
    PayFactor,     // the choice's pay %
    ItemPct,       // the watch, numismatic or weighted %
    RetailDiscount // the retail discount
};

// What the item holds, its price, or the shop's share: the explanation shows them in this
// order, the query compares an offer with the first two.
enum class FactorGroup { Content, Price, Shop };
FactorGroup groupOf(FactorKind kind);

struct Factor {
    FactorKind kind;
    double value;
};

struct Valuation {
    const MetalRule* rule = nullptr;
    // The formula used: the rule's kind, except pieces weighed in a weight unit (PurityScrap).
    RuleKind formula = RuleKind::Unknown;
    // In the order they are multiplied, left to right: the last bits of the value depend on it.
    std::vector<Factor> factors;
    double base = 0;                          // product of the content and price factors
    std::optional<double> value;              // product of every factor; nothing when the item cannot be valued
    double spot = 0;                          // the choice's spot price
    double offset = 0;                        // the dollar offset of a rule that pays by offset
    std::optional<WeightedEstimate> weighted; // the sterling estimate of a weighted item
    // No value because the weight is beyond maxItemOzt or the value beyond maxItemUsd (or
    // not finite): a mistyped number rather than an item that cannot be valued.
    bool outOfRange = false;

    // The first factor of kind; 0 when there is none.
    double factor(FactorKind kind) const;
};

// The value in US dollars of item, or no value when it cannot be valued (no purity of the
// choice, "Other", no weighted selection or estimate, no book value, a unit the choice's
// pickers never offer) or when its weight or value is out of range.
Valuation valueItem(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices);

// True when weight in unit is within maxItemOzt (a count of pieces counts as troy ounces; a
// unit no conversion knows is taken as a count).
bool isItemWeight(std::string_view unit, double weight);

} // namespace orlix
