// Every metal choice resolves to its rule, and each rule's factors multiply, left to right,
// to exactly the value computeMeltUsd gives.
#include "models/melt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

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
    std::size_t choices = 0;
    for (const Case& c : cases) {
        const MetalRule& rule = metalRule(c.choice);
        EXPECT_EQ(rule.kind, c.kind) << c.choice;
        EXPECT_EQ(rule.baseMetal ? baseMetalInfo(*rule.baseMetal).name : "", c.baseMetal) << c.choice;
        EXPECT_EQ(rule.paysByOffset(), c.paysByOffset) << c.choice;
        if (c.kind != Other && c.kind != Unknown) {
            EXPECT_EQ(metalChoices().at(choices++), c.choice) << "listed in picker order";
        }
    }
    EXPECT_EQ(choices, metalChoices().size());
    EXPECT_EQ(metalRule("Silver - Morgan/Peace").coinGrossOzt, 0.8593888147636118);
    EXPECT_EQ(metalRuleOf(Watch).choice, "Gold - Watch");
}

TEST(MetalRules, FactorsMultiplyToTheValueBitForBit)
{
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
    for (const std::string& choice : metalChoices()) {
        const std::optional<BaseMetal> base = baseMetal(choice);
        prices[choice] = base == BaseMetal::Gold ? 2650.4 : base == BaseMetal::Silver ? 31.27 : 948.1;
    }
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
    auto item = [](const char* metal, const char* purity, const char* unit, double weight) {
        MeltItem entry {metal, purity, unit, weight, watchStyles()[4], nullptr, std::nullopt};
        return entry;
    };
    MeltItem weighted = item("Silver - Weighted", ".925 (Sterling)", "grams", 200);
    weighted.weighted = &shaker;
    MeltItem coin = item("Gold - Numismatic", "", "each", 3);
    coin.bookValue = 2450;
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
        double product = 1;
        double base = 1;
        for (const Factor& factor : valued.factors) {
            kinds.push_back(factor.kind);
            product *= factor.value;
            if (kinds.size() == c.baseFactors)
                base = product;
        }
        EXPECT_EQ(kinds, c.factors) << c.item.metal;
        EXPECT_EQ(bitsOf(product), bitsOf(*melt)) << c.item.metal;
        EXPECT_EQ(bitsOf(*valued.value), bitsOf(*melt)) << c.item.metal;
        EXPECT_EQ(bitsOf(valued.base), bitsOf(base)) << c.item.metal;
    }

    // The given example, to the last digit.
    const Valuation gold =
        valueItem(item("Gold", "14k", "grams", 10), defaultPricingSettings(), FactorMap {{"Gold", 2000.0}});
    EXPECT_EQ(gold.value, 375.07032970566013);
}

TEST(MetalRules, ItemsWithoutAFormulaHaveNoFactors)
{
    const MeltItem cases[] = {
        {"Other", "", "ozt", 1, watchStyles().front(), nullptr, std::nullopt},
        {"Copper", ".999", "ozt", 1, watchStyles().front(), nullptr, std::nullopt},
        {"Silver - Weighted", ".925 (Sterling)", "ozt", 1, watchStyles().front(), nullptr, std::nullopt},
        {"Gold", "14k", "kg", 1, watchStyles().front(), nullptr, std::nullopt}, // a unit no picker offers
    };
    for (const MeltItem& item : cases) {
        const Valuation valued = valueItem(item, defaultPricingSettings(), FactorMap {{item.metal, 2000.0}});
        EXPECT_FALSE(valued.value) << item.metal;
        EXPECT_TRUE(valued.factors.empty()) << item.metal;
        EXPECT_TRUE(explainMelt(valued, item, defaultPricingSettings(), {}, {}, "en").rows.empty()) << item.metal;
    }
}
