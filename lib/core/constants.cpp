/*
 * Supplies the fixed tables behind the metal menus and calculations: menu choices, purity and size
 * options per choice, offset and coinage groupings, currencies, converter units and watch styles.
 * Each accessor builds its table once, as a function-local static on first call, and returns a
 * const reference, so all callers share one copy. Lookups keyed by a menu choice use std::less<>
 * so a string_view can be searched without building a std::string. An unknown choice gets an empty
 * list or nullopt rather than an error.
 */
#include "constants.h"

#include "conversions.h"

namespace orlix {

namespace {
// Empty fallbacks returned by reference for unknown choices; they need static storage so the
// returned reference stays valid after the call.
const std::vector<PurityOption> noPurities;
const std::vector<SizeOption> noSizes;
} // namespace

std::string WatchStyle::menuLabel() const
{
    // goldShare is a fraction, so 0.58 is scaled to 58 and shown with no decimals, giving "name
    // (58%)".
    return name + " (" + fixedDecimals(goldShare * 100, 0) + "%)";
}

const std::vector<std::string>& metalChoices()
{
    // Menu order. The other tables look choices up by exact string, so these names must match
    // their keys character for character.
    static const std::vector<std::string> choices {"Gold",
                                                   "Gold - Bullion %",
                                                   "Gold - Bullion +-",
                                                   "Gold - US Coin",
                                                   "Gold - Numismatic",
                                                   "Gold - Watch",
                                                   "Silver",
                                                   "Silver - Bullion %",
                                                   "Silver - Bullion +-",
                                                   "Silver - Coinage",
                                                   "Silver - Morgan/Peace",
                                                   "Silver - Weighted",
                                                   "Platinum",
                                                   "Palladium"};
    return choices;
}

std::string baseMetal(std::string_view choice)
{
    // Prefix match reduces a choice to its metal, e.g. "Silver - Morgan/Peace" becomes "Silver".
    // No metal name is a prefix of another, so loop order does not change the result. A choice
    // with none of these prefixes yields an empty string.
    for (const char* metal : {"Gold", "Silver", "Platinum", "Palladium"}) {
        if (choice.starts_with(metal))
            return metal;
    }
    return {};
}

const std::map<std::string, std::string, std::less<>>& offsetChoices()
{
    // Maps each "Bullion +-" choice to its base metal.
    static const std::map<std::string, std::string, std::less<>> table {{"Gold - Bullion +-", "Gold"},
                                                                        {"Silver - Bullion +-", "Silver"}};
    return table;
}

const std::map<std::string, std::string, std::less<>>& coinageChoices()
{
    static const std::map<std::string, std::string, std::less<>> table {{"Silver - Coinage", "Silver"},
                                                                        {"Silver - Morgan/Peace", "Silver"}};
    return table;
}

bool holdsOffset(std::string_view choice)
{
    // True only for the two "Bullion +-" choices and the two coinage choices.
    return offsetChoices().contains(choice) || coinageChoices().contains(choice);
}

const std::vector<PurityOption>& purityOptions(std::string_view choice)
{
    static const std::map<std::string, std::vector<PurityOption>, std::less<>> table {
        {"Gold",
         {{"6k", 0.25},
          {"8k", 0.333},
          {"9k", 0.375},
          {"10k", 0.4167},
          {"12k", 0.5},
          {"14k", 0.5833},
          {"18k", 0.75},
          {"22k", 0.9167},
          {"24k", 0.999}}},
        {"Silver",
         {{".800 (US Coin)", 0.8},
          {".835 (European)", 0.835},
          {".875 (Russian)", 0.875},
          {".900 (US Coin)", 0.9},
          {".925 (Sterling)", 0.925},
          {".950 (French)", 0.95},
          {".958 (Britannia)", 0.958},
          {".999 (Fine)", 0.999}}},
        {"Platinum", {{".850", 0.85}, {".900", 0.9}, {".950", 0.95}, {".999", 0.999}}},
        {"Palladium", {{".500", 0.5}, {".950", 0.95}, {".999", 0.999}}},
        {"Gold - Bullion %", {{".999", 0.999}}},
        {"Gold - US Coin", {{".900", 0.9}}},
        {"Gold - Watch", {{"9k", 0.375}, {"10k", 0.4167}, {"14k", 0.5833}, {"18k", 0.75}}},
        {"Silver - Bullion %", {{".999", 0.999}}},
        {"Silver - Coinage", {{".400 purity (clad)", 0.4}, {".900 (US Coin)", 0.9}}},
        {"Silver - Morgan/Peace", {{".900", 0.9}}},
        // Finest first, unlike the other lists.
        {"Silver - Weighted",
         {{".925 (Sterling)", 0.925}, {".900 (US Coin)", 0.9}, {".835 (European)", 0.835}, {".800 (US Coin)", 0.8}}},
    };
    // Choices without an entry, such as "Gold - Bullion +-" or "Gold - Numismatic", get the empty
    // noPurities list.
    const auto found = table.find(choice);
    return found == table.end() ? noPurities : found->second;
}

const std::vector<SizeOption>& sizeOptions(std::string_view choice)
{
    // Bullion entries are the nominal weight times 0.999, e.g. 0.25 × 0.999 = 0.24975. US coin
    // entries scale with face value: $10 is half of the $20 figure of 0.9675, giving 0.48375.
    static const std::map<std::string, std::vector<SizeOption>, std::less<>> table {
        {"Gold - US Coin",
         {{"$20", 0.9675},
          {"$10", 0.48375},
          {"$5", 0.241875},
          {"$3", 0.145125},
          {"$2.5", 0.1209375},
          {"$1", 0.048375}}},
        {"Gold - Bullion %", {{"1ozt", 0.999}, {"0.5ozt", 0.4995}, {"0.25ozt", 0.24975}, {"0.1ozt", 0.0999}}},
        {"Silver - Bullion %", {{"1ozt", 0.999}, {"5ozt", 4.995}, {"10ozt", 9.99}}},
    };
    const auto found = table.find(choice);
    // Only the three choices above have sizes; every other choice gets the empty noSizes list.
    return found == table.end() ? noSizes : found->second;
}

std::optional<double> coinGrossOzt(std::string_view choice)
{
    // 26.73 g / 31.1035 g per ozt: the gross weight of one silver dollar.
    if (choice == "Silver - Morgan/Peace")
        return 0.8593888147636118;
    // Every other choice, including the other silver coinage choice, has no fixed gross weight.
    return std::nullopt;
}

const std::vector<std::pair<std::string, double>>& defaultGoldDiscounts()
{
    // These are the Gold purity fractions from purityOptions expressed as percentages, e.g. 14k
    // 0.5833 becomes 58.33. Changing one table without the other makes them disagree. The vector
    // keeps them in order from 6k to 24k.
    static const std::vector<std::pair<std::string, double>> table {{"6k", 25.0},   {"8k", 33.3},   {"9k", 37.5},
                                                                    {"10k", 41.67}, {"12k", 50.0},  {"14k", 58.33},
                                                                    {"18k", 75.0},  {"22k", 91.67}, {"24k", 99.9}};
    return table;
}

const std::vector<CurrencyOption>& currencyOptions()
{
    // The third field is nullopt only for USD; every other entry repeats its own code there.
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
    // The numeric value in each entry runs from 0.45 to 1.0. "Case only" uses 1.0 because the
    // empty case is weighed alone. The last string gives typical weight ranges for each style.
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
