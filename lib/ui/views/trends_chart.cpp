/*
 * Draws the trends line chart: LineChart sets a fixed-size column of three price labels beside a
 * ChartPainter that takes the remaining width. setData formats the labels with chartLabels and
 * passes the stats and colour to setLine, which refits the line only when the prices, low, span or
 * colour differ from those it holds. A resize refits the line to the new width. Painting goes
 * through paintChart, which draws the line into a device-pixel pixmap once and then copies that
 * pixmap until invalidate, a size change or a new pixel ratio makes it stale.
 */
#include "views/trends_chart.h"

#include "base/conversions.h"
#include "qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace orlix {

namespace {

// "$" followed by fixedDecimals' text for amount at that many decimals.
QString dollars(double amount, int decimals)
{
    return QStringLiteral("$") + QString::fromStdString(fixedDecimals(amount, decimals));
}

// Room at each end of the plot, so that the first and the last dot are drawn whole.
constexpr double dotRoom = 3;

// Fits the prices into the width less dotRoom at each end, then shifts every point right by
// dotRoom. For width 300 the fitted width is 294, so points chartLine places between 0 and 294
// land between 3 and 297. Widths under 6 are clamped to a fitted width of 0.
ChartLine fittedLine(const std::vector<std::optional<double>>& prices, double low, double span, int width)
{
    ChartLine line = chartLine(prices, low, span, std::max(0.0, width - 2 * dotRoom));
    for (QPointF& point : line.points)
        point.rx() += dotRoom;
    return line;
}

} // namespace

// Tries 0, then 1, then 2 decimals and stops at the first count where high differs from middle and
// middle differs from low. If none separates them, as when high equals low, the 2-decimal labels
// are returned.
std::array<QString, 3> chartLabels(double high, double low)
{
    const double middle = (high + low) / 2;
    std::array<QString, 3> labels;
    for (int decimals = 0; decimals <= 2; ++decimals) {
        labels = {dollars(high, decimals), dollars(middle, decimals), dollars(low, decimals)};
        if (labels[0] != labels[1] && labels[1] != labels[2])
            break;
    }
    return labels;
}

// ---- Plot ----------------------------------------------------------------------------

ChartPainter::ChartPainter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trends-plot"));
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The cached pixmap is transparent outside the line, so the widget does not cover every pixel,
    // and Qt must paint what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ChartPainter::setLine(const TrendsStats& stats, QColor colour)
{
    // The view redraws on every change of its state; most leave the chart as it is.
    if (_colour.isValid() && stats.prices == _prices && stats.low == _low && stats.span == _span && colour == _colour)
        return;
    _prices = stats.prices;
    _low = stats.low;
    _span = stats.span;
    _colour = colour;
    // Fitted at the width of the moment; resizeEvent refits whenever the width changes, so a line
    // set before layout is corrected later.
    _line = fittedLine(_prices, _low, _span, width());
    invalidate();
}

void ChartPainter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _line = fittedLine(_prices, _low, _span, width());
    invalidate();
}

void ChartPainter::invalidate()
{
    _cacheValid = false;
    update();
}

void ChartPainter::drawLine(QPainter& painter) const
{
    if (_line.points.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Separate segments with square caps: the stroker outlines a polyline (or round caps)
    // as one shape, about five times slower at this width, and looks no different here.
    painter.setPen(QPen(_colour, 1.5, Qt::SolidLine, Qt::SquareCap));
    if (_line.points.size() > 1) {
        std::vector<QLineF> segments;
        segments.reserve(_line.points.size() - 1);
        for (std::size_t i = 1; i < _line.points.size(); ++i)
            segments.emplace_back(_line.points[i - 1], _line.points[i]);
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
    if (_line.dots) {
        // One dot drawn once and stamped at every point: far cheaper than a filled
        // ellipse per point.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The stamp is rebuilt only when it is missing or the colour or pixel ratio has changed.
        // At ratio 2 it is 12 device pixels square (6 logical), with a radius-2 circle centred at
        // logical (3, 3).
        if (_dot.isNull() || _dotColour != _colour || _dot.devicePixelRatioF() != ratio) {
            const int side = qCeil(6 * ratio);
            _dot = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            _dot.setDevicePixelRatio(ratio);
            _dot.fill(Qt::transparent);
            QPainter dotPainter(&_dot);
            dotPainter.setRenderHint(QPainter::Antialiasing);
            dotPainter.setPen(Qt::NoPen);
            dotPainter.setBrush(_colour);
            dotPainter.drawEllipse(QPointF(3, 3), 2.0, 2.0);
            _dotColour = _colour;
        }
        // Offset by (3, 3), the stamp's centre, so each dot is centred on its point; dotRoom keeps
        // the first and last dots inside the widget.
        for (const QPointF& point : _line.points)
            painter.drawImage(point - QPointF(3, 3), _dot);
    }
}

void ChartPainter::paintChart(QPainter& painter, QSizeF size) const
{
    if (_line.points.empty())
        return;
    // Drawn in device pixels, so that the line stays sharp on a high-density screen.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up to whole device pixels: a 300 by 160 plot at ratio 1.25 gives a 375 by 200
    // pixmap.
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    // Rebuilt when invalidated or when the size or ratio differs from the cached pixmap's;
    // otherwise the existing drawing is reused.
    if (!_cacheValid || _cache.size() != pixels || _cache.devicePixelRatio() != ratio) {
        _cache = QPixmap(pixels);
        _cache.setDevicePixelRatio(ratio);
        _cache.fill(Qt::transparent);
        QPainter cachePainter(&_cache);
        drawLine(cachePainter);
        _cacheValid = true;
    }
    painter.drawPixmap(QPointF(0, 0), _cache);
}

void ChartPainter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, size());
}

// ---- Chart with its labels -----------------------------------------------------------

LineChart::LineChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trends-chart"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* labels = new QWidget(this);
    // Same height as the plot, so the stretches between the labels put high at the plot's top, low
    // at its bottom and middle halfway between.
    labels->setFixedSize(chartLabelWidth, chartHeight);
    auto* column = new QVBoxLayout(labels);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(0);
    const auto addLabel = [&](const char* name, bool last) {
        auto* label = new QLabel(labels);
        label->setObjectName(QString::fromLatin1(name));
        label->setProperty("role", "chart-label");
        column->addWidget(label);
        if (!last)
            column->addStretch(1); // the space between the labels is shared equally
        return label;
    };
    _high = addLabel("trends-chart-high", false);
    _middle = addLabel("trends-chart-middle", false);
    _low = addLabel("trends-chart-low", true);
    row->addWidget(labels);
    _painter = new ChartPainter(this);
    // Stretch 1 gives the plot all width left after the labels.
    row->addWidget(_painter, 1);
}

void LineChart::setData(const TrendsStats& stats, QColor colour)
{
    const std::array<QString, 3> labels = chartLabels(stats.high, stats.low);
    setTextIfChanged(_high, labels[0]);
    setTextIfChanged(_middle, labels[1]);
    setTextIfChanged(_low, labels[2]);
    _painter->setLine(stats, colour);
}

} // namespace orlix
