#pragma once
// The catalogue's texts of numbers, shared by the tree reading rules and the one-pass
// reader so that both give a field the same text and value.

#include <cstdint>
#include <string>
#include <string_view>

namespace orlix::catalogue {

std::string integerText(std::int64_t value);
std::string unsignedText(std::uint64_t value);
// The decimal form a JSON writer gives: 1800.0, 0.04837, 1e+21.
std::string floatText(double value);
// A decimal number read from its text, 0 when that fails.
double numberFromText(std::string_view text);
// Only values above 0 (and finite) are kept in a value map.
bool keptValue(double value);

} // namespace orlix::catalogue
