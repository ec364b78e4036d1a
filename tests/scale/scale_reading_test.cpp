/*
 * Checks the scale-line helpers with tables of inputs and expected results. It covers each
 * protocol's line reader, the weight-text normaliser, the mapping of a reading onto a calculator
 * weight and unit, the line splitter's cutting and bounding, and the round trip of protocol names.
 * A line a reader must not accept is expected to equal a default ScaleReading, and a refused text
 * or unit is expected as std::nullopt. Every call works on strings alone, with no port or event
 * loop.
 */
#include "models/scale_reading.h"

#include <gtest/gtest.h>

using namespace orlix;

namespace {

// One row of the reading table. The reader is a plain function pointer, so every protocol's
// reader, readAnyLine included, can share one table.
struct LineCase {
    ScaleReading (*reader)(std::string_view);
    const char* line;
    ScaleReading expected;
};

// Builds an expected reading that has a weight and unit; the weight is the text the reader must
// keep, not a number.
ScaleReading weighed(ScaleStatus status, const char* weight, const char* unit)
{
    return {status, weight, unit};
}
// Builds an expected reading that reports only a state, such as busy, overload or error, with
// weight and unit left empty.
ScaleReading bare(ScaleStatus status)
{
    return {status, {}, {}};
}

constexpr auto stable = ScaleStatus::stable;
constexpr auto unstable = ScaleStatus::unstable;

TEST(ScaleReading, EachProtocolsLinesReadAsTheScaleMeantThem)
{
    const LineCase cases[] = {
        {readMtSicsLine, "S S     12.345 g", weighed(stable, "12.345", "g")},
        {readMtSicsLine, "S D   0012.3400 ozt", weighed(unstable, "12.3400", "ozt")},
        {readMtSicsLine, "S S     -0.050 g", weighed(stable, "-0.050", "g")},
        {readMtSicsLine, "S I", bare(ScaleStatus::busy)},
        {readMtSicsLine, "S +", bare(ScaleStatus::overload)},
        {readMtSicsLine, "S -", bare(ScaleStatus::underload)},
        {readMtSicsLine, "ES", bare(ScaleStatus::error)},
        {readMtSicsLine, "EL", bare(ScaleStatus::error)},
        {readMtSicsLine, "S S     12,345 g", {}},
        {readMtSicsLine, "S S     12.345", {}},
        {readMtSicsLine, "ST,+00012.34  g", {}},
        {readAndLine, "ST,+00012.34  g", weighed(stable, "12.34", "g")},
        {readAndLine, "US,-00001.50  g", weighed(unstable, "-1.50", "g")},
        {readAndLine, "OL,+99999.99  g", bare(ScaleStatus::overload)},
        {readAndLine, "OL,-99999.99  g", bare(ScaleStatus::underload)},
        {readAndLine, "QT,+0000123 PC", weighed(stable, "123", "PC")},
        {readAndLine, "ST,+0000.520ozt", weighed(stable, "0.520", "ozt")},
        {readAndLine, "ST,+00012.34  g x", {}},
        {readAndLine, "XX,+00012.34  g", {}},
        {readAndLine, "S S     12.345 g", {}},
        {readOhausLine, "    12.340 g", weighed(stable, "12.340", "g")},
        {readOhausLine, "     1.205 ozt ?", weighed(unstable, "1.205", "ozt")},
        {readOhausLine, "       O-L", bare(ScaleStatus::overload)},
        {readOhausLine, "       U-L", bare(ScaleStatus::underload)},
        {readOhausLine, "    12.340", {}},
        {readOhausLine, "    12.340 g !", {}},
        {readSmaLine, " 1G      12.345g  ", weighed(stable, "12.345", "g")},
        {readSmaLine, "Z1NM     -0.500ozt", weighed(unstable, "-0.500", "ozt")},
        {readSmaLine, "O1G  ^^^^^^^^^^g  ", bare(ScaleStatus::overload)},
        {readSmaLine, "U1G  __________g  ", bare(ScaleStatus::underload)},
        {readSmaLine, "E1G       0.000g  ", bare(ScaleStatus::error)},
        {readSmaLine, " 9G      12.345g  ", {}},
        {readSmaLine, " 1G      12.345g", {}},
        {readSmaLine, "?", {}},
        {readAnyLine, "ST,+00012.34  g", weighed(stable, "12.34", "g")},
        {readAnyLine, "S D     12.345 g", weighed(unstable, "12.345", "g")},
        {readAnyLine, "  12.5 dwt", weighed(stable, "12.5", "dwt")},
        {readAnyLine, "#\x7f?!%garbage&*", {}},
    };
    // The line is streamed into the failure message so a failing row names itself.
    for (const LineCase& c : cases)
        EXPECT_EQ(c.reader(c.line), c.expected) << c.line;
}

// A sign and leading zeros are trimmed, but one zero is kept or added before the point (-.5 gives
// -0.5) and every digit after it stays. A comma, exponent, bare or trailing point, two signs or an
// inner space give nothing.
TEST(ScaleReading, WeightTextKeepsTheScalesDigits)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"+00012.340", "12.340"},   {"  -.5 ", "-0.5"},    {"007", "7"},          {"0.000", "0.000"},
        {"-0012.3400", "-12.3400"}, {"1,5", std::nullopt}, {".", std::nullopt},   {"", std::nullopt},
        {"1.", std::nullopt},       {"1e5", std::nullopt}, {"+-1", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(normalScaleWeight(text), expected) << text;
}

