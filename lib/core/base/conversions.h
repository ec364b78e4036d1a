#pragma once
// Weight conversions, purity and unit lookups, pay and gold-discount factors, and the
// formatting of money and decimal texts. Pure functions; nothing here has state.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

using FactorMap = std::map<std::string, double, std::less<>>;
using RateMap = std::map<std::string, double, std::less<>>;

// Thrown for a unit code that a conversion does not know: "Unknown unit: " + code.
class UnknownUnit : public std::invalid_argument {
public:
    explicit UnknownUnit(std::string_view code);
};

// Troy ounces in amount of unit ("ozt", "dwt", "grams", "dollars", "each").
double toOzt(std::string_view unit, double amount);
// amount of unit `from` expressed in unit `to` ("ozt", "dwt", "grams", "dollars").
double convertUnits(std::string_view from, std::string_view to, double amount);

std::vector<std::string> purityLabels(std::string_view choice);
std::vector<std::string> unitItemsForMetal(std::string_view choice);
// Troy ounces of fine metal per piece when unit is one of the choice's size labels.
std::optional<double> metalPerUnit(std::string_view choice, std::string_view unit);

// The purity and unit a picker starts with when a metal choice is picked. Only the
// combination gives "Other" the unit "each"; the melt-value section gives it "ozt".
std::string defaultPurityFor(std::string_view choice);
std::string defaultUnitFor(std::string_view choice, bool combination);

double getGoldDiscount(const FactorMap& factors, std::string_view karat);
double getPayFactor(const FactorMap& factors, std::string_view choice);

// Display currency lookups; an unknown code falls back to US dollars, a missing rate to 1.
std::string currencySymbolFor(std::string_view code);
double currencyFactorFor(std::string_view code, const RateMap& rates);
// "$12.50", "$-12.50": two decimals for every currency, no separators, no space.
std::string formatCurrency(std::string_view symbol, double amount);
// Grams in ozt troy ounces with two decimals, without unit.
std::string wtG(double ozt);

// amount with exactly `decimals` decimals: the exact binary value rounded to the nearest,
// an exact tie away from zero (0.125 -> "0.13", 1.005 -> "1.00", 2.5 -> "3").
std::string fixedDecimals(double amount, int decimals);
// A number in its shortest form that reads back the same, never in exponent form, ".0"
// after a whole number: 100000.0, 0.0001, 41.67; zero is 0.0 whatever its sign.
std::string shortestDecimal(double value);

// A typed number: optional sign, digits with an optional "." fraction, optional exponent,
// blanks around allowed (no-break spaces too). Thousands separators, a decimal comma, an
// empty field or a value beyond the range of a double are no number; "-0" reads as 0.
std::optional<double> parseNumber(std::string_view text);

} // namespace orlix
