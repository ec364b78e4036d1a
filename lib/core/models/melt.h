#pragma once
// The melt value of one item and the step-by-step explanation of it, both read from the
// item's valuation (models/valuation.h); and the auction bid.

#include "models/valuation.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orlix {

// What the explanation of a numismatic coin shows about it.
struct CoinFacts {
    std::string label;
    std::string dateLabel;
    std::string gradeLabel;
    std::string mintage;
    std::string generated; // the catalogue's edition text
    double agwOz = 0;
};

// valueItem's value: US dollars, or nothing when the item cannot be valued.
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
// The rows and steps of valued (the valuation of item); empty when it has no value. The
// steps are its factors, what the item holds first, then its price, then the shop's share.
MeltExplanation explainMelt(const Valuation& valued, const MeltItem& item, const PricingSettings& settings,
                            const FactorMap& spotPrices, const MoneyText& fc, const std::string& language,
                            const CoinFacts* coin = nullptr);
// The same, valuing item first.
MeltExplanation explainMelt(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices,
                            const MoneyText& fc, const std::string& language, const CoinFacts* coin = nullptr);

} // namespace orlix