// g becomes grams, ozt and dwt pass through, and kg, oz, ct and gr become grams as decimal text:
// 1.250 kg gives 1250 and 1.50 ct gives 0.30. Unit letters match in any case (G), and lb or a
// piece count give nothing.
TEST(ScaleReading, UnitsBecomeTheCalculatorsUnitsExactly)
{
    const std::tuple<const char*, const char*, std::optional<FieldWeight>> cases[] = {
        {"12.3400", "g", FieldWeight {"12.3400", "grams"}},
        {"1.205", "ozt", FieldWeight {"1.205", "ozt"}},
        {"7.5", "dwt", FieldWeight {"7.5", "dwt"}},
        {"1.250", "kg", FieldWeight {"1250", "grams"}},
        {"0.0005", "kg", FieldWeight {"0.5", "grams"}},
        {"1.50", "oz", FieldWeight {"42.5242846875", "grams"}},
        {"1.50", "ct", FieldWeight {"0.30", "grams"}},
        {"100", "gr", FieldWeight {"6.479891", "grams"}},
        {"-2", "G", FieldWeight {"-2", "grams"}},
        {"12", "lb", std::nullopt},
        {"12", "PC", std::nullopt},
    };
    for (const auto& [weight, unit, expected] : cases)
        EXPECT_EQ(fieldWeight({ScaleStatus::stable, weight, unit}), expected) << weight << " " << unit;
}

// A partial line waits across feed calls. CR, LF or CRLF ends a line, and the empty line between
// two line ends is not yielded.
TEST(ScaleReading, SplitterCutsLinesAnyWayTheyArriveAndBoundsThem)
{
    ScaleLineSplitter splitter;
    EXPECT_TRUE(splitter.feed("S S   1").empty());
    auto lines = splitter.feed("2.3 g\r\n\nST,+1 g\r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "S S   12.3 g");
    EXPECT_EQ(lines[1].text, "ST,+1 g");

    // A line past the bound is dropped whole, however it arrives, and the next is intact.
    const std::string babble(ScaleLineSplitter::maxLine + 500, 'X');
    // These 100 characters are still under the bound, so nothing is reported until the line ends.
    // The line then comes out once, marked overlong and with its text dropped.
    lines = splitter.feed(babble.substr(0, 100));
    EXPECT_TRUE(lines.empty());
    lines = splitter.feed(babble.substr(100) + "\r\nS S 5 g\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].overlong);
    EXPECT_TRUE(lines[0].text.empty());
    EXPECT_EQ(lines[1].text, "S S 5 g");
    EXPECT_FALSE(lines[1].overlong);

    // A line of exactly maxLine characters is still within the bound.
    const std::string exact(ScaleLineSplitter::maxLine, 'Y');
    lines = splitter.feed(exact + "\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].overlong);
}

// Every protocol, automatic and continuous included, must survive a trip through its name.
TEST(ScaleReading, ProtocolNamesReadBack)
{
    for (const auto protocol : {ScaleProtocol::automatic, ScaleProtocol::mtSics, ScaleProtocol::andStandard,
                                ScaleProtocol::ohaus, ScaleProtocol::sma, ScaleProtocol::continuous})
        EXPECT_EQ(scaleProtocolFromName(scaleProtocolName(protocol)), protocol);
    EXPECT_EQ(scaleProtocolFromName("serial"), std::nullopt);
}

} // namespace
