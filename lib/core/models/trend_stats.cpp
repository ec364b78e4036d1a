/*
 * Turns decoded daily trend records into what the trends view shows. computeTrendsStats keeps the
 * records dated on or after the cutoff and pairs each with its metal's price or none. From those
 * it derives the low, high, span, last change and the dates of the extremes. chartLine and
 * recentRows then read the prices vector, whose indexes match inRange, so both need the stats
 * computed first. fmtDate and fmtPrice turn single values into the summary's text.
 */
#include "models/trend_stats.h"

#include "base/conversions.h"

#include <algorithm>
#include <cmath>

namespace orlix {

namespace {

const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An integer as a lenient reader takes it: optional sign, digits; anything else is none.
std::optional<int> readInt(const std::string& text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // At most nine digits, so value * 10 never overflows an int; a lone sign or empty text is
    // none.
    if (pos == text.size() || text.size() - pos > 9)
        return std::nullopt;
    int value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
    }
    return negative ? -value : value;
}

} // namespace

// The cutoff is compared with record dates as text, which orders correctly only because both sides
// are zero-padded year-month-day.
std::string cutoffDate(const QDateTime& now, int days)
{
    return now.addSecs(-qint64(days) * 24 * 3600).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

std::optional<std::string> recordDate(const AnswerJson& record)
{
    const auto found = record.find("date");
    if (found == record.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<double> recordPrice(const AnswerJson& record, BaseMetal metal)
{
    const auto found = record.find(baseMetalInfo(metal).feedKey);
    // A price that is not a number, or that no metal could trade at, counts as no price.
    if (found == record.end() || !found->is_number())
        return std::nullopt;
    const double price = found->get<double>();
    if (!(price >= 0 && price <= maxSpotPrice))
        return std::nullopt;
    return price;
}

TrendsStats computeTrendsStats(const std::vector<AnswerJson>& records, BaseMetal metal, int days, const QDateTime& now)
{
    TrendsStats stats;
    const std::string cutoff = cutoffDate(now, days);
    for (const AnswerJson& record : records) {
        const auto found = record.find("date");
        // A record without a string date is skipped entirely, so it is neither in inRange nor in
        // prices.
        if (found == record.end() || !found->is_string() || found->get_ref<const std::string&>() < cutoff)
            continue;
        stats.inRange.push_back(&record);
        stats.prices.push_back(recordPrice(record, metal));
    }

    std::optional<double> low;
    std::optional<double> high;
    // Walking the present prices in order leaves current as the last price and previous as the one
    // before it, skipping records without a price: prices 5, none, 7, 6 give current 6, previous
    // 7, change -1, about -14.3 %, low 5 and high 7.
    for (const auto& price : stats.prices) {
        if (!price)
            continue;
        stats.previous = stats.current;
        stats.current = *price;
        low = low ? std::min(*low, *price) : *price;
        high = high ? std::max(*high, *price) : *price;
    }
    // With no price at all, low and high fall back to 0 and 1, and a flat series gets span 1, so
    // chartLine never divides by zero.
    stats.anyPrice = static_cast<bool>(low);
    stats.low = low.value_or(0.0);
    stats.high = high.value_or(1.0);
    stats.span = stats.high - stats.low == 0 ? 1.0 : stats.high - stats.low;
    if (stats.current && stats.previous) {
        stats.change = *stats.current - *stats.previous;
        if (*stats.previous != 0)
            stats.changePct = *stats.change / *stats.previous * 100;
    }

    for (std::size_t i = 0; i < stats.inRange.size(); ++i) {
        const auto& price = stats.prices[i];
        if (!price)
            continue;
        // A price within 0.001 of an extreme counts as that extreme.
        if (std::fabs(*price - stats.high) < 0.001)
            stats.highDate = recordDate(*stats.inRange[i]); // the last one
        if (!stats.lowDate && std::fabs(*price - stats.low) < 0.001)
            stats.lowDate = recordDate(*stats.inRange[i]); // the first one
    }
    return stats;
}

std::string fmtDate(const std::optional<std::string>& date)
{
    if (!date)
        return "—";
    const std::string& text = *date;
    // Length is counted in UTF-16 units; shorter text is shown unchanged.
    if (QString::fromStdString(text).size() < 10)
        return text;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    if (parts.size() < 3)
        return text;
    // An unreadable month or day reads as 1 and leading zeros vanish, so month 03 and day 05 give
    // "Mar 5"; the day is not range-checked.
    const int month = readInt(parts[1]).value_or(1);
    const int day = readInt(parts[2]).value_or(1);
    // A month outside the year is shown as the record has it.
    if (month < 1 || month > 12)
        return text;
    return std::string(monthNames[month - 1]) + " " + std::to_string(day);
}

std::string fmtPrice(std::optional<double> price)
{
    return price ? formatCurrency("$", *price) : "—";
}

ChartLine chartLine(const std::vector<std::optional<double>>& prices, double low, double span, double plotWidth)
{
    ChartLine line;
    const std::size_t n = prices.size();
    // With fewer than two records there is no line; with one record, n - 1 below would be zero.
    if (n < 2)
        return line;
    line.points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!prices[i])
            continue;
        // A price at low gives h 0 and y 88, a price at high gives h 86 and y 2, so higher prices
        // sit nearer the top.
        double h = (*prices[i] - low) / span * chartUsableHeight;
        if (std::isnan(h))
            h = 0;
        h = std::clamp(h, 0.0, chartUsableHeight);
        // x spreads over all records in range, absent prices included, so a gap keeps later points
        // in place: with 5 records and width 100, record 2 sits at x 50.
        const double x = static_cast<double>(i) / static_cast<double>(n - 1) * plotWidth;
        line.points.emplace_back(x, chartPlotHeight - h - 2);
    }
    line.dots = n <= 60;
    return line;
}

std::vector<RecentRow> recentRows(const TrendsStats& stats, std::size_t count)
{
    const std::size_t n = stats.prices.size();
    const std::size_t shown = std::min(n, count);
    std::vector<RecentRow> rows;
    rows.reserve(shown);
    for (std::size_t r = 0; r < shown; ++r) {
        // Rows run newest first; r + 1 < shown keeps the oldest row shown without a change even
        // when an older record exists, and keeps index - 1 in range. With 3 records the rows are
        // indexes 2, 1, 0, and row 0 has no change.
        RecentRow row {n - 1 - r, stats.prices[n - 1 - r], std::nullopt, std::nullopt};
        const bool hasOlder = r + 1 < shown && stats.prices[row.index - 1].has_value();
        if (row.price && hasOlder) {
            const double older = *stats.prices[row.index - 1];
            row.difference = *row.price - older;
            if (older != 0)
                row.changePct = *row.difference / older * 100;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace orlix
