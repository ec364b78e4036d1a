// Typed numbers and the texts of numbers and money: parseNumber against the C library's
// reader in the C locale, shortestDecimal reading back through parseNumber, and
// fixedDecimals against the exact decimal expansion of the binary value. Built twice: as is,
// and with ORLIX_FUZZ_LOCALE naming a locale with a decimal comma that the program runs in,
// as a German or French shop's desktop does.

#include "fuzz_support.h"

#include "base/conversions.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <string>

using namespace orlix;

namespace {

locale_t cLocale = nullptr;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sign, digits with an optional "." fraction (at least one digit in all), optional exponent.
bool typedNumberShape(std::string_view text)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

// For messages: the shortest digits that read back, whatever the locale.
std::string show(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

void checkParse(std::string_view typed)
{
    const std::optional<double> parsed = parseNumber(typed);
    std::string_view text = typed;
    // Blanks, and the no-break spaces U+00A0 and U+202F, around the number.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string_view space : {"\xC2\xA0", "\xE2\x80\xAF"}) {
            if (text.starts_with(space) || text.ends_with(space)) {
                text = text.starts_with(space) ? text.substr(space.size()) : text.substr(0, text.size() - space.size());
                trimmed = true;
            }
        }
        if (!text.empty() && (isBlank(text.front()) || isBlank(text.back()))) {
            text = isBlank(text.front()) ? text.substr(1) : text.substr(0, text.size() - 1);
            trimmed = true;
        }
    }
    if (!typedNumberShape(text)) {
        ORLIX_FUZZ_CHECK(!parsed, "no number: \"" + fuzz::excerpt(typed) + "\" read as " + show(*parsed));
        return;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double expected = strtod_l(copy.c_str(), &end, cLocale);
    const bool outOfRange = errno == ERANGE;
    ORLIX_FUZZ_CHECK(end == copy.c_str() + copy.size(), "the C reader reads the whole text");
    const std::string detail = "\"" + fuzz::excerpt(typed) + "\" read as " + (parsed ? show(*parsed) : "nothing") +
        ", the C reader gives " + show(expected) + (outOfRange ? " (out of range)" : "");
    if (outOfRange && std::isinf(expected)) {
        ORLIX_FUZZ_CHECK(!parsed, "beyond the range of a double is no number: " + detail);
    } else if (std::fabs(expected) < DBL_MIN) {
        // Too small for a double reads as zero (a subnormal may be kept).
        ORLIX_FUZZ_CHECK(parsed && (*parsed == expected || *parsed == 0), "too small reads as zero: " + detail);
    } else {
        ORLIX_FUZZ_CHECK(parsed && *parsed == expected, "a typed number reads as the C reader reads it: " + detail);
    }
}

// The shortest digits that read back as value, from the scientific form, written out in
// plain positional form with ".0" after a whole number.
std::string plainFromShortestDigits(double value)
{
    char scientific[64];
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    const std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (isDigit(c))
            digits += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    const int count = static_cast<int>(digits.size());
    std::string plain = std::signbit(value) ? "-" : "";
    if (exponent >= count - 1)
        plain += digits + std::string(static_cast<std::size_t>(exponent - count + 1), '0') + ".0";
    else if (exponent >= 0)
        plain += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
    else
        plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    return plain;
}

// "-?digits", then "." and exactly `decimals` digits unless decimals is 0.
bool fixedShape(std::string_view text, int decimals)
{
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t wholeFrom = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == wholeFrom)
        return false;
    if (decimals == 0)
        return i == text.size();
    if (i == text.size() || text[i] != '.')
        return false;
    const std::size_t fractionFrom = ++i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i == text.size() && i - fractionFrom == static_cast<std::size_t>(decimals);
}

// The exact decimal expansion of |value| (every double has one of at most 1074 decimals)
// rounded to `decimals` places, an exact tie away from zero, with the sign of a non-zero
// result.
std::string roundedExactly(const std::string& exact, bool negative, int decimals)
{
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + 1 + static_cast<std::size_t>(decimals));
    if (decimals == 0)
        kept.pop_back(); // the point
    if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            char& digit = kept[static_cast<std::size_t>(i)];
            if (digit == '.')
                continue;
            if (digit != '9') {
                ++digit;
                break;
            }
            digit = '0';
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    if (negative && kept.find_first_not_of("0.") != std::string::npos)
        kept.insert(kept.begin(), '-');
    return kept;
}

void checkTexts(double value)
{
    if (!std::isfinite(value)) {
        const std::string named = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
        ORLIX_FUZZ_CHECK(shortestDecimal(value) == named, "shortest text of " + named);
        ORLIX_FUZZ_CHECK(fixedDecimals(value, 2) == named, "fixed text of " + named);
        return;
    }

    const std::string shortest = shortestDecimal(value);
    ORLIX_FUZZ_CHECK(fixedShape(shortest, static_cast<int>(shortest.size() - shortest.find('.') - 1)) &&
                         shortest.find('.') != std::string::npos,
                     "shortest text is plain digits with a fraction: " + shortest + " for " + show(value));
    const std::optional<double> back = parseNumber(shortest);
    ORLIX_FUZZ_CHECK(back && *back == value, "shortest text reads back: " + shortest + " for " + show(value));
    // Not longer than the shortest digits written out; above 1e22 a whole number may show
    // its exact digits instead of zeros, which is no longer.
    const std::string plain = plainFromShortestDigits(value);
    ORLIX_FUZZ_CHECK(shortest.size() <= plain.size(),
                     "shortest text is the shortest: " + shortest + " for " + show(value) + ", not " + plain);

    // Wide enough for 309 whole digits and every decimal a double can have.
    std::string exact(1500, '\0');
    const auto result =
        std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed, 1100);
    exact.resize(static_cast<std::size_t>(result.ptr - exact.data()));
    for (const int decimals : {0, 1, 2, 3, 4, 6, 8, 12, 17, 24}) {
        const std::string text = fixedDecimals(value, decimals);
        const std::string detail = text + " for " + show(value) + " at " + std::to_string(decimals) + " decimals";
        ORLIX_FUZZ_CHECK(fixedShape(text, decimals), "fixed text has exactly its decimals: " + detail);
        const std::string expected = roundedExactly(exact, std::signbit(value), decimals);
        ORLIX_FUZZ_CHECK(text == expected,
                         "fixed text rounds the exact value, ties away from zero: " + detail + ", expected " +
                             expected);
    }
    ORLIX_FUZZ_CHECK(fixedDecimals(value, -3) == fixedDecimals(value, 0), "fewer than no decimals are none");
    for (const char* symbol : {"$", "€", "CHF"}) {
        ORLIX_FUZZ_CHECK(formatCurrency(symbol, value) == symbol + fixedDecimals(value, 2),
                         "money text: " + formatCurrency(symbol, value));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
#ifdef ORLIX_FUZZ_LOCALE
    // Fail loudly rather than fuzz in the C locale by mistake.
    if (!std::setlocale(LC_ALL, ORLIX_FUZZ_LOCALE)) {
        std::fprintf(stderr, "The locale %s is not installed (scripts/deps.sh makes it).\n", ORLIX_FUZZ_LOCALE);
        std::abort();
    }
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::fprintf(stderr, "The locale %s does not write a decimal comma.\n", ORLIX_FUZZ_LOCALE);
        std::abort();
    }
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkParse(text);
    if (const std::optional<double> typed = parseNumber(text))
        checkTexts(*typed);
    // Any bit pattern: subnormals, the largest values, negative zero, NaN.
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        checkTexts(raw);
    }
    return 0;
}
