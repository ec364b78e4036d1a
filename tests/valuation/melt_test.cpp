/*
 * Checks the melt model's valuation and explanation functions against fixed examples. These cover
 * exact doubles from computeMeltUsd, printed amounts, the formula steps and labelled rows from
 * explainMelt, and auctionMaxBid. Helpers build default pricing settings, a spot map that gives
 * each metal choice the price of its base metal, and items carrying the first watch style. Items
 * that cannot be valued must give nullopt, and one test recomputes each rule by hand to within
 * half a cent. Explanation texts are checked for weighted silver ranges, a setup knife share in
 * two languages, and numismatic rows priced through a different money formatter.
 */
#include "models/melt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlix;

namespace {

PricingSettings defaults()
{
    return defaultPricingSettings();
}

FactorMap spots(double gold, double silver, double platinum = 950, double palladium = 1000)
{
    FactorMap prices;
    for (const std::string& choice : metalChoices()) {
        const std::optional<BaseMetal> base = baseMetal(choice);
        // A choice whose base metal is none of gold, silver or platinum, including an empty
        // optional, gets the palladium price.
        prices[choice] = base == BaseMetal::Gold ? gold
            : base == BaseMetal::Silver          ? silver
            : base == BaseMetal::Platinum        ? platinum
                                                 : palladium;
    }
    return prices;
}

MeltItem item(std::string metal, std::string purity, std::string unit, double weight)
{
    MeltItem entry;
    entry.metal = std::move(metal);
    entry.purity = std::move(purity);
    entry.unit = std::move(unit);
    entry.weight = weight;
    // Every item carries a watch style; watch tests may replace it.
    entry.watchStyle = watchStyles().front();
    return entry;
}

std::string usd(double amount)
{
    // For example 375.0703 prints as "$375.07", as the first test asserts.
    return formatCurrency("$", amount);
}

} // namespace

TEST(MeltValue, GivenExamplesToTheLastPrintedDigit)
{
    PricingSettings settings = defaults();
    const FactorMap prices = spots(2000, 30);

    const MeltItem gold = item("Gold", "14k", "grams", 10);
    // 10 grams is 0.3215 ozt, times 0.5833 for 14k and 2000 spot, which gives about 375.07,
    // compared as an exact double.
    EXPECT_EQ(computeMeltUsd(gold, settings, prices), 375.07032970566013);
    EXPECT_EQ(usd(*computeMeltUsd(gold, settings, prices)), "$375.07");
    const MeltExplanation explained = explainMelt(gold, settings, prices, usd, "en");
    EXPECT_EQ(explained.steps,
              (std::vector<std::string> {"0.3215 ozt", "× 0.5833", "× $2000.00", "× 1.000", "× 1.000"}));
    EXPECT_EQ(explained.formula("$375.07"), "0.3215 ozt  × 0.5833  × $2000.00  × 1.000  × 1.000  =  $375.07");
    EXPECT_EQ(explained.rows.at(2), (std::pair<std::string, std::string> {"Weight", "10.0 grams"}));
    EXPECT_EQ(explained.rows.at(4).second, "0.5833 (58.3% configured)");

    PricingSettings retail90 = settings;
    retail90.retailDiscount = 90;
    EXPECT_EQ(fixedDecimals(*computeMeltUsd(item("Gold - US Coin", ".900", "$20", 2), retail90, prices), 2), "3483.00");

    PricingSettings offset = settings;
    // The -2 is added to the silver price: 30 - 2 gives "$28.00/ozt". 10 dollars of Morgan/Peace
    // is 8.5939 ozt, times 0.900 times 28, which gives 216.57.
    offset.payFactors["Silver - Morgan/Peace"] = -2;
    const MeltItem morgan = item("Silver - Morgan/Peace", ".900", "dollars", 10);
    EXPECT_EQ(fixedDecimals(*computeMeltUsd(morgan, offset, prices), 2), "216.57");
    const auto morganRows = explainMelt(morgan, offset, prices, usd, "en").rows;
    EXPECT_EQ(morganRows.at(3).second, "8.5939 ozt");
    EXPECT_EQ(morganRows.at(6).second, "$-2.00");
    EXPECT_EQ(morganRows.at(7).second, "$28.00/ozt");

    const MeltItem coinage = item("Silver - Coinage", ".900 (US Coin)", "dollars", 10);
    // 10 dollars × 0.715 / 0.9 × 0.900 × 30 gives 214.5, with the default coinage addition of zero
    // shown as "+$0.00".
    EXPECT_EQ(computeMeltUsd(coinage, settings, prices), 214.49999999999997);
    EXPECT_EQ(usd(*computeMeltUsd(coinage, settings, prices)), "$214.50");
    EXPECT_EQ(explainMelt(coinage, settings, prices, usd, "en").rows.at(6).second, "+$0.00");

    const MeltItem watch = item("Gold - Watch", "14k", "grams", 50);
    // 50 g is 1.6075 ozt, times 58% case share, 0.5833 and 2000, which gives 1087.70.
    EXPECT_EQ(fixedDecimals(*computeMeltUsd(watch, settings, prices), 2), "1087.70");
    const auto watchRows = explainMelt(watch, settings, prices, usd, "en").rows;
    EXPECT_EQ(watchRows.at(2).second, "58% (case 35–50 g · complete watch 70–95 g)");
    EXPECT_EQ(watchRows.at(9).second, "100.0%");

    // 1000 less the 5% gives 950, and 950 divided by 1.15 for the 15% premium gives 826.09; a zero
    // or negative premium gives no bid.
    EXPECT_EQ(fixedDecimals(*auctionMaxBid(1000, 15, 5), 2), "826.09");
    EXPECT_EQ(auctionMaxBid(1000, 0, 0), std::nullopt);
    EXPECT_EQ(auctionMaxBid(1000, -5, 0), std::nullopt);
}

