/*
 * Turns text lines from a serial balance into ScaleReading values and a reading into a weight for
 * the entry field. ScaleLineSplitter cuts the incoming bytes into lines at CR or LF; readScaleLine
 * passes each line to the reader of the chosen protocol or, for automatic and continuous, to
 * readAnyLine, which keeps the first reader whose answer is not garbage. A reader returns an empty
 * ScaleReading for a line it cannot understand. Weights stay decimal text from normalScaleWeight
 * onward, and fieldWeight converts units by exact digit multiplication, so no binary rounding
 * enters. scaleRequest gives the command that asks a polled protocol for a weight.
 */
#include "models/scale_reading.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orlix {

namespace {

struct ProtocolName {
    ScaleProtocol protocol;
    std::string_view name;
};
// scaleProtocolName and scaleProtocolFromName share this table, so a protocol needs an entry here
// to round-trip through its name.
constexpr std::array protocolNames {
    ProtocolName {ScaleProtocol::automatic, "auto"},  ProtocolName {ScaleProtocol::mtSics, "mtsics"},
    ProtocolName {ScaleProtocol::andStandard, "and"}, ProtocolName {ScaleProtocol::ohaus, "ohaus"},
    ProtocolName {ScaleProtocol::sma, "sma"},         ProtocolName {ScaleProtocol::continuous, "continuous"},
};

// Only space and tab: the splitter has already removed CR and LF.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Runs of blanks separate words, and no empty word is ever produced.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        if (at > start)
            result.push_back(text.substr(start, at - start));
    }
    return result;
}

// A unit name is a few letters; anything else on the line makes it no answer.
bool isUnitName(std::string_view text)
{
    // At most four letters: "g", "ozt", "kg" pass, "12.5g" or "g/cm" do not.
    return !text.empty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

ScaleReading weighed(ScaleStatus status, std::string_view weight, std::string_view unit)
{
    // A weight that does not normalize or a unit that is no name refuses the whole line.
    const auto normal = normalScaleWeight(weight);
    if (!normal || !isUnitName(unit))
        return {};
    return {status, *normal, std::string(unit)};
}

ScaleReading bare(ScaleStatus status)
{
    return {status, {}, {}};
}

// Decimal digits with the number of them after the point.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::size_t scale = 0;
};

// Expects normalized text: "-12.50" gives negative, digits "1250", scale 2.
Decimal decimalOf(std::string_view text)
{
    Decimal d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    d.digits = std::string(text.substr(0, point));
    if (point != std::string_view::npos) {
        d.digits += text.substr(point + 1);
        d.scale = text.size() - point - 1;
    }
    return d;
}

Decimal times(const Decimal& a, const Decimal& b)
{
    // Schoolbook multiplication: slot i+j+1 collects each digit product; the top slot may end as
    // 0, a leading zero textOf strips.
    std::vector<int> sum(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = a.digits.size(); i-- > 0;) {
        for (std::size_t j = b.digits.size(); j-- > 0;)
            sum[i + j + 1] += (a.digits[i] - '0') * (b.digits[j] - '0');
    }
    // Carries run from the right; an n-digit by m-digit product fits in n+m digits, so sum[0]
    // needs no carry of its own.
    for (std::size_t k = sum.size(); k-- > 1;) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    Decimal product {a.negative != b.negative, {}, a.scale + b.scale};
    for (int digit : sum)
        product.digits += static_cast<char>('0' + digit);
    return product;
}

