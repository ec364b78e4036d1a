// The trends chart draws its line once into a cached pixmap: a repaint shows what a freshly
// made chart shows after new prices, a new colour, a resize or a denser screen, and looks
// like the line drawn straight onto the chart.
#include "theme.h"
#include "views/trends_chart.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace orlix;

namespace {

// Builds chart statistics from a price list: low and high are its extremes and span is their
// difference, e.g. 2000, 2060 and 60 for rising. The price list must not be empty.
TrendsStats statsOf(const std::vector<double>& prices)
{
    TrendsStats stats;
    for (const double price : prices)
        stats.prices.emplace_back(price);
    stats.low = *std::min_element(prices.begin(), prices.end());
    stats.high = *std::max_element(prices.begin(), prices.end());
    stats.span = stats.high - stats.low;
    return stats;
}

// falling is rising reversed, with the same low, high and span, so only the line's shape differs.
const TrendsStats rising = statsOf({2000, 2010, 2005, 2030, 2025, 2050, 2040, 2060});
const TrendsStats falling = statsOf({2060, 2040, 2050, 2025, 2030, 2005, 2010, 2000});

// Paints the chart once into a white image of the plot's size times ratio, with that device pixel
// ratio set, so painting in logical coordinates fills it: a plot 400 wide at ratio 2 gives 800
// device pixels.
QImage repaint(const ChartPainter& plot, qreal ratio)
{
    QImage image(plot.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.paintChart(painter, plot.size());
    return image;
}

// One change to a chart, plus the pixel ratio of the image painted after it.
struct Change {
    const char* name;
    std::function<void(ChartPainter&)> apply;
    qreal ratio; // of the screen painted on afterwards
};

} // namespace

// Each change is made to a chart painted once, so its cache is filled, and to a fresh chart never
// painted. Both must then paint alike, and differently from before the change.
TEST(TrendsChartCache, RepaintsShowTheNewDataSizeAndRatio)
{
    const Change changes[] = {
        {"new prices", [](ChartPainter& plot) { plot.setLine(falling, theme::metalColour(BaseMetal::Gold)); }, 1},
        {"new colour", [](ChartPainter& plot) { plot.setLine(rising, theme::metalColour(BaseMetal::Platinum)); }, 1},
        {"wider", [](ChartPainter& plot) { plot.resize(520, plot.height()); }, 1},
        {"narrower", [](ChartPainter& plot) { plot.resize(300, plot.height()); }, 1},
        {"denser screen", [](ChartPainter&) {}, 2},
    };
    for (const Change& change : changes) {
        ChartPainter plot;
        plot.resize(400, chartHeight);
        plot.show();
        plot.setLine(rising, theme::metalColour(BaseMetal::Gold));
        const QImage before = repaint(plot, 1);
        // A second repaint must match the first, so any later difference comes from the change.
        ASSERT_EQ(repaint(plot, 1), before) << "a repaint from the cache draws the same";
        change.apply(plot);
        const QImage after = repaint(plot, change.ratio);

        ChartPainter fresh; // never painted before the change
        fresh.resize(400, chartHeight);
        fresh.show();
        fresh.setLine(rising, theme::metalColour(BaseMetal::Gold));
        change.apply(fresh);
        EXPECT_EQ(after, repaint(fresh, change.ratio)) << change.name;
        EXPECT_NE(after, before) << change.name;
    }
}

TEST(TrendsChartCache, LooksLikeTheLineDrawnStraight)
{
    // Rising prices and a two-point line are each drawn both through the cache and straight with
    // drawLine onto white.
    for (const TrendsStats& stats : {rising, statsOf({2000, 2100})}) {
        ChartPainter plot;
        plot.resize(400, chartHeight);
        plot.show();
        plot.setLine(stats, theme::metalColour(BaseMetal::Gold));
        const QImage cached = repaint(plot, 1);
        QImage straight(plot.size(), QImage::Format_ARGB32_Premultiplied);
        straight.fill(Qt::white);
        QPainter painter(&straight);
        plot.drawLine(painter);
        painter.end();
        int largest = 0;
        int coloured = 0;
        for (int y = 0; y < straight.height(); ++y) {
            for (int x = 0; x < straight.width(); ++x) {
                const QColor a = cached.pixelColor(x, y);
                const QColor b = straight.pixelColor(x, y);
                largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                    std::abs(a.blue() - b.blue())});
                // Counts the pixels the straight drawing changed from white.
                coloured += b != QColor(Qt::white);
            }
        }
        EXPECT_GT(coloured, 100) << "the line is drawn";
        EXPECT_LE(largest, 2) << "blending through the cache changes a pixel by rounding at most";
    }
}
