#pragma once
// The one valuation formula for every metal choice, and the step-by-step explanation of a
// result. Plain functions over the inputs and the shop's settings.

#include "constants.h"
#include "conversions.h"
#include "models/weighted.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orlix {

// The shop's settings that valuation reads; percentages as percent numbers.
struct PricingSettings {
    FactorMap payFactors;
    FactorMap goldDiscountFactors;
    double retailDiscount = 100;
    double watchPct = 100;
    double numismaticPct = 100;
    double weightedPct = 100;
};

// One item as a section describes it.
struct MeltItem {
    std::string metal;
    std::string purity;
    std::string unit;
    double weight = 0; // weight, or a count of coins or pieces
    WatchStyle watchStyle;
    const WeightedSel* weighted = nullptr; // "Silver - Weighted"
    std::optional<double> bookValue;       // "Gold - Numismatic": book value of one coin
};

// What the explanation of a numismatic coin shows about it.
struct CoinFacts {
    std::string label;
    std::string dateLabel;
    std::string gradeLabel;
    std::string mintage;
    std::string generated; // the catalogue's edition text
    double agwOz = 0;
};

// The value in US dollars, or nothing when the item cannot be valued (no purity of the
// choice, "Other", no weighted estimate, no book value). Every product runs left to right
// as written: the last bits of the result depend on it.
std::optional<double> computeMeltUsd(const MeltItem& item, const PricingSettings& settings,
                                     const FactorMap& spotPrices);

// The bid that, with the auction premium added, equals the melt value, less the pad;
// nothing when both are 0 or less.
std::optional<double> auctionMaxBid(double melt, double auctionPremium, double pad);

struct MeltExplanation {
    std::vector<std::pair<std::string, std::string>> rows; // label, value
    std::vector<std::string> steps;
    std::optional<std::string> weightedNote;
    // The steps joined, then "=" and the result.
    std::string formula(const std::string& result) const;
};

using MoneyText = std::function<std::string(double usd)>;
MeltExplanation explainMelt(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices,
                            const MoneyText& fc, const std::string& language, const CoinFacts* coin = nullptr);

} // namespace orlix
