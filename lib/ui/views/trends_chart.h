#pragma once
// The trends view's line chart: the price labels on the left and the plot, which draws
// the line once into a pixmap and repaints from it until the data, the size or the
// device pixel ratio change.

#include "models/trend_stats.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QLabel;

namespace orlix {

// The price labels beside the chart, top to bottom: high, middle, low, each "$" and the price
// with the fewest decimals (0 to 2) that keep the three apart ("$29.4 / $28.8 / $28.2" rather
// than "$29 / $29 / $28").
std::array<QString, 3> chartLabels(double high, double low);

class ChartPainter : public QWidget {
    Q_OBJECT
public:
    explicit ChartPainter(QWidget* parent = nullptr);
    // Keeps the drawn line when the prices, the scale and the colour are the same.
    void setLine(const TrendsStats& stats, QColor colour);
    const ChartLine& line() const { return _line; }
    QColor colour() const { return _colour; }
    // Paints the chart at this size from the cached drawing (drawn first if it is stale);
    // the widget's own paint does the same.
    void paintChart(QPainter& painter, QSizeF size) const;
    // Draws the line itself, as the cache is filled: the cost of a repaint without it.
    void drawLine(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();

    std::vector<std::optional<double>> _prices;
    double _low = 0;
    double _span = 1;
    ChartLine _line;
    QColor _colour;
    mutable QImage _dot; // the dot, drawn once per colour
    mutable QColor _dotColour;
    mutable QPixmap _cache; // the line and its dots at _cache's size and ratio
    mutable bool _cacheValid = false;
};

class LineChart : public QWidget {
    Q_OBJECT
public:
    explicit LineChart(QWidget* parent = nullptr);
    void setData(const TrendsStats& stats, QColor colour);
    ChartPainter* painter() const { return _painter; }

private:
    QLabel* _high;
    QLabel* _middle;
    QLabel* _low;
    ChartPainter* _painter;
};

} // namespace orlix
