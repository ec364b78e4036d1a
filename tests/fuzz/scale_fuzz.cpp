// The counter scale's readers: bytes from the port, cut into pieces the way a serial line
// delivers them, through the line splitter and every protocol's reader. Lines stay within
// their bound and hold no line end; a reading is either garbage with nothing in it or a
// weight in its plain form (which the field takes as a number) with a unit name.

#include "fuzz_support.h"

#include "base/conversions.h"
#include "models/scale_reading.h"

#include <algorithm>
#include <string>

using namespace orlix;

namespace {

void checkReading(const ScaleReading& reading, std::string_view line)
{
    const std::string where = "\"" + fuzz::excerpt(line) + "\"";
    if (reading.status == ScaleStatus::garbage) {
        ORLIX_FUZZ_CHECK(reading.weight.empty() && reading.unit.empty(), "garbage carries nothing: " + where);
        return;
    }
    if (reading.weight.empty()) {
        ORLIX_FUZZ_CHECK(reading.unit.empty(), "a reading without weight has no unit: " + where);
        return;
    }
    ORLIX_FUZZ_CHECK(normalScaleWeight(reading.weight) == reading.weight,
                     "the weight is already in its plain form: " + reading.weight + " from " + where);
    ORLIX_FUZZ_CHECK(parseNumber(reading.weight).has_value(), "the weight is a number: " + where);
    ORLIX_FUZZ_CHECK(!reading.unit.empty() && reading.unit.size() <= 4, "a short unit name: " + where);
    if (const std::optional<FieldWeight> field = fieldWeight(reading)) {
        ORLIX_FUZZ_CHECK(parseNumber(field->text).has_value(), "the field's text is a number: " + field->text);
        ORLIX_FUZZ_CHECK(field->unit == "grams" || field->unit == "ozt" || field->unit == "dwt",
                         "the field's unit is one of the calculator's: " + field->unit);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte says how large the pieces are that arrive from the port.
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ScaleLineSplitter splitter;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        for (const ScaleLineSplitter::Line& line : splitter.feed(bytes.substr(at, piece))) {
            ORLIX_FUZZ_CHECK(line.text.size() <= ScaleLineSplitter::maxLine, "a line within its bound");
            ORLIX_FUZZ_CHECK(line.text.find_first_of("\r\n") == std::string::npos, "no line end inside a line");
            ORLIX_FUZZ_CHECK(!line.overlong || line.text.empty(), "an overlong line is not kept");
            kept += line.text.size();
            for (auto reader : {readMtSicsLine, readAndLine, readOhausLine, readSmaLine, readAnyLine})
                checkReading(reader(line.text), line.text);
        }
    }
    ORLIX_FUZZ_CHECK(kept <= bytes.size(), "no line holds more than arrived");
    // Any text as a line of its own, unsplit.
    const std::string_view line = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
    for (auto reader : {readMtSicsLine, readAndLine, readOhausLine, readSmaLine, readAnyLine})
        checkReading(reader(line), line);
    return 0;
}