TEST(MeltValue, ItemsThatCannotBeValued)
{
    const PricingSettings settings = defaults();
    const FactorMap prices = spots(2000, 30);
    WeightedSel weighted;
    MeltItem weightedWrongPurity = item("Silver - Weighted", ".999 (Fine)", "grams", 100);
    weightedWrongPurity.weighted = &weighted;
    // Each fails for a different reason: Other, a silver purity on gold, a non-watch karat,
    // coinage with no purity, a coin with no book value, and weighted silver with fine purity.
    const MeltItem cases[] = {
        item("Other", "", "ozt", 1),
        item("Gold", ".925 (Sterling)", "ozt", 1),
        item("Gold - Watch", "22k", "grams", 10), // not a watch karat
        item("Silver - Coinage", "", "dollars", 10),
        item("Gold - Numismatic", "", "each", 1), // no book value
        weightedWrongPurity,
    };
    for (const MeltItem& c : cases)
        EXPECT_EQ(computeMeltUsd(c, settings, prices), std::nullopt) << c.metal << " " << c.purity;
    // Zero prices are no error, and negative weights give negative values.
    EXPECT_EQ(computeMeltUsd(item("Silver", ".999 (Fine)", "ozt", 1), settings, spots(0, 0)), 0.0);
    EXPECT_LT(*computeMeltUsd(item("Silver", ".999 (Fine)", "ozt", -1), settings, prices), 0);
}

// A second, independent path to each rule's value: other conversions, other grouping,
// and compared to the cent.
TEST(MeltValue, CrossCheckedIndependently)
{
    PricingSettings settings = defaults();
    settings.retailDiscount = 95;
    settings.watchPct = 80;
    settings.numismaticPct = 90;
    settings.weightedPct = 70;
    settings.payFactors["Gold"] = 91;
    settings.payFactors["Platinum"] = 88;
    settings.payFactors["Gold - Bullion +-"] = -25;
    settings.payFactors["Silver - Coinage"] = 1.5;
    settings.payFactors["Silver - Bullion %"] = 97;
    settings.goldDiscountFactors["18k"] = 74;
    const FactorMap prices = spots(2650.4, 31.27, 948.1);
    // Half a cent: each value must round to the same cent as the hand calculation.
    const double cent = 0.005;

    struct Case {
        MeltItem item;
        double expected;
    };
    WeightedSel shaker;
    shaker.select(weightedStyles()[5]);
    shaker.piecesCtrl->setText(QStringLiteral("2"));
    MeltItem weighted = item("Silver - Weighted", ".925 (Sterling)", "grams", 200);
    weighted.weighted = &shaker;
    MeltItem coin = item("Gold - Numismatic", "", "each", 3);
    coin.bookValue = 2450;
    MeltItem watch = item("Gold - Watch", "18k", "dwt", 40);
    watch.watchStyle = watchStyles()[4];

    const Case cases[] = {
        {item("Gold", "18k", "dwt", 25), 25.0 / 20 * 0.74 * 0.91 * 0.95 * 2650.4},
        {item("Platinum", ".950", "grams", 62.207), 2 * 0.95 * 0.88 * 0.95 * 948.1},
        {item("Gold - Bullion +-", "", "ozt", 3), 3 * 0.95 * (2650.4 - 25)},
        {item("Silver - Bullion %", ".999", "10ozt", 4), 4 * 9.99 * 0.97 * 0.95 * 31.27},
        {item("Silver - Coinage", ".400 purity (clad)", "dollars", 100),
         100 * 0.715 / 0.9 * 0.4 * 0.95 * (31.27 + 1.5)},
        {item("Silver - Morgan/Peace", ".900", "dollars", 5), 5 * 26.73 / 31.1035 * 0.9 * 0.95 * 31.27},
        {watch, 2.0 * 0.72 * 0.74 * 0.8 * 0.95 * 2650.4},
        {coin, 3 * 2450 * 0.9 * 0.95},
        {weighted, 200 / 31.1035 * 0.15 * 0.925 * 0.7 * 0.95 * 31.27},
    };
    for (const Case& c : cases) {
        const auto value = computeMeltUsd(c.item, settings, prices);
        ASSERT_TRUE(value) << c.item.metal;
        EXPECT_NEAR(*value, c.expected, cent) << c.item.metal;
    }
}

