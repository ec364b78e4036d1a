#pragma once
// The base metals: the metals the feed prices. One row each in baseMetalTable, in the
// order the spot prices and the trends view show them; everything that names, reads or
// lists a base metal goes through this table, so a new metal is a row here (with its
// colour in the theme and its metal choices in the rules table).

#include <array>
#include <cstddef>
#include <string_view>

namespace orlix {

enum class BaseMetal { Gold, Silver, Platinum, Palladium };

struct BaseMetalInfo {
    BaseMetal metal;
    // "Gold": shown as it is in every language, and the metal choice under which the
    // calculator keeps the metal's own spot price.
    std::string_view name;
    std::string_view feedKey;    // "gold": the price's key in the feed's answers and history records
    std::string_view colourName; // "gold": the theme's colour of the metal, also its "tone"
};

inline constexpr BaseMetalInfo baseMetalTable[] = {
    {BaseMetal::Gold, "Gold", "gold", "gold"},
    {BaseMetal::Silver, "Silver", "silver", "silver"},
    {BaseMetal::Platinum, "Platinum", "platinum", "platinum"},
    {BaseMetal::Palladium, "Palladium", "palladium", "palladium"},
};
inline constexpr std::size_t baseMetalCount = std::size(baseMetalTable);

// The metals in the table's order.
inline constexpr std::array<BaseMetal, baseMetalCount> baseMetals = [] {
    std::array<BaseMetal, baseMetalCount> metals {};
    for (std::size_t i = 0; i < baseMetalCount; ++i)
        metals[i] = baseMetalTable[i].metal;
    return metals;
}();

// A metal's place in the table (and in everything kept in its order).
constexpr std::size_t baseMetalIndex(BaseMetal metal)
{
    return static_cast<std::size_t>(metal);
}

// Each metal's row sits at its enumerator's place: lookups index, never search.
static_assert([] {
    for (std::size_t i = 0; i < baseMetalCount; ++i) {
        if (baseMetalIndex(baseMetalTable[i].metal) != i)
            return false;
    }
    return true;
}());

constexpr const BaseMetalInfo& baseMetalInfo(BaseMetal metal)
{
    return baseMetalTable[baseMetalIndex(metal)];
}

// No metal trades anywhere near this per troy ounce: a larger price is a broken answer,
// and its text would break every layout that shows it.
inline constexpr double maxSpotPrice = 10'000'000;

} // namespace orlix
