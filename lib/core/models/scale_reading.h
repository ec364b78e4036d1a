#pragma once
// What a counter scale says, read from its lines: one reader per protocol, each a plain
// function of one line, and the line splitter that bounds what a scale may send. The weight
// stays text exactly as the scale printed its digits: a weight that went through a double
// could come back as 12.3449999 and be a wrong price paid.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

enum class ScaleProtocol { automatic, mtSics, andStandard, ohaus, sma, continuous };

// The protocols' names in the settings ("auto", "mtsics", "and", "ohaus", "sma",
// "continuous"); an unknown name is none.
std::string_view scaleProtocolName(ScaleProtocol protocol);
std::optional<ScaleProtocol> scaleProtocolFromName(std::string_view name);

// garbage: the line is no answer of the protocol (or was too long).
enum class ScaleStatus { stable, unstable, overload, underload, busy, error, garbage };

struct ScaleReading {
    ScaleStatus status = ScaleStatus::garbage;
    std::string weight; // "12.345", "-0.50": the scale's digits, leading zeros and blanks trimmed
    std::string unit;   // the unit as the scale named it ("g", "ozt", "lb")
    bool operator==(const ScaleReading&) const = default;
};

ScaleReading readMtSicsLine(std::string_view line);
ScaleReading readAndLine(std::string_view line);
ScaleReading readOhausLine(std::string_view line);
ScaleReading readSmaLine(std::string_view line);
// A streaming scale's line in any of the formats above.
ScaleReading readAnyLine(std::string_view line);
// The reader of protocol (continuous and automatic: any format).
ScaleReading readScaleLine(ScaleProtocol protocol, std::string_view line);

// The request that asks a polled scale for its weight now, without waiting for it to settle
// (so the waiting stays ours, cancellable); empty for a streaming scale.
std::string_view scaleRequest(ScaleProtocol protocol);

// The weight as a weight field takes it: text and one of the calculator's units ("grams",
// "ozt", "dwt"). Kilograms move the decimal point; ounces, carats and grains become grams by
// exact decimal multiplication. None for a unit the calculator has no way to hold.
struct FieldWeight {
    std::string text;
    std::string unit;
    bool operator==(const FieldWeight&) const = default;
};
std::optional<FieldWeight> fieldWeight(const ScaleReading& reading);

// A weight as the scale printed it, trimmed to "[-]digits[.digits]"; none when it is no
// plain decimal number ("+00012.340" -> "12.340", "  -.5" -> "-0.5").
std::optional<std::string> normalScaleWeight(std::string_view text);

// Splits what arrives from the port into lines at CR or LF. A line longer than maxLine is
// not kept: the splitter hands out one empty, overlong line instead and drops everything up
// to the next line end, so a babbling port cannot grow the buffer.
class ScaleLineSplitter {
public:
    static constexpr std::size_t maxLine = 128;
    struct Line {
        std::string text;
        bool overlong = false;
    };
    std::vector<Line> feed(std::string_view bytes);
    void clear();

private:
    std::string _buffer;
    bool _skipping = false;
};

} // namespace orlix
