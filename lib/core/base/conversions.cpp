#include "base/conversions.h"

#include "base/constants.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orlix {

UnknownUnit::UnknownUnit(std::string_view code)
    : std::invalid_argument("Unknown unit: " + std::string(code))
{
}

double toOzt(std::string_view unit, double amount)
{
    if (unit == "ozt")
        return amount;
    if (unit == "dwt")
        return amount / 20;
    if (unit == "grams")
        return amount / gramsPerOzt;
    if (unit == "dollars")
        return amount * oztPerFaceDollar;
    if (unit == "each")
        return amount;
    throw UnknownUnit(unit);
}

double convertUnits(std::string_view from, std::string_view to, double amount)
{
    const double oz = toOzt(from, amount);
    if (to == "ozt")
        return oz;
    if (to == "dwt")
        return oz * 20;
    if (to == "grams")
        return oz * gramsPerOzt;
    if (to == "dollars")
        return oz / oztPerFaceDollar;
    throw UnknownUnit(to);
}

std::vector<std::string> purityLabels(std::string_view choice)
{
    std::vector<std::string> labels;
    for (const PurityOption& option : metalRule(choice).purities)
        labels.push_back(option.label);
    return labels;
}

std::vector<std::string> unitItemsForMetal(std::string_view choice)
{
    const MetalRule& rule = metalRule(choice);
    if (!rule.sizes.empty()) {
        std::vector<std::string> labels;
        for (const SizeOption& size : rule.sizes)
            labels.push_back(size.label);
        return labels;
    }
    switch (rule.kind) {
    case RuleKind::Other: return {"ozt", "dwt", "grams", "dollars", "each"};
    case RuleKind::Numismatic: return {"each"};
    case RuleKind::Watch:
    case RuleKind::Weighted: return {"ozt", "dwt", "grams"};
    default: return {"ozt", "dwt", "grams", "dollars"};
    }
}

std::optional<double> metalPerUnit(std::string_view choice, std::string_view unit)
{
    return metalRule(choice).oztPerPiece(unit);
}

std::string defaultPurityFor(std::string_view choice)
{
    const MetalRule& rule = metalRule(choice);
    if (rule.kind == RuleKind::Watch)
        return "14k";
    if (rule.purities.empty())
        return {};
    // The weighted list runs finest first; every other list ends with its finest.
    return rule.kind == RuleKind::Weighted ? rule.purities.front().label : rule.purities.back().label;
}

std::string defaultUnitFor(std::string_view choice, bool combination)
{
    const MetalRule& rule = metalRule(choice);
    if (!rule.sizes.empty())
        return rule.sizes.front().label;
    switch (rule.kind) {
    case RuleKind::Numismatic: return "each";
    case RuleKind::Watch:
    case RuleKind::Weighted: return "grams";
    case RuleKind::Other: return combination ? "each" : "ozt";
    default: return "ozt";
    }
}

double getGoldDiscount(const FactorMap& factors, std::string_view karat)
{
    if (const auto found = factors.find(karat); found != factors.end())
        return found->second / 100;
    for (const auto& [label, percent] : defaultGoldDiscounts()) {
        if (label == karat)
            return percent / 100;
    }
    return 1.0;
}

double getPayFactor(const FactorMap& factors, std::string_view choice)
{
    const auto found = factors.find(choice);
    return found == factors.end() ? 1.0 : found->second / 100;
}

namespace {
const CurrencyOption& currencyFor(std::string_view code)
{
    const auto& options = currencyOptions();
    const auto found =
        std::find_if(options.begin(), options.end(), [code](const CurrencyOption& o) { return o.code == code; });
    return found == options.end() ? options.front() : *found;
}
} // namespace

std::string currencySymbolFor(std::string_view code)
{
    return currencyFor(code).symbol;
}

double currencyFactorFor(std::string_view code, const RateMap& rates)
{
    const CurrencyOption& currency = currencyFor(code);
    if (!currency.rateKey)
        return 1.0;
    const auto found = rates.find(*currency.rateKey);
    return found == rates.end() ? 1.0 : found->second;
}

std::string formatCurrency(std::string_view symbol, double amount)
{
    return std::string(symbol) + fixedDecimals(amount, 2);
}

std::string wtG(double ozt)
{
    return fixedDecimals(ozt * gramsPerOzt, 2);
}

