// Every metal choice resolves to its rule, and each rule's factors multiply, left to right,
// to exactly the value computeMeltUsd gives.
#include "models/melt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>

using namespace orlix;

namespace {

std::uint64_t bitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

TEST(MetalRules, EveryChoiceResolvesToItsKind)
{
    using enum RuleKind;
    struct Case {
        const char* choice;
        RuleKind kind;
        const char* baseMetal;
        bool paysByOffset;
    };
    // The picker choices come first, in the order metalChoices lists them; Other and the unknown
    // names come last and are not counted.
    const Case cases[] = {
        {"Gold", GoldScrap, "Gold", false},
        {"Gold - Bullion %", SizedPieces, "Gold", false},
        {"Gold - Bullion +-", BullionOffset, "Gold", true},
        {"Gold - US Coin", SizedPieces, "Gold", false},
        {"Gold - Numismatic", Numismatic, "Gold", false},
        {"Gold - Watch", Watch, "Gold", false},
        {"Silver", PurityScrap, "Silver", false},
        {"Silver - Bullion %", SizedPieces, "Silver", false},
        {"Silver - Bullion +-", BullionOffset, "Silver", true},
        {"Silver - Coinage", Coinage, "Silver", true},
        {"Silver - Morgan/Peace", Coinage, "Silver", true},
        {"Silver - Weighted", Weighted, "Silver", false},
        {"Platinum", PurityScrap, "Platinum", false},
        {"Palladium", PurityScrap, "Palladium", false},
        {"Other", Other, "", false},
        {"Copper", Unknown, "", false},
        {"gold", Unknown, "", false},
    };
    // An index into metalChoices that advances only for listed kinds, so both the order and the
    // membership of the list are checked.
    std::size_t choices = 0;
    for (const Case& c : cases) {
        const MetalRule& rule = metalRule(c.choice);
        EXPECT_EQ(rule.kind, c.kind) << c.choice;
        // A rule without a base metal compares as the empty string.
        EXPECT_EQ(rule.baseMetal ? baseMetalInfo(*rule.baseMetal).name : "", c.baseMetal) << c.choice;
        EXPECT_EQ(rule.paysByOffset(), c.paysByOffset) << c.choice;
        if (c.kind != Other && c.kind != Unknown) {
            EXPECT_EQ(metalChoices().at(choices++), c.choice) << "listed in picker order";
        }
    }
    // Together with the ordered check above, no picker choice may be missing from the table.
    EXPECT_EQ(choices, metalChoices().size());
    // Compared exactly, not within a tolerance.
    EXPECT_EQ(metalRule("Silver - Morgan/Peace").coinGrossOzt, 0.8593888147636118);
    EXPECT_EQ(metalRuleOf(Watch).choice, "Gold - Watch");
}

TEST(MetalRules, FactorsMultiplyToTheValueBitForBit)
{
    // These settings differ from the defaults, so each percentage, pay factor and gold discount
    // visibly changes the product; Silver - Bullion +- gets a negative pay factor.
    PricingSettings settings = defaultPricingSettings();
    settings.retailDiscount = 95;
    settings.watchPct = 80;
    settings.numismaticPct = 90;
    settings.weightedPct = 70;
    settings.payFactors["Gold"] = 91;
    settings.payFactors["Gold - US Coin"] = 97.3;
    settings.payFactors["Silver - Bullion +-"] = -1.25;
    settings.payFactors["Silver - Morgan/Peace"] = 1.5;
    settings.goldDiscountFactors["18k"] = 74;
    FactorMap prices;
    // Every listed choice gets a price by its base metal: 2650.4 for gold, 31.27 for silver and
    // 948.1 for the rest.
    for (const std::string& choice : metalChoices()) {
        const std::optional<BaseMetal> base = baseMetal(choice);
        prices[choice] = base == BaseMetal::Gold ? 2650.4 : base == BaseMetal::Silver ? 31.27 : 948.1;
    }
    // A weighted selection using the sixth preset style, used only by the Silver - Weighted case.
    WeightedSel shaker;
    shaker.select(weightedStyles()[5]);

    using enum RuleKind;
    using enum FactorKind;
    struct Case {
        MeltItem item;
        RuleKind formula;
        std::vector<FactorKind> factors; // in the order they are multiplied
        std::size_t baseFactors;         // how many of them make the query's base
    };
    // Builds a plain item with the fifth watch style; the weighted pointer and the book value stay
    // empty unless a case sets them afterwards.
    auto item = [](const char* metal, const char* purity, const char* unit, double weight) {
        MeltItem entry {metal, purity, unit, weight, watchStyles()[4], nullptr, std::nullopt};
        return entry;
    };
    MeltItem weighted = item("Silver - Weighted", ".925 (Sterling)", "grams", 200);
    weighted.weighted = &shaker;
    MeltItem coin = item("Gold - Numismatic", "", "each", 3);
    coin.bookValue = 2450;
    // baseFactors counts the leading factors whose product is the valuation's base, e.g. ozt ×
    // spot × gold discount for 18k scrap.
    const Case cases[] = {
        {item("Gold", "18k", "dwt", 25), GoldScrap, {Ozt, Spot, GoldDiscount, PayFactor, RetailDiscount}, 3},
        {item("Platinum", ".950", "grams", 62.207), PurityScrap, {Ozt, Spot, Purity, PayFactor, RetailDiscount}, 3},
        {item("Gold - US Coin", ".900", "$20", 2), SizedPieces, {Count, OztEach, Spot, PayFactor, RetailDiscount}, 3},
        // Pieces weighed in a weight unit are valued by purity, as scrap.
        {item("Gold - US Coin", ".900", "ozt", 2), PurityScrap, {Ozt, Spot, Purity, PayFactor, RetailDiscount}, 3},
        {item("Silver - Bullion +-", "", "ozt", 3), BullionOffset, {Ozt, OffsetPrice, RetailDiscount}, 2},
        {item("Silver - Morgan/Peace", ".900", "dollars", 5), Coinage, {Ozt, Purity, OffsetPrice, RetailDiscount}, 3},
        {item("Gold - Watch", "18k", "dwt", 40),
         Watch,
         {Ozt, GoldShare, GoldDiscount, Spot, ItemPct, RetailDiscount},
         4},
        {weighted, Weighted, {Ozt, SterlingShare, Fineness, Spot, ItemPct, RetailDiscount}, 4},
        {coin, Numismatic, {Count, BookValue, ItemPct, RetailDiscount}, 2},
    };
    for (const Case& c : cases) {
        const Valuation valued = valueItem(c.item, settings, prices);
        const auto melt = computeMeltUsd(c.item, settings, prices);
        ASSERT_TRUE(valued.value && melt) << c.item.metal;
        EXPECT_EQ(valued.formula, c.formula) << c.item.metal;
        std::vector<FactorKind> kinds;
        // product accumulates every factor, while base takes a snapshot of product once exactly
        // baseFactors factors have been multiplied, and it stays 1 if there are fewer.
        double product = 1;
        double base = 1;
        for (const Factor& factor : valued.factors) {
            kinds.push_back(factor.kind);
            product *= factor.value;
            if (kinds.size() == c.baseFactors)
                base = product;
        }
        EXPECT_EQ(kinds, c.factors) << c.item.metal;
        // The explained factors must reproduce computeMeltUsd bit for bit, so any change to one of
        // the two has to be made to the other as well.
        EXPECT_EQ(bitsOf(product), bitsOf(*melt)) << c.item.metal;
        EXPECT_EQ(bitsOf(*valued.value), bitsOf(*melt)) << c.item.metal;
        EXPECT_EQ(bitsOf(valued.base), bitsOf(base)) << c.item.metal;
    }

    // The given example, to the last digit.
    const Valuation gold =
        valueItem(item("Gold", "14k", "grams", 10), defaultPricingSettings(), FactorMap {{"Gold", 2000.0}});
    // 10 g / 31.1035 ≈ 0.32151 ozt, × 2000 ≈ 643.01, × 0.5833 ≈ 375.07; the test pins the exact
    // double.
    EXPECT_EQ(gold.value, 375.07032970566013);
}

TEST(MetalRules, ItemsWithoutAFormulaHaveNoFactors)
{
    // Other, an unknown name, a weighted item with a null selection, and a unit that no picker
    // offers.
    const MeltItem cases[] = {
        {"Other", "", "ozt", 1, watchStyles().front(), nullptr, std::nullopt},
        {"Copper", ".999", "ozt", 1, watchStyles().front(), nullptr, std::nullopt},
        {"Silver - Weighted", ".925 (Sterling)", "ozt", 1, watchStyles().front(), nullptr, std::nullopt},
        {"Gold", "14k", "kg", 1, watchStyles().front(), nullptr, std::nullopt}, // a unit no picker offers
    };
    for (const MeltItem& item : cases) {
        // The spot price is keyed by the item's own choice and is positive, so a missing price is
        // not why these cases fail.
        const Valuation valued = valueItem(item, defaultPricingSettings(), FactorMap {{item.metal, 2000.0}});
        EXPECT_FALSE(valued.value) << item.metal;
        EXPECT_TRUE(valued.factors.empty()) << item.metal;
        // With no factors, the explanation has no rows either.
        EXPECT_TRUE(explainMelt(valued, item, defaultPricingSettings(), {}, {}, "en").rows.empty()) << item.metal;
    }
}

// A weight beyond what one item may hold, or a value beyond what it may be worth (or no
// finite number at all), gives no value; at the limits an item is still valued.
TEST(MetalRules, AmountsOutOfRangeHaveNoValue)
{
    struct Case {
        const char* metal;
        const char* purity;
        const char* unit;
        double weight;
        double spot;
        bool valued;
    };
    // Weights in ozt are tested at the limit itself and at the next representable double above it.
    const double limit = maxItemOzt;
    // 1e306 grams times 2000 overflows to infinity, but the zero-price case shows that the weight
    // alone is refused; limit × 31 grams is under the limit because a troy ounce is 31.1035 g.
    const Case cases[] = {
        {"Gold - Bullion +-", "", "ozt", limit, maxSpotPrice, true}, // exactly the largest amount
        {"Gold - Bullion +-", "", "ozt", -limit, maxSpotPrice, true},
        {"Gold - Bullion +-", "", "ozt", std::nextafter(limit, 2 * limit), 1, false},
        {"Gold - Bullion +-", "", "ozt", limit, std::nextafter(maxSpotPrice, 2 * maxSpotPrice), false},
        {"Gold", "14k", "grams", 1e306, 2000, false},           // overflows to infinity
        {"Gold", "14k", "grams", 1e306, 0, false},              // no price yet, still no such weight
        {"Gold", "14k", "grams", limit * 31, 2000, true},       // under the limit in troy ounces
        {"Silver - Bullion %", ".999", "1ozt", 1e7, 30, false}, // counted pieces
        {"Silver - Coinage", ".900 (US Coin)", "dollars", 1e6, 30, true},
    };
    for (const Case& c : cases) {
        const MeltItem item {c.metal, c.purity, c.unit, c.weight, watchStyles().front(), nullptr, std::nullopt};
        const Valuation valued = valueItem(item, defaultPricingSettings(), FactorMap {{c.metal, c.spot}});
        EXPECT_EQ(valued.value.has_value(), c.valued) << c.metal << " " << c.weight << " at " << c.spot;
        // For these cases, outOfRange is set exactly when no value is produced.
        EXPECT_EQ(valued.outOfRange, !c.valued) << c.metal << " " << c.weight;
        if (valued.value) {
            // A value that is produced must itself lie within the item amount range.
            EXPECT_TRUE(isItemAmount(*valued.value));
        }
        // computeMeltUsd agrees with valueItem on whether a value exists.
        EXPECT_EQ(computeMeltUsd(item, defaultPricingSettings(), FactorMap {{c.metal, c.spot}}).has_value(), c.valued);
    }
    // Other yields no value, yet it is not out of range: the flag marks amounts only, not missing
    // formulas.
    EXPECT_FALSE(
        valueItem({"Other", "", "ozt", 1, watchStyles().front(), nullptr, std::nullopt}, defaultPricingSettings(), {})
            .outOfRange)
        << "what cannot be valued is no mistyped number";
    // limit × 31.1 grams is under the limit and limit × 31.2 is over it, since 31.1035 lies
    // between the two; counted units are checked on the count, so the limit passes and limit + 1
    // fails.
    for (const auto& [unit, weight, ok] :
         {std::tuple {"grams", limit * 31.1, true}, std::tuple {"grams", limit * 31.2, false},
          std::tuple {"each", limit, true}, std::tuple {"$20", limit + 1, false}})
        EXPECT_EQ(isItemWeight(unit, weight), ok) << unit << " " << weight;
}