// The text of d with at least keep decimals: longer fractions lose their trailing zeros.
std::string textOf(Decimal d, std::size_t keep)
{
    // Trailing zeros are dropped only beyond keep decimals: "1250" with scale 3 and keep 0 becomes
    // "1250"'s whole part with scale 0.
    while (d.scale > keep && !d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        --d.scale;
    }
    // Pads so at least one whole digit exists: digits "4" at scale 2 become "004", read as "0.04".
    if (d.digits.size() <= d.scale)
        d.digits.insert(0, d.scale + 1 - d.digits.size(), '0');
    std::string whole = d.digits.substr(0, d.digits.size() - d.scale);
    // Leading zeros go, but the last whole digit always stays.
    const std::size_t first = std::min(whole.find_first_not_of('0'), whole.size() - 1);
    whole.erase(0, first);
    std::string text = (d.negative ? "-" : "") + whole;
    if (d.scale > 0)
        text += "." + d.digits.substr(d.digits.size() - d.scale);
    return text;
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

std::string_view scaleProtocolName(ScaleProtocol protocol)
{
    for (const ProtocolName& entry : protocolNames) {
        if (entry.protocol == protocol)
            return entry.name;
    }
    // A protocol missing from the table is named "auto".
    return "auto";
}

std::optional<ScaleProtocol> scaleProtocolFromName(std::string_view name)
{
    // Exact, case-sensitive match; an unknown name gives nothing.
    for (const ProtocolName& entry : protocolNames) {
        if (entry.name == name)
            return entry.protocol;
    }
    return std::nullopt;
}

// Examples: " +0012.50 " gives "12.50", ".5" gives "0.5", "-000" gives "-0"; "12." and "." are
// refused, and the fraction keeps its trailing zeros.
std::optional<std::string> normalScaleWeight(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const bool digitsOnly =
        std::all_of(whole.begin(), whole.end(), isDigit) && std::all_of(fraction.begin(), fraction.end(), isDigit);
    // No digits at all, any other character, or a point with nothing after it refuses the text.
    if (!digitsOnly || whole.size() + fraction.size() == 0 || (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    std::string result = negative ? "-" : "";
    result += significant.empty() ? std::string_view("0") : significant;
    if (point != std::string_view::npos)
        result += "." + std::string(fraction);
    return result;
}

ScaleReading readMtSicsLine(std::string_view line)
{
    const auto parts = words(line);
    // A lone ES, ET or EL is an error reply.
    if (parts.size() == 1 && (parts[0] == "ES" || parts[0] == "ET" || parts[0] == "EL"))
        return bare(ScaleStatus::error);
    if (parts.size() < 2 || (parts[0] != "S" && parts[0] != "SI"))
        return {};
    const std::string_view state = parts[1];
    if (parts.size() == 2) {
        if (state == "I")
            return bare(ScaleStatus::busy);
        if (state == "+")
            return bare(ScaleStatus::overload);
        if (state == "-")
            return bare(ScaleStatus::underload);
        if (state == "L")
            return bare(ScaleStatus::error);
        return {};
    }
    // A weight answer has exactly four words, e.g. "S S 12.34 g"; state D reads as unstable.
    if (parts.size() != 4 || (state != "S" && state != "D"))
        return {};
    return weighed(state == "S" ? ScaleStatus::stable : ScaleStatus::unstable, parts[2], parts[3]);
}

ScaleReading readAndLine(std::string_view line)
{
    // A two-letter header and a comma, e.g. "ST,+00012.34  g".
    if (line.size() < 4 || line[2] != ',')
        return {};
    const std::string_view header = line.substr(0, 2);
    const std::string_view data = line.substr(3);
    if (header == "OL") {
        const std::string_view value = trimmed(data);
        // The overload line's sign tells underload from overload.
        return bare(!value.empty() && value.front() == '-' ? ScaleStatus::underload : ScaleStatus::overload);
    }
    // The weight fills its field (sign and eight places), the unit follows, blank or not:
    // "+00012.34  g", "+0000.520ozt".
    const std::size_t unitAt = std::min(data.find_first_not_of("+-0123456789. "), data.size());
    // The weight may keep trailing blanks; normalScaleWeight trims them.
    const std::string_view weight = data.substr(0, unitAt);
    const std::string_view unit = trimmed(data.substr(unitAt));
    // Counting answers in pieces: read as it stands, the unit is then refused by name.
    if (header == "ST" || header == "QT")
        return weighed(ScaleStatus::stable, weight, unit);
    if (header == "US")
        return weighed(ScaleStatus::unstable, weight, unit);
    return {};
}

ScaleReading readOhausLine(std::string_view line)
{
    // "12.34 g" is stable, "12.34 g ?" unstable.
    auto parts = words(line);
    if (parts.empty())
        return {};
    if (parts[0] == "O-L" || parts[0] == "OL")
        return bare(ScaleStatus::overload);
    if (parts[0] == "U-L" || parts[0] == "UL")
        return bare(ScaleStatus::underload);
    bool unsteady = false;
    if (parts.size() == 3 && parts[2] == "?") {
        unsteady = true;
        parts.pop_back();
    }
    // Anything besides a weight and a unit is refused.
    if (parts.size() != 2)
        return {};
    return weighed(unsteady ? ScaleStatus::unstable : ScaleStatus::stable, parts[0], parts[1]);
}

ScaleReading readSmaLine(std::string_view line)
{
    // Status, range, gross/tare/net, motion, reserved; the weight in 10; the unit in 3.
    if (line.size() != 18)
        return {};
    // Fixed columns: 5 header characters, 10 for the weight, 3 for the unit, 18 in all.
    const char status = line[0];
    const char range = line[1];
    const char gross = line[2];
    const char motion = line[3];
    if (range < '1' || range > '5' || (gross != 'G' && gross != 'T' && gross != 'N') ||
        (motion != 'M' && motion != ' ') || line[4] != ' ')
        return {};
    switch (status) {
    case 'O': return bare(ScaleStatus::overload);
    case 'U': return bare(ScaleStatus::underload);
    case 'E':
    case 'I':
    case 'T': return bare(ScaleStatus::error);
    case ' ':
    case 'Z': break;
    default: return {};
    }
    return weighed(motion == 'M' ? ScaleStatus::unstable : ScaleStatus::stable, line.substr(5, 10),
                   trimmed(line.substr(15, 3)));
}

ScaleReading readAnyLine(std::string_view line)
{
    // Order decides the reading of a line more than one reader accepts: MT-SICS is tried first.
    for (auto reader : {readMtSicsLine, readAndLine, readOhausLine, readSmaLine}) {
        ScaleReading reading = reader(line);
        if (reading.status != ScaleStatus::garbage)
            return reading;
    }
    return {};
}

ScaleReading readScaleLine(ScaleProtocol protocol, std::string_view line)
{
    // The closing return covers a value outside the enumeration.
    switch (protocol) {
    case ScaleProtocol::mtSics: return readMtSicsLine(line);
    case ScaleProtocol::andStandard: return readAndLine(line);
    case ScaleProtocol::ohaus: return readOhausLine(line);
    case ScaleProtocol::sma: return readSmaLine(line);
    case ScaleProtocol::automatic:
    case ScaleProtocol::continuous: return readAnyLine(line);
    }
    return {};
}

std::string_view scaleRequest(ScaleProtocol protocol)
{
    // SMA ends its command with CR alone; automatic and continuous send no command.
    switch (protocol) {
    case ScaleProtocol::mtSics: return "SI\r\n";
    case ScaleProtocol::andStandard: return "Q\r\n";
    case ScaleProtocol::ohaus: return "IP\r\n";
    case ScaleProtocol::sma: return "W\r";
    case ScaleProtocol::automatic:
    case ScaleProtocol::continuous: return {};
    }
    return {};
}

std::optional<FieldWeight> fieldWeight(const ScaleReading& reading)
{
    // Units compare lower-cased, so "G" and "OZT" match as well.
    const std::string unit = lower(reading.unit);
    if (unit == "g")
        return FieldWeight {reading.weight, "grams"};
    if (unit == "ozt" || unit == "dwt")
        return FieldWeight {reading.weight, unit};
    // Grams in one unit, exactly: kilograms only move the point, so their digits stay.
    struct InGrams {
        std::string_view unit;
        std::string_view grams;
    };
    // Exact decimal factors: "2" ct becomes "0.4" grams.
    static constexpr std::array inGrams {InGrams {"kg", "1000"}, InGrams {"oz", "28.349523125"}, InGrams {"ct", "0.2"},
                                         InGrams {"gr", "0.06479891"}};
    for (const InGrams& entry : inGrams) {
        if (unit == entry.unit) {
            const Decimal weight = decimalOf(reading.weight);
            // Kilograms keep no forced decimals, so "1.250" kg gives "1250"; other units keep at
            // least the reading's decimals, so "1.00" oz gives "28.349523125".
            return FieldWeight {textOf(times(weight, decimalOf(entry.grams)), unit == "kg" ? 0 : weight.scale),
                                "grams"};
        }
    }
    return std::nullopt;
}

// A line split across calls carries over in _buffer; CRLF yields one line because an empty buffer
// is never emitted.
std::vector<ScaleLineSplitter::Line> ScaleLineSplitter::feed(std::string_view bytes)
{
    std::vector<Line> lines;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!_skipping && !_buffer.empty())
                lines.push_back({_buffer, false});
            _buffer.clear();
            _skipping = false;
            continue;
        }
        if (_skipping)
            continue;
        _buffer += c;
        // An overlong line yields one overflow marker, then bytes are dropped until the next CR or
        // LF.
        if (_buffer.size() > maxLine) {
            lines.push_back({{}, true});
            _buffer.clear();
            _skipping = true;
        }
    }
    return lines;
}

void ScaleLineSplitter::clear()
{
    // Drops any partial line and skip state so the next feed starts a fresh line.
    _buffer.clear();
    _skipping = false;
}

} // namespace orlix