std::string fixedDecimals(double amount, int decimals)
{
    if (std::isnan(amount))
        return "NaN";
    if (std::isinf(amount))
        return amount < 0 ? "-Infinity" : "Infinity";
    decimals = std::max(decimals, 0);
    const double magnitude = std::fabs(amount);

    // to_chars prints the exact binary value correctly rounded, whatever the C library's
    // locale says about the decimal point; it breaks an exact tie to even. A value is an
    // exact tie at `decimals` only when its lowest set bit is worth 2^-(decimals + 1), for
    // only then does its exact expansion end in a 5 one place after the last kept digit.
    // Such a value is printed one place further, which is exact, and rounded away from zero.
    int lowestBit = 0;
    if (magnitude != 0) {
        int exponent = 0;
        double mantissa = std::frexp(magnitude, &exponent); // magnitude = mantissa * 2^exponent
        auto whole = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
        lowestBit = exponent - 53 + std::countr_zero(whole);
    }
    const bool tie = magnitude != 0 && lowestBit == -(decimals + 1);
    const int printed = tie ? decimals + 1 : decimals;

    // The largest double has 309 whole digits.
    std::string text(static_cast<std::size_t>(printed) + 320, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::fixed, printed);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));

    if (tie) {
        text.pop_back(); // the final 5
        if (decimals == 0)
            text.pop_back(); // the point
        int i = static_cast<int>(text.size()) - 1;
        for (; i >= 0; --i) {
            char& digit = text[static_cast<std::size_t>(i)];
            if (digit == '.')
                continue;
            if (digit != '9') {
                ++digit;
                break;
            }
            digit = '0';
        }
        if (i < 0)
            text.insert(text.begin(), '1');
    }
    // A value that rounds to zero reads 0.00, never -0.00.
    if (amount < 0 && text.find_first_not_of("0.") != std::string::npos)
        text.insert(text.begin(), '-');
    return text;
}

std::string shortestDecimal(double value)
{
    if (value == 0)
        value = 0; // a negative zero reads 0.0, as a zero amount reads 0.00
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // The shortest digits that read back the same, in plain positional form: a buyer reads
    // "100000.0" and "0.0001", never an exponent.
    std::string text(330, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::optional<double> parseNumber(std::string_view text)
{
    // Blanks around the number, the no-break spaces that a paste or a desktop's number
    // format brings (U+00A0, U+202F) included.
    constexpr std::string_view noBreakSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF"};
    const auto blankAt = [&noBreakSpaces](std::string_view rest, bool front) -> std::size_t {
        if (rest.empty())
            return 0;
        const char c = front ? rest.front() : rest.back();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            return 1;
        for (const std::string_view space : noBreakSpaces) {
            if (front ? rest.starts_with(space) : rest.ends_with(space))
                return space.size();
        }
        return 0;
    };
    for (std::size_t n; (n = blankAt(text, true)) != 0;)
        text.remove_prefix(n);
    for (std::size_t n; (n = blankAt(text, false)) != 0;)
        text.remove_suffix(n);

    // Check the shape first: from_chars alone would accept "inf", "nan" and hex digits.
    std::size_t i = 0;
    const auto digitsFrom = [&text](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - at;
    };
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t numberStart = i;
    const std::size_t whole = digitsFrom(i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = digitsFrom(i + 1);
        i += 1 + fraction;
    }
    if (whole + fraction == 0)
        return std::nullopt;
    // The exponent saturates: only its sign matters once it is far beyond a double's range.
    constexpr long exponentLimit = 1'000'000'000;
    long decimalExponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t at = i + 1;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t expDigits = digitsFrom(at);
        if (expDigits == 0)
            return std::nullopt;
        const auto parsed = std::from_chars(text.data() + at, text.data() + at + expDigits, decimalExponent);
        if (parsed.ec != std::errc() || decimalExponent > exponentLimit)
            decimalExponent = exponentLimit;
        if (negativeExponent)
            decimalExponent = -decimalExponent;
        i = at + expDigits;
    }
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + numberStart, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no number. Which one it is
        // follows from the place of the first significant digit, whatever zeros lead.
        const std::string_view digits = text.substr(numberStart, whole + (fraction ? 1 + fraction : 0));
        const std::size_t first = digits.find_first_of("123456789");
        if (first == std::string_view::npos)
            value = 0;
        else {
            const long place = first < whole ? static_cast<long>(whole - 1 - first)
                                             : -static_cast<long>(first - whole); // past the point
            if (place + decimalExponent < 0)
                value = 0;
            else
                return std::nullopt;
        }
    } else if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // A typed "-0" is zero, and reads 0.0 wherever it is shown again, never -0.0.
    return negative && value != 0 ? -value : value;
}

} // namespace orlix
