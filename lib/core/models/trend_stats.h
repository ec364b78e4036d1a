#pragma once
// Price history statistics: which daily records fall in a range, their low, high, change and
// the dates of the extremes, and the chart's line in plot coordinates. Plain functions over
// the decoded trend records.

#include "base/answer_json.h"
#include "base/base_metal.h"

#include <QDateTime>
#include <QPointF>

#include <optional>
#include <string>
#include <vector>

namespace orlix {

// The records in range for one metal and what the summary shows of them.
struct TrendsStats {
    std::vector<const AnswerJson*> inRange;    // in record order
    std::vector<std::optional<double>> prices; // one per record in range; absent without a price
    double low = 0;
    double high = 1;
    double span = 1;
    bool anyPrice = false;
    std::optional<double> current;
    std::optional<double> previous;
    std::optional<double> change;
    std::optional<double> changePct;
    std::optional<std::string> highDate;
    std::optional<std::string> lowDate;
};

// Records dated on or after now minus `days` × 24 hours, compared as year-month-day text.
std::string cutoffDate(const QDateTime& now, int days);
TrendsStats computeTrendsStats(const std::vector<AnswerJson>& records, BaseMetal metal, int days, const QDateTime& now);
std::optional<std::string> recordDate(const AnswerJson& record);
std::optional<double> recordPrice(const AnswerJson& record, BaseMetal metal);

std::string fmtDate(const std::optional<std::string>& date); // "Mar 5"
std::string fmtPrice(std::optional<double> price);           // "$2034.50", "—"

// The chart's line in plot coordinates: plot height 90 with a margin of 2 (usable 86).
struct ChartLine {
    std::vector<QPointF> points;
    bool dots = false; // up to 60 records in range
};
inline constexpr double chartPlotHeight = 90;
inline constexpr double chartUsableHeight = 86;
inline constexpr int chartHeight = 106;
inline constexpr int chartLabelWidth = 60;
ChartLine chartLine(const std::vector<std::optional<double>>& prices, double low, double span, double plotWidth);

// The table of recent prices: the last records in range, newest first; each row's change
// is against the row below it, so the oldest row shown has none.
inline constexpr std::size_t recentRowCount = 10;
struct RecentRow {
    std::size_t index; // into inRange and prices
    std::optional<double> price;
    std::optional<double> difference; // when this row and the one below have a price
    std::optional<double> changePct;  // the same in percent, unless the price below is 0
};
std::vector<RecentRow> recentRows(const TrendsStats& stats, std::size_t count = recentRowCount);

} // namespace orlix