TEST(MeltExplanationTexts, WeightedRowsNoteAndRange)
{
    PricingSettings settings = defaults();
    const FactorMap prices = spots(2000, 30);
    WeightedSel selection;
    MeltItem stick = item("Silver - Weighted", ".925 (Sterling)", "ozt", 10);
    stick.weighted = &selection;
    const MeltExplanation explained = explainMelt(stick, settings, prices, usd, "en");
    // Weighted items explain themselves in 11 rows.
    ASSERT_EQ(explained.rows.size(), 11u);
    EXPECT_EQ(explained.rows[2].second, "12% (estimate) (8–20%)");
    EXPECT_EQ(explained.rows[4], (std::pair<std::string, std::string> {"Gross Weight", "10.0 ozt (10.0000 ozt)"}));
    // 10 ozt × 12% × 0.925 gives 1.11 ozt fine; at 8% and 20% the same weight gives $22.20 and
    // $55.50 at 30 spot.
    EXPECT_EQ(explained.rows[6].second, "1.1100 ozt");
    EXPECT_EQ(explained.rows[10], (std::pair<std::string, std::string> {"Melt Range", "$22.20 – $55.50"}));
    ASSERT_TRUE(explained.weightedNote);
    EXPECT_EQ(*explained.weightedNote,
              "Est. sterling (estimate): 37.32 g / 1.200 ozt · fine 1.110 ozt · range $22.20 – $55.50");

    // A knife share from the setup names where it came from, in the language in force.
    WeightedSel knife;
    // A setup knife share of 12 replaces the style's own share and names the setup as its source.
    knife.select(resolveWeightedStyle(weightedStyles()[10], {100, 12}));
    MeltItem knives = item("Silver - Weighted", ".925 (Sterling)", "ozt", 3);
    knives.weighted = &knife;
    EXPECT_EQ(explainMelt(knives, settings, prices, usd, "en").rows[2].second,
              "12% (estimate) · from Setup (Knife handle sterling %)");
    const std::string french = explainMelt(knives, settings, prices, usd, "fr").rows[2].second;
    EXPECT_EQ(french.find(':'), std::string::npos) << french;
    // Checks the French row's punctuation: no colon, and the closing parenthesis as the last
    // character.
    EXPECT_EQ(french.substr(french.size() - 1), ")") << "no blank left before the parenthesis: " << french;

    // Weights as a buyer reads them, never in exponent form.
    for (const auto& [weight, shown] : {std::pair {100000.0, "100000.0 grams"}, std::pair {0.0001, "0.0001 grams"}}) {
        MeltItem heavy = item("Silver - Weighted", ".925 (Sterling)", "grams", weight);
        heavy.weighted = &selection;
        const std::string row = explainMelt(heavy, settings, prices, usd, "en").rows.at(4).second;
        // Weights print in plain decimals at both ends of the range.
        EXPECT_EQ(row.rfind(shown, 0), 0u) << row;
    }
}

TEST(MeltExplanationTexts, NumismaticRowsAndCurrency)
{
    PricingSettings settings = defaults();
    const FactorMap prices = spots(2000, 30);
    MeltItem coin = item("Gold - Numismatic", "", "each", 2);
    coin.bookValue = 2450;
    const CoinFacts facts {
        "United States – $20 Saint-Gaudens (1907–1933)", "1924", "MS 63", "4,323,500", "sample estimates", 0.9675};
    // Converts by dividing by 1.1, so a book value of 2450 prints as €2227.27.
    const MoneyText euro = [](double amount) { return formatCurrency("€", amount / 1.1); };
    const auto explained = explainMelt(coin, settings, prices, euro, "en", &facts);
    EXPECT_EQ(explained.rows.at(4), (std::pair<std::string, std::string> {"Mintage", "4,323,500"}));
    EXPECT_EQ(explained.rows.at(5).second, "€2227.27 (NGC sample estimates)");
    // 2 coins × 0.9675 ozt gives 1.9350 ozt; at 2000 that is 3870, or €3518.18.
    EXPECT_EQ(explained.rows.back().second, "1.9350 ozt = €3518.18 @ spot");
    EXPECT_EQ(explained.steps, (std::vector<std::string> {"2.0", "× €2227.27", "× 1.000", "× 1.000"}));
}
