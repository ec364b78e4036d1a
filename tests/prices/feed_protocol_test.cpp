// The price feed's protocol, the reading of its answers, the API call log and the trends
// statistics: plain functions, no network.
#include "models/trend_stats.h"
#include "services/api_log.h"
#include "services/orlix_api.h"
#include "support/settable_clock.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlix;

namespace {

// Runs an action that is expected to throw a FeedError and returns the error's text. Every such
// error must be of kind Failed. An action that throws nothing gives "(no failure)", and any other
// exception passes through to the test.
std::string failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FeedError& error) {
        EXPECT_EQ(error.kind(), FeedError::Kind::Failed);
        return error.what();
    }
    return "(no failure)";
}

} // namespace

// The fixed fields are currency=USD&unit=toz for the feed and days=360&metal=all for trends.
// Credentials come first and keep their order.
TEST(FeedBodies, CredentialsComeFirstAndTheFixedFieldsLastAndWinning)
{
    EXPECT_EQ(encodeForm(feedBody({})), QByteArray("currency=USD&unit=toz"));
    EXPECT_EQ(encodeForm(trendsBody({})), QByteArray("days=360&metal=all"));

    // "currency" clashes with a fixed feed field, and "days" with a fixed trends field. Each
    // request drops the clashing credential, puts its own value last, and keeps the other one. The
    // encoding gives %20 for a space, %26 for &, %3D for =, %2F for / and %C3%BC for the UTF-8
    // bytes of ü.
    const FormFields credentials = {{"user", "shop 7"}, {"currency", "EUR"}, {"key", "a&b=c/ü"}, {"days", "7"}};
    EXPECT_EQ(encodeForm(feedBody(credentials)),
              QByteArray("user=shop%207&key=a%26b%3Dc%2F%C3%BC&days=7&currency=USD&unit=toz"));
    EXPECT_EQ(encodeForm(trendsBody(credentials)),
              QByteArray("user=shop%207&currency=EUR&key=a%26b%3Dc%2F%C3%BC&days=360&metal=all"));

    // The credentials build setting is read as a form decoder reads it.
    EXPECT_EQ(decodeForm("user=shop+7&key=a%26b%3Dc&&flag"),
              (FormFields {{"user", "shop 7"}, {"key", "a&b=c"}, {"flag", ""}}));
    EXPECT_TRUE(decodeForm("").empty());
}

// Unwrapping takes the object from the first html element, whatever the case of its tags. Any
// header text before the page and anything after it are ignored. CR and LF are removed everywhere,
// even inside a tag name and inside a string, so "x\ny" becomes "xy". A bare object passes through
// as it is.
TEST(UnwrapJson, TakesTheObjectFromTheFirstHtmlPage)
{
    struct Case {
        const char* body;
        const char* decoded;
    };
    const Case cases[] = {
        {R"(<html>{"a":1}</html>)", R"({"a":1})"},
        {R"(<HTML>{"a":1}</Html>)", R"({"a":1})"},
        {"Content-type: text/html\r\n\r\n<html>{\"a\":1}</html>\n<!-- end -->", R"({"a":1})"},
        {"<ht\r\nml>\r\n{\"a\":\n1,\r\n\"b\":\"x\ny\"}\r\n</html\n>", R"({"a":1,"b":"xy"})"},
        {R"({"a":1})", R"({"a":1})"},
        {R"(<html>{"a":1}</html><html>{"b":2}</html>)", R"({"a":1})"},
        {R"( {"s":"<html>"} )", R"({"s":"<html>"})"}, // an opening tag alone is no page
    };
    for (const Case& c : cases)
        EXPECT_EQ(unwrapJson(c.body).dump(), c.decoded) << c.body;
}

