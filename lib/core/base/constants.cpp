/*
 * Holds the valuation tables as function-local statics built on first use, and answers questions
 * about a metal choice by finding its row in one rule list. The rules point at the purity and size
 * lists through spans; those lists are declared before the rules, so they already exist when the
 * rules are built and outlive every MetalRule handed out. metalRule and metalRuleOf scan the rows
 * in order and return a shared Unknown rule on a miss. The per-choice lookups further down all go
 * through metalRule, so an unknown name yields no base metal, false, empty spans and no coin
 * weight.
 */
#include "base/constants.h"

#include "base/conversions.h"

namespace orlix {

namespace {

// Every choice with its rule, in picker order, "Other" last. The purity and size lists are
// the rules' own; the one comparison of choice names is the lookup in metalRule.
const std::vector<MetalRule>& metalRules()
{
    // Karat fractions are the karat over 24, rounded: 14k is 14/24 = 0.5833, while 24k is held at
    // 0.999, not 1.
    static const std::vector<PurityOption> gold {{"6k", 0.25},    {"8k", 0.333},   {"9k", 0.375},
                                                 {"10k", 0.4167}, {"12k", 0.5},    {"14k", 0.5833},
                                                 {"18k", 0.75},   {"22k", 0.9167}, {"24k", 0.999}};
    static const std::vector<PurityOption> silver {
        {".800 (US Coin)", 0.8},    {".835 (European)", 0.835}, {".875 (Russian)", 0.875},   {".900 (US Coin)", 0.9},
        {".925 (Sterling)", 0.925}, {".950 (French)", 0.95},    {".958 (Britannia)", 0.958}, {".999 (Fine)", 0.999}};
    static const std::vector<PurityOption> platinum {{".850", 0.85}, {".900", 0.9}, {".950", 0.95}, {".999", 0.999}};
    static const std::vector<PurityOption> palladium {{".500", 0.5}, {".950", 0.95}, {".999", 0.999}};
    static const std::vector<PurityOption> fine {{".999", 0.999}};
    static const std::vector<PurityOption> usGoldCoin {{".900", 0.9}};
    static const std::vector<PurityOption> watch {{"9k", 0.375}, {"10k", 0.4167}, {"14k", 0.5833}, {"18k", 0.75}};
    static const std::vector<PurityOption> coinage {{".400 purity (clad)", 0.4}, {".900 (US Coin)", 0.9}};
    static const std::vector<PurityOption> dollar {{".900", 0.9}};
    // Finest first, unlike the other lists.
    static const std::vector<PurityOption> weighted {{".925 (Sterling)", 0.925},
                                                     {".900 (US Coin)", 0.9},
                                                     {".835 (European)", 0.835},
                                                     {".800 (US Coin)", 0.8}};

    // Every size is 0.048375 fine ozt per dollar of face value: $20 is 20 × 0.048375 = 0.9675, and
    // $2.5 is 0.1209375.
    static const std::vector<SizeOption> usGoldCoins {{"$20", 0.9675},  {"$10", 0.48375},    {"$5", 0.241875},
                                                      {"$3", 0.145125}, {"$2.5", 0.1209375}, {"$1", 0.048375}};
    // A bar's fine content is its nominal weight × 0.999: 0.25ozt holds 0.24975.
    static const std::vector<SizeOption> goldBars {{"1ozt", 0.999},
                                                   {"0.5ozt", 0.4995},
                                                   {"0.25ozt", 0.24975},
                                                   {"0.1ozt", 0.0999}};
    static const std::vector<SizeOption> silverBars {{"1ozt", 0.999}, {"5ozt", 4.995}, {"10ozt", 9.99}};
    // 26.73 g / 31.1035 g per ozt: the gross weight of one silver dollar.
    constexpr double silverDollarOzt = 0.8593888147636118;

    using enum RuleKind;
    using enum BaseMetal;
    // Rows are the picker order and the order in which metalRule and metalRuleOf search. The names
    // are all distinct, but kinds repeat, so metalRuleOf(Coinage) finds "Silver - Coinage" and
    // metalRuleOf(SizedPieces) finds "Gold - Bullion %". Only the Morgan/Peace row carries a coin
    // weight.
    static const std::vector<MetalRule> rules {
        {GoldScrap, "Gold", Gold, gold, {}, {}},
        {SizedPieces, "Gold - Bullion %", Gold, fine, goldBars, {}},
        {BullionOffset, "Gold - Bullion +-", Gold, {}, {}, {}},
        {SizedPieces, "Gold - US Coin", Gold, usGoldCoin, usGoldCoins, {}},
        {Numismatic, "Gold - Numismatic", Gold, {}, {}, {}},
        {Watch, "Gold - Watch", Gold, watch, {}, {}},
        {PurityScrap, "Silver", Silver, silver, {}, {}},
        {SizedPieces, "Silver - Bullion %", Silver, fine, silverBars, {}},
        {BullionOffset, "Silver - Bullion +-", Silver, {}, {}, {}},
        {Coinage, "Silver - Coinage", Silver, coinage, {}, {}},
        {Coinage, "Silver - Morgan/Peace", Silver, dollar, {}, silverDollarOzt},
        {Weighted, "Silver - Weighted", Silver, weighted, {}, {}},
        {PurityScrap, "Platinum", Platinum, platinum, {}, {}},
        {PurityScrap, "Palladium", Palladium, palladium, {}, {}},
        {Other, otherChoice, {}, {}, {}, {}},
    };
    return rules;
}

} // namespace

// Matches the label exactly; the pointer is into a static list and stays valid for the program's
// run.
const PurityOption* MetalRule::purity(std::string_view label) const
{
    for (const PurityOption& option : purities) {
        if (option.label == label)
            return &option;
    }
    return nullptr;
}

// Matches the unit exactly, so a differently spelled unit, or any unit for a choice without sizes,
// gives nullopt.
std::optional<double> MetalRule::oztPerPiece(std::string_view unit) const
{
    for (const SizeOption& size : sizes) {
        if (size.label == unit)
            return size.ozt;
    }
    return std::nullopt;
}

const MetalRule& metalRule(std::string_view choice)
{
    // One default rule answers every miss: kind Unknown, no base metal, empty spans, no coin
    // weight, and paysByOffset false.
    static const MetalRule unknown;
    for (const MetalRule& rule : metalRules()) {
        if (rule.choice == choice)
            return rule;
    }
    return unknown;
}

const MetalRule& metalRuleOf(RuleKind kind)
{
    // A kind that no row holds, Unknown included, falls through to this default.
    static const MetalRule unknown;
    for (const MetalRule& rule : metalRules()) {
        if (rule.kind == kind)
            return rule;
    }
    return unknown;
}

std::string WatchStyle::menuLabel() const
{
    return name + " (" + fixedDecimals(goldShare * 100, 0) + "%)";
}

const std::vector<std::string>& metalChoices()
{
    // Built once, skipping Other: the names of the 14 remaining rows in row order, with the
    // strings copied out of the views.
    static const std::vector<std::string> choices = [] {
        std::vector<std::string> names;
        for (const MetalRule& rule : metalRules()) {
            if (rule.kind != RuleKind::Other)
                names.emplace_back(rule.choice);
        }
        return names;
    }();
    return choices;
}

std::optional<BaseMetal> baseMetal(std::string_view choice)
{
    // Both Other and an unknown name reach a rule without a base metal, so both give nullopt.
    return metalRule(choice).baseMetal;
}

bool holdsOffset(std::string_view choice)
{
    return metalRule(choice).paysByOffset();
}

std::span<const PurityOption> purityOptions(std::string_view choice)
{
    return metalRule(choice).purities;
}

std::span<const SizeOption> sizeOptions(std::string_view choice)
{
    return metalRule(choice).sizes;
}

std::optional<double> coinGrossOzt(std::string_view choice)
{
    return metalRule(choice).coinGrossOzt;
}

const std::vector<std::pair<std::string, double>>& defaultGoldDiscounts()
{
    // Each percentage is the matching gold purity × 100 (14k: 0.5833 gives 58.33), in the same
    // karat order; the two tables are separate literals, so a new karat goes in both.
    static const std::vector<std::pair<std::string, double>> table {{"6k", 25.0},   {"8k", 33.3},   {"9k", 37.5},
                                                                    {"10k", 41.67}, {"12k", 50.0},  {"14k", 58.33},
                                                                    {"18k", 75.0},  {"22k", 91.67}, {"24k", 99.9}};
    return table;
}

const std::vector<CurrencyOption>& currencyOptions()
{
    // USD alone has no rate key; every other row's key equals its code.
    static const std::vector<CurrencyOption> table {
        {"USD", "$", std::nullopt}, {"AUD", "AU$", "AUD"}, {"CAD", "CA$", "CAD"},
        {"EUR", "€", "EUR"},        {"GBP", "£", "GBP"},   {"NZD", "NZ$", "NZD"},
        {"JPY", "¥", "JPY"},        {"CNY", "CN¥", "CNY"}, {"MXN", "MX$", "MXN"}};
    return table;
}

const std::vector<std::string>& converterUnits()
{
    static const std::vector<std::string> units {"ozt", "dwt", "grams", "dollars"};
    return units;
}

const std::vector<WatchStyle>& watchStyles()
{
    // Gold shares run from 0.45 to 1.0, with "Case only" counting the whole weighed case as gold.
    static const std::vector<WatchStyle> table {
        {"Hunter pocket watch", "Hunter case, front & back lids", 0.58, "case 35–50 g · complete watch 70–95 g"},
        {"Half-hunter pocket", "Half-hunter (demi-hunter) pocket watch", 0.55, "case 30–45 g · complete watch 65–85 g"},
        {"Open-face pocket", "Open-face pocket watch, back lid only", 0.48, "case 25–40 g · complete watch 60–80 g"},
        {"Men's wrist, strap", "Men's wristwatch, gold case, leather strap", 0.45,
         "case 15–25 g · head 35–50 g (weigh without strap)"},
        {"Men's wrist + band", "Men's wristwatch, gold case & gold bracelet", 0.72,
         "gold 60–100 g · complete watch 90–130 g"},
        {"Ladies' wrist, strap", "Ladies' wristwatch, gold case, strap or cord", 0.52,
         "case 6–12 g · head 12–22 g (weigh without strap)"},
        {"Ladies' wrist + band", "Ladies' wristwatch, gold case & gold bracelet", 0.75,
         "gold 20–40 g · complete watch 28–50 g"},
        {"Pendant / lapel", "Pendant, lapel or nurse watch", 0.6, "case 10–20 g · complete watch 18–32 g"},
        {"Watch chain / fob", "Gold watch chain or fob, no watch", 0.95, "10–40 g · deduct steel springs and clasps"},
        {"Case only", "Empty case, movement & crystal removed", 1.0, "weigh the empty case"},
    };
    return table;
}

} // namespace orlix
