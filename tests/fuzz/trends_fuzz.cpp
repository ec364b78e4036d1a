// The trends answer as the trends view reads it: unwrapped, its records decoded, and the
// statistics, texts and chart line of every metal and range computed from them.

#include "fuzz_support.h"

#include "base/conversions.h"
#include "controllers/trends_controller.h"
#include "models/trend_stats.h"
#include "services/orlix_api.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace orlix;

namespace {

// For one metal and one range, the stats are checked against values recomputed here from the raw
// records.
void checkStats(const std::vector<AnswerJson>& records, BaseMetal metal, int days, const QDateTime& now)
{
    const TrendsStats stats = computeTrendsStats(records, metal, days, now);
    const std::string cutoff = cutoffDate(now, days);
    // inRange and prices are parallel, and a price slot may be empty when a record has no price
    // for the metal.
    ORLIX_FUZZ_CHECK(stats.inRange.size() == stats.prices.size(), "one price slot per record in range");
    // A record counts as in range when it has a date that compares, as text, at or after the
    // cutoff; records without a date are left out.
    const auto inRange = std::count_if(records.begin(), records.end(), [&cutoff](const AnswerJson& record) {
        const auto date = recordDate(record);
        return date && *date >= cutoff;
    });
    ORLIX_FUZZ_CHECK(static_cast<std::size_t>(inRange) == stats.inRange.size(), "records in range: " + cutoff);

    // Low and high are rebuilt from the non-empty prices only, and anyPrice must be true exactly
    // when at least one such price exists.
    std::optional<double> low, high;
    for (const auto& price : stats.prices) {
        if (!price)
            continue;
        ORLIX_FUZZ_CHECK(std::isfinite(*price), "prices are finite");
        low = std::min(low.value_or(*price), *price);
        high = std::max(high.value_or(*price), *price);
    }
    ORLIX_FUZZ_CHECK(stats.anyPrice == low.has_value(), "anyPrice");
    if (low) {
        ORLIX_FUZZ_CHECK(stats.low == *low && stats.high == *high, "low and high are the extremes");
        ORLIX_FUZZ_CHECK(stats.highDate.has_value() == stats.lowDate.has_value(), "dates of both extremes or none");
    }
    // This holds unconditionally, including when there are no prices or all prices are equal.
    ORLIX_FUZZ_CHECK(stats.span > 0, "a positive span");

    // Points must fall horizontally within 0 to width and vertically within the usable band, which
    // ends 2 above the plot's height.
    const double width = 240;
    const ChartLine line = chartLine(stats.prices, stats.low, stats.span, width);
    for (const QPointF& point : line.points) {
        ORLIX_FUZZ_CHECK(point.x() >= 0 && point.x() <= width, "chart point inside the plot (x)");
        ORLIX_FUZZ_CHECK(point.y() >= chartPlotHeight - chartUsableHeight - 2 && point.y() <= chartPlotHeight - 2,
                         "chart point inside the plot (y): " + std::to_string(point.y()));
    }

    for (std::size_t i = 0; i < stats.inRange.size(); ++i) {
        // recordDate gives an optional, so a record whose date cannot be read is formatted as
        // well.
        const std::string date = fmtDate(recordDate(*stats.inRange[i]));
        ORLIX_FUZZ_CHECK(fuzz::isUtf8(date), "date text is UTF-8: " + fuzz::excerpt(date));
        const std::string price = fmtPrice(stats.prices[i]);
        // An empty price reads as an em dash, and any other price as the "$" currency text.
        ORLIX_FUZZ_CHECK(price == (stats.prices[i] ? formatCurrency("$", *stats.prices[i]) : "—"), "price text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    AnswerJson answer;
    try {
        answer = unwrapJson(body);
    } catch (const FeedError& error) {
        // The only refusal allowed at unwrapping is a Failed error with a non-empty reason, and it
        // ends this input.
        ORLIX_FUZZ_CHECK(error.kind() == FeedError::Kind::Failed && *error.what(), "an unread answer says why");
        return 0;
    }

    const auto list = answer.find("records");
    // An absent or null list means zero records are expected.
    const bool none = list == answer.end() || list->is_null();
    std::vector<AnswerJson> records;
    try {
        records = readTrendRecords(answer);
    } catch (const FeedError& error) {
        // A refusal is accepted only when the list is present and not an array made entirely of
        // objects.
        const bool allObjects = !none && list->is_array() &&
            std::all_of(list->begin(), list->end(), [](const AnswerJson& r) { return r.is_object(); });
        ORLIX_FUZZ_CHECK(!none && !allObjects, std::string("records refused: ") + error.what());
        return 0;
    }
    // Records come back unchanged, in the answer's order, with none dropped.
    ORLIX_FUZZ_CHECK(records.size() == (none ? 0 : list->size()), "every record decoded");
    for (std::size_t i = 0; i < records.size(); ++i)
        ORLIX_FUZZ_CHECK(records[i] == (*list)[i], "records kept as the answer gives them");

    // A fixed "now", so that an input always reads the same.
    const QDateTime now(QDate(2026, 12, 15), QTime(18, 30), QTimeZone::utc());
    // Every metal is checked across every range.
    for (const BaseMetal metal : baseMetals) {
        for (const int days : trendsRanges)
            checkStats(records, metal, days, now);
    }
    return 0;
}