// Positions in the messages count characters from 1. A tag with attributes is not recognised, so
// parsing fails at its first character. {"a":1 has 6 characters and fails at 7. The NUL after the
// 7-character object fails at 8, so the body is not cut at a NUL. 100000 nested brackets end in
// their own message, and so does an exponent that overflows a double.
TEST(UnwrapJson, FailsOnWhatIsNotAJsonObject)
{
    struct Case {
        std::string body;
        const char* failure;
    };
    const Case cases[] = {
        {R"(<html lang="en">{"a":1}</html>)", "The answer is not valid JSON (at character 1)"},
        {"<html><head><title>502</title></head></html>", "The answer is not valid JSON (at character 1)"},
        {"", "The answer is not valid JSON (at character 1)"},
        {R"({"a":1)", "The answer is not valid JSON (at character 7)"},
        {std::string(R"({"a":1})") + '\0' + R"({"b":2})", "The answer is not valid JSON (at character 8)"},
        {"[1,2]", "The answer is not a JSON object"},
        {"<html>42</html>", "The answer is not a JSON object"},
        {R"("text")", "The answer is not a JSON object"},
        {std::string(100000, '[') + std::string(100000, ']'), "The answer is nested too deeply"},
        {R"({"metals":{"gold":1e400}})", "The answer holds a number beyond the range of a double"},
        {R"(<html>{"records":[{"gold":-1e400}]}</html>)", "The answer holds a number beyond the range of a double"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf([&] { unwrapJson(c.body); }), c.failure) << c.body.substr(0, 40);
}

// Dates are read as y-m-d, or as m/d/y with a four-digit year. Leading and trailing blanks are
// trimmed. A month or day out of range rolls over: month 13 of 2024 is January 2025, and February
// 30 of the leap year 2024 is March 1. In 2024-00-00, month 0 is December 2023 and day 0 is the
// day before it, November 30. A two-digit year, a dotted form, a y/m/d form, trailing text after
// an m/d/y date, and non-text values all give no date.
TEST(ParseEndDate, ReadsBothFormsAndRollsOver)
{
    const QDate march7(2024, 3, 7);
    struct Case {
        AnswerJson value;
        std::optional<QDate> date;
    };
    const Case cases[] = {
        {"2024-03-07", march7},
        {"2024-3-7", march7},
        {"  2024-03-07T10:00:00Z \t", march7},
        {"2024-03-071", march7}, // anything may follow the day's two digits
        {"3/7/2024", march7},
        {"03/07/2024", march7},
        {"2024-13-01", QDate(2025, 1, 1)},
        {"2024-02-30", QDate(2024, 3, 1)},
        {"2024-00-00", QDate(2023, 11, 30)},
        {"13/1/2024", QDate(2025, 1, 1)},
        {"", std::nullopt},
        {AnswerJson(), std::nullopt},
        {"07.03.2024", std::nullopt},
        {"3/7/24", std::nullopt},
        {"3/7/2024 10:00", std::nullopt},
        {"2024/03/07", std::nullopt},
        {"24-03-07", std::nullopt},
        {20240307, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseEndDate(c.value), c.date) << c.value.dump();
}

// Prices fill gold, silver, platinum and palladium in that order, and a missing metal is 0. With
// no "currencies" member the rates stay absent, meaning the current rates are kept. With no time
// given, "—" is shown.
TEST(ReadFeedAnswer, TakesTheFourPricesRatesAndTime)
{
    const FeedAnswer two = readFeedAnswer(AnswerJson::parse(R"({"metals": {"gold": 2000, "silver": 25.5}})"));
    // In the order of the metals: gold, silver, platinum, palladium.
    EXPECT_EQ(two.prices, (std::array<double, baseMetalCount> {2000.0, 25.5, 0.0, 0.0}));
    EXPECT_FALSE(two.currencyRates) << "no currencies: the rates are kept";
    EXPECT_EQ(two.lastUpdated, "—");

    const FeedAnswer full = readFeedAnswer(AnswerJson::parse(
        R"({"metals": {"gold": 1, "silver": null, "platinum": 3.5}, "currencies": {"eur": 1.1, "GBP": 1.3, "Jpy": 0.0065},
            "timestamps": {"metal": "yesterday"}})"));
    EXPECT_EQ(full.prices[baseMetalIndex(BaseMetal::Silver)], 0.0) << "null counts as absent";
    // Currency codes are stored in upper case whatever case they came in.
    EXPECT_EQ(*full.currencyRates, (RateMap {{"EUR", 1.1}, {"GBP", 1.3}, {"JPY", 0.0065}}));
    EXPECT_EQ(full.lastUpdated, "yesterday");

    // An empty currencies object gives an empty map, which is not the same as absent. A null
    // member counts as absent.
    EXPECT_EQ(*readFeedAnswer(AnswerJson::parse(R"({"currencies": {}})")).currencyRates, RateMap {})
        << "an empty object";
    EXPECT_FALSE(
        readFeedAnswer(AnswerJson::parse(R"({"metals": null, "currencies": null, "timestamps": null})")).currencyRates);

    // Codes that differ only in letter case: the later in the answer wins, whichever it is.
    EXPECT_EQ(*readFeedAnswer(unwrapJson(R"({"currencies": {"EUR": 1.5, "eur": 1.25}})")).currencyRates,
              (RateMap {{"EUR", 1.25}}));
    EXPECT_EQ(*readFeedAnswer(unwrapJson(R"({"currencies": {"eur": 1.25, "EUR": 1.5}})")).currencyRates,
              (RateMap {{"EUR", 1.5}}));
    // The limits themselves are sane values.
    const FeedAnswer edges = readFeedAnswer(
        unwrapJson(R"({"metals": {"gold": 10000000, "silver": 0}, "currencies": {"A": 1e-9, "B": 1e9}})"));
    EXPECT_EQ(edges.prices[baseMetalIndex(BaseMetal::Gold)], 1e7);
    EXPECT_EQ(*edges.currencyRates, (RateMap {{"A", 1e-9}, {"B", 1e9}}));
}

// Each wrong type or out-of-range value fails with a message naming the member. A rate's message
// uses the code as the answer spelled it, "eur", even though codes are stored in upper case. A
// price must lie in 0..1e7 and a rate in 1e-9..1e9, so 2e9 fails and is printed as 2000000000.0.
TEST(ReadFeedAnswer, WrongTypesEndInTheirMessage)
{
    struct Case {
        const char* answer;
        const char* failure;
    };
    const Case cases[] = {
        {R"({"metals": {"gold": "2000"}})", "The gold price is not a number"},
        {R"({"metals": {"palladium": true}})", "The palladium price is not a number"},
        {R"({"metals": [2000]})", "\"metals\" is not an object"},
        {R"({"currencies": ["EUR"]})", "\"currencies\" is not an object"},
        {R"({"currencies": {"eur": "1.1"}})", "The eur rate is not a number"},
        {R"({"timestamps": "now"})", "\"timestamps\" is not an object"},
        // Numbers that make no sense for a price or a rate.
        {R"({"metals": {"gold": 10000000.5}})", "The gold price 10000000.5 is out of range"},
        {R"({"metals": {"silver": -0.01}})", "The silver price -0.01 is out of range"},
        {R"({"currencies": {"EUR": 0}})", "The EUR rate 0 is out of range"},
        {R"({"currencies": {"EUR": -1.08}})", "The EUR rate -1.08 is out of range"},
        {R"({"currencies": {"XAU": 1e-300}})", "The XAU rate 1e-300 is out of range"},
        {R"({"currencies": {"XX": 2e9}})", "The XX rate 2000000000.0 is out of range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf([&] { readFeedAnswer(AnswerJson::parse(c.answer)); }), c.failure) << c.answer;
}

// Runs with TZ=Asia/Kolkata (UTC+05:30), set by the test's environment.
TEST(TimeOfPrices, SecondsInLocalTimeIsoTextOrTheTextItself)
{
    struct Case {
        AnswerJson value;
        const char* shown;
    };
    const Case cases[] = {
        {0, "1970-01-01 05:30:00.000"},
        {-1, "1970-01-01 05:29:59.000"},
        {1709827500, "2024-03-07 21:35:00.000"},
        {"2024-03-07T16:05:00Z", "2024-03-07 16:05:00.000Z"},
        {"2024-03-07T18:05:00.250+02:00", "2024-03-07 16:05:00.250Z"},
        {"2024-03-07T16:05:00", "2024-03-07 16:05:00.000"},
        {"yesterday", "yesterday"},
        {1.5, "1.5"},
        {AnswerJson(), "—"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeOfPrices(c.value), c.shown) << c.value.dump();
}

// 21 entries are added one second apart, starting at 09:05:03. Only the last 20 stay, so the
// oldest kept is call 2 at 09:05:04 and the newest is call 21 at 09:05:23.
TEST(ApiLog, KeepsTheLast20EntriesStampedByItsClockAndHandsOutCopies)
{
    orlix::testing::SettableClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)));
    ApiLog log(clock);
    for (int i = 1; i <= 21; ++i) {
        log.add("REQUEST", "call " + std::to_string(i));
        clock.advance(std::chrono::seconds(1));
    }
    const std::vector<LogEntry> logs = log.entries();
    ASSERT_EQ(logs.size(), 20u);
    EXPECT_EQ(logs.front().message, "call 2");
    EXPECT_EQ(logs.front().time, "2024-03-07 09:05:04");
    EXPECT_EQ(logs.back().message, "call 21");
    EXPECT_EQ(logs.back().tag, "REQUEST");
    EXPECT_EQ(logs.back().time, "2024-03-07 09:05:23");

    log.clear();
    EXPECT_TRUE(log.entries().empty());
    // entries() returned a copy, so clearing the log leaves the vector taken earlier untouched.
    EXPECT_EQ(logs.size(), 20u) << "a copy taken before clear keeps its entries";
    EXPECT_EQ(logTime(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3))), "2024-03-07 09:05:03");

    // The application's log runs on the machine's clock.
    SystemClock system;
    ApiLog live(system);
    live.add("REQUEST", "now");
    const std::string stamp = live.entries().back().time;
    // The stamp has the 19-character form yyyy-MM-dd HH:mm:ss.
    EXPECT_EQ(stamp.size(), 19u);
    // The integer division by 60 gives 0 only when the stamp lies less than a minute from the
    // current time.
    EXPECT_EQ(QDateTime::fromString(QString::fromStdString(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                      .secsTo(QDateTime::currentDateTime()) /
                  60,
              0);
}

// ---- Trends --------------------------------------------------------------------------

namespace {

// The fixed "now" for the trend tests: noon on 2024-03-20.
const QDateTime now(QDate(2024, 3, 20), QTime(12, 0));

// Daily records ending on 2024-03-20 with the given gold prices (NAN: no price).
std::vector<AnswerJson> goldDays(const std::vector<double>& prices)
{
    std::vector<AnswerJson> records;
    const QDate last(2024, 3, 20);
    for (std::size_t i = 0; i < prices.size(); ++i) {
        // Record i of n is dated n-1-i days before 2024-03-20. For 20 prices, record 0 falls on
        // 2024-03-01.
        AnswerJson record = {{"date",
                              last.addDays(static_cast<qint64>(i) - static_cast<qint64>(prices.size()) + 1)
                                  .toString(QStringLiteral("yyyy-MM-dd"))
                                  .toStdString()}};
        if (!std::isnan(prices[i]))
            record["gold"] = prices[i];
        // Every record gets a silver price, so a day without gold is still a record.
        record["silver"] = 25.0;
        records.push_back(record);
    }
    return records;
}

} // namespace

// The cutoff is now minus the given number of days, as text. 360 days before 2024-03-20 is
// 2023-03-26, because 2024 is a leap year. A record is in range when its date text compares at or
// after the cutoff, so 7 days keep 03-13 through 03-20, which is 8 records.
TEST(TrendsStats, RangeIsByDateTextFromNowMinusTheDays)
{
    EXPECT_EQ(cutoffDate(now, 7), "2024-03-13");
    EXPECT_EQ(cutoffDate(now, 360), "2023-03-26");
    const auto records = goldDays(std::vector<double>(20, 2000.0));
    EXPECT_EQ(computeTrendsStats(records, BaseMetal::Gold, 7, now).inRange.size(), 8u) << "daily records with today";
    EXPECT_EQ(computeTrendsStats(records, BaseMetal::Gold, 30, now).inRange.size(), 20u);

    // Records with no date, or a non-text date, are out of range. "2024-03-20x" is in range by
    // text order. The three extra records in range, 20 to 22, have no usable price: one is text,
    // one is negative and one is 1e300. They leave the low and the high at 2000.
    std::vector<AnswerJson> odd = records;
    odd.push_back({{"gold", 1.0}});                          // no date: never in range
    odd.push_back({{"date", 20240320}, {"gold", 1.0}});      // a date that is no text neither
    odd.push_back({{"date", "2024-03-20x"}, {"gold", "3"}}); // in range (text order), price no number
    odd.push_back({{"date", "2024-03-20"}, {"gold", -5.0}}); // prices no metal trades at
    odd.push_back({{"date", "2024-03-20"}, {"gold", 1e300}});
    const TrendsStats stats = computeTrendsStats(odd, BaseMetal::Gold, 30, now);
    EXPECT_EQ(stats.inRange.size(), 23u);
    EXPECT_EQ(stats.low, 2000.0);
    EXPECT_EQ(stats.high, 2000.0);
    EXPECT_FALSE(stats.prices[20]);
    EXPECT_FALSE(stats.prices[21]);
    EXPECT_FALSE(stats.prices[22]);
}

// The ten records run from 03-11 to 03-20, and index 8 has no gold. Current is the last price,
// 2045; previous is the last price before it, 2030, with index 8 skipped. The change is 15, or
// 15/2030×100, about 0.74 %. Of the two 2050 highs, on 03-12 and 03-15, the later is kept. Of the
// two 1990 lows, on 03-13 and 03-16, the earlier is kept.
TEST(TrendsStats, SummaryOfThePricesInRange)
{
    // Highs at days 1 and 4, lows at 2 and 5; day 8 has no gold price.
    const auto records = goldDays({2010, 2050, 1990, 2000, 2050, 1990, 2020, 2030, NAN, 2045});
    const TrendsStats s = computeTrendsStats(records, BaseMetal::Gold, 30, now);
    EXPECT_EQ(s.inRange.size(), 10u);
    EXPECT_EQ(s.low, 1990);
    EXPECT_EQ(s.high, 2050);
    EXPECT_EQ(s.span, 60);
    EXPECT_EQ(s.current, 2045);
    EXPECT_EQ(s.previous, 2030) << "the record without a price is skipped";
    EXPECT_EQ(s.change, 15);
    EXPECT_DOUBLE_EQ(*s.changePct, 15.0 / 2030 * 100);
    EXPECT_EQ(s.highDate, "2024-03-15") << "the later of the two highs";
    EXPECT_EQ(s.lowDate, "2024-03-13") << "the earlier of the two lows";

    // With one price the span is 1 instead of 0, so scaling never divides by zero. There is no
    // change without an earlier price.
    const TrendsStats one = computeTrendsStats(goldDays({2000}), BaseMetal::Gold, 30, now);
    EXPECT_EQ(one.current, 2000);
    EXPECT_EQ(one.low, 2000);
    EXPECT_EQ(one.high, 2000);
    EXPECT_EQ(one.span, 1) << "all prices equal";
    EXPECT_FALSE(one.change);
    EXPECT_TRUE(chartLine(one.prices, one.low, one.span, 400).points.empty()) << "one record draws nothing";

    // With no prices at all, the low and high fall back to 0 and 1.
    const TrendsStats none = computeTrendsStats(goldDays({NAN, NAN}), BaseMetal::Gold, 30, now);
    EXPECT_FALSE(none.anyPrice);
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);
    EXPECT_FALSE(none.current);
    EXPECT_FALSE(none.highDate);

    // A change from 0 is given, but no percentage, since that would divide by zero.
    const TrendsStats fromZero = computeTrendsStats(goldDays({0, 5}), BaseMetal::Gold, 30, now);
    EXPECT_EQ(fromZero.change, 5);
    EXPECT_FALSE(fromZero.changePct) << "no percentage of a zero price";
}

// Points run across the width at width·i/(n-1), so five prices over 400 give steps of 100, and
// index 1 is skipped. The usable height runs from y=88 at the low to y=2 at low+span: y = 88 −
// (p−low)/span·86. 10 gives 88, 20 gives 2, and 15 gives 45. 30 would go above the top and is held
// at 2.
TEST(TrendsChart, PointsOnTheUsableHeightWithDotsUpTo60Records)
{
    const std::vector<std::optional<double>> prices = {10.0, std::nullopt, 20.0, 15.0, 30.0};
    const ChartLine line = chartLine(prices, 10, 10, 400);
    ASSERT_EQ(line.points.size(), 4u) << "a straight segment over the missing price";
    EXPECT_EQ(line.points[0], QPointF(0, 88));
    EXPECT_EQ(line.points[1], QPointF(200, 2));
    EXPECT_EQ(line.points[2], QPointF(300, 45));
    EXPECT_EQ(line.points[3], QPointF(400, 2)) << "above the high: limited to the top";
    EXPECT_TRUE(line.dots);

    // With all prices equal, p−low is 0, so every point sits at y=88.
    const ChartLine equal = chartLine({2000.0, 2000.0, 2000.0}, 2000, 1, 100);
    for (const QPointF& point : equal.points)
        EXPECT_EQ(point.y(), 88) << "all equal: on the bottom of the usable height";

    // Dots are drawn for up to 60 records, and not from 61. Prices that are all missing give no
    // points.
    EXPECT_TRUE(chartLine(std::vector<std::optional<double>>(60, 1.0), 0, 1, 100).dots);
    EXPECT_FALSE(chartLine(std::vector<std::optional<double>>(61, 1.0), 0, 1, 100).dots);
    EXPECT_TRUE(chartLine(std::vector<std::optional<double>>(5, std::nullopt), 0, 1, 100).points.empty());
}

// Dates are shown as a month name and day. An absent date shows "—". A month outside 1..12 and
// text without dashes are shown unchanged, and so is "2024-3-5". An unreadable month or day counts
// as 1, so "xx" gives Jan. Prices get "$" and two decimals: 0.125 shows as $0.13, and a minus sign
// follows the "$".
TEST(TrendsTexts, DatesAndPrices)
{
    struct DateCase {
        std::optional<std::string> date;
        const char* shown;
    };
    const DateCase dates[] = {
        {std::nullopt, "—"},      {"2024-03-05", "Mar 5"},       {"2024-12-31", "Dec 31"},
        {"2024-3-5", "2024-3-5"}, {"2024-03-05T10:00", "Mar 1"}, // an unreadable day counts as 1
        {"2024-xx-05", "Jan 5"},  {"2024-13-05", "2024-13-05"},  {"2024_03_05", "2024_03_05"},
    };
    for (const DateCase& c : dates)
        EXPECT_EQ(fmtDate(c.date), c.shown) << c.date.value_or("absent");

    EXPECT_EQ(fmtPrice(std::nullopt), "—");
    EXPECT_EQ(fmtPrice(2034.5), "$2034.50");
    EXPECT_EQ(fmtPrice(0.125), "$0.13");
    EXPECT_EQ(fmtPrice(-12.5), "$-12.50");
}

// Answers keep their members in the order they came, and finding a member stays direct
// in objects of thousands of members, after erasing and re-adding too.
TEST(AnswerJson, KeepsMemberOrderAndFindsAmongThousands)
{
    std::string text = "{";
    for (int i = 4999; i >= 0; --i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i ? "," : "}");
    AnswerJson answer = unwrapJson(text);
    ASSERT_EQ(answer.size(), 5000u);
    EXPECT_EQ(answer.begin().key(), "k4999");
    for (int i : {0, 1, 17, 2500, 4999})
        EXPECT_EQ(answer.at("k" + std::to_string(i)), i);
    EXPECT_FALSE(answer.contains("k5000"));
    EXPECT_EQ(answer.erase("k17"), 1u);
    EXPECT_FALSE(answer.contains("k17"));
    EXPECT_EQ(answer.at("k16"), 16) << "members after an erased one are still found";
    // A member added again after its erasure goes to the end.
    answer["k17"] = "again";
    EXPECT_EQ(std::prev(answer.end()).key(), "k17");
    EXPECT_EQ(answer["k17"], "again");
    const AnswerJson copy = answer;
    EXPECT_EQ(copy.at("k3"), 3);
    EXPECT_EQ(copy, answer);

    // A repeated name takes the later value but keeps the place of its first appearance.
    EXPECT_EQ(unwrapJson(R"({"b":1,"a":2,"b":3})").dump(), R"({"b":3,"a":2})") << "a repeated member keeps its place";
}
