/*
 * Shows price trends for four metals as a view with metal tabs, range chips, summary boxes, a line
 * chart and a table of recent prices. The view keeps its state in members (metal, range in days,
 * fetched records, failure message, loading flag, open detail), and every change goes through
 * setState, which applies the change and then calls build. build recomputes the statistics from
 * the records already fetched and shows exactly one of the loading, error, empty or content
 * panels; buildContent then fills the boxes, detail card, chart and table. A fetch generation
 * counter drops answers to fetches that are no longer current, and the set…IfChanged helpers keep
 * repeated rebuilds from resetting unchanged text and style sheets.
 */
#include "modals/trends_modal.h"

#include "widgets/flow_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace orlix {

namespace {

// Green marks a rise and red a fall in the change box and the table; grey marks a table row with
// no change to show.
const QColor green(0xFF2E7D32u);
const QColor red(0xFFC62828u);
const QColor grey(0xFF9E9E9Eu);
// Background of the chosen range chip; the chosen metal tab uses the metal's own colour instead.
const QColor chosenBlue(0xFF1A73E8u);
// Applied once to the whole view in the constructor; its rules select widgets by the object names
// and "role" properties the constructor sets, so renaming a widget there detaches it from its rule
// here.
const char* const viewSheet = R"css(
QFrame#trends-view { background: white; border-radius: 12px; }
QLabel#trends-title { font-size: 18px; font-weight: bold; color: #1A1A2E; }
QPushButton#trends-close { background: transparent; border: none; font-size: 18px; color: #555555;
    min-width: 28px; min-height: 28px; }
QPushButton[role="trends-tab"], QPushButton[role="trends-chip"] { border: none; border-radius: 6px;
    padding: 6px 8px; font-size: 13px; font-weight: 600; }
QLabel#trends-range-caption { color: #555555; font-size: 13px; }
QScrollArea#trends-body, QWidget#trends-body-column { background: white; border: none; }
QLabel#trends-loading-text { color: #757575; }
QLabel#trends-message { color: #C62828; font-size: 14px; }
QPushButton#trends-retry, QPushButton#trends-detail-ok { background: #1A73E8; color: white; border: none;
    border-radius: 6px; padding: 6px 18px; font-weight: 600; }
QLabel#trends-empty { color: #757575; }
QLabel[role="stat-label"] { color: #757575; font-size: 12px; }
QLabel[role="stat-value"] { font-size: 16px; font-weight: bold; }
QFrame#trends-detail-band { background: rgba(0, 0, 0, 90); border-radius: 8px; }
QFrame#trends-detail { background: white; border-radius: 10px; }
QLabel#trends-detail-label { color: #555555; font-size: 13px; }
QLabel#trends-detail-price { font-size: 26px; font-weight: bold; }
QLabel[role="chart-label"] { color: #757575; font-size: 11px; }
QLabel#trends-date-range, QLabel#trends-points { color: #757575; font-size: 12px; }
QLabel#trends-recent-title { font-size: 15px; font-weight: bold; color: #1A1A2E; }
QLabel[role="table-head"] { color: #757575; font-size: 12px; font-weight: bold; }
)css";

// Converts the std::string results of the formatting helpers to QString, reading them as UTF-8.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Builds a one-rule sheet such as "color: #2e7d32;" from the colour's #rrggbb name.
QString colourSheet(QColor colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

// build runs after every state change, so this skips setText when the label already holds the same
// text.
void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// Compares against a copy kept by the caller instead of reading the widget's sheet back; each
// widget needs its own `current` string, and setting a sheet re-polishes the widget.
void setSheetIfChanged(QWidget* widget, QString& current, const QString& sheet)
{
    if (current != sheet) {
        current = sheet;
        widget->setStyleSheet(sheet);
    }
}

// A dimmed band: taps on it (not on the card it holds) call onTap.
class TapBand : public QFrame {
public:
    // onTap runs on the GUI thread for each completed left-button tap on the band itself.
    explicit TapBand(std::function<void()> onTap)
        : _onTap(std::move(onTap))
    {
    }

protected:
    // A tap counts only when the left button is released inside the band, so pressing and then
    // dragging out cancels it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
    }
    // Accepting the press makes Qt deliver the matching release to this widget; an ignored press
    // would pass to the parent and the release would never arrive here.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> _onTap;
};

} // namespace

// ---- Data ----------------------------------------------------------------------------

const std::array<TrendsMetal, 4>& trendsMetals()
{
    // Order sets the tab order; the name is what _metal holds, the key picks a metal's records in
    // computeTrendsStats, and the colour is an ARGB value.
    static const std::array<TrendsMetal, 4> metals {{{"Gold", "gold", 0xFFC9A227u},
                                                     {"Silver", "silver", 0xFF888888u},
                                                     {"Platinum", "platinum", 0xFF1565C0u},
                                                     {"Palladium", "palladium", 0xFF2E7D32u}}};
    return metals;
}

// Matches the displayed name exactly, case included.
const TrendsMetal& trendsMetal(std::string_view name)
{
    for (const TrendsMetal& metal : trendsMetals()) {
        if (name == metal.name)
            return metal;
    }
    // An unknown name falls back to the first metal, so build always has a metal to draw.
    return trendsMetals().front();
}

// ---- Chart ---------------------------------------------------------------------------

ChartPainter::ChartPainter(QWidget* parent)
    : QWidget(parent)
{
    // Fixed at chartHeight so it lines up with the label column LineChart builds at the same
    // height.
    setObjectName(QStringLiteral("trends-plot"));
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Not opaque: the parent's background shows through wherever the line is not drawn.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Copies the stats it needs, so the chart does not depend on the TrendsStats object living on.
void ChartPainter::setLine(const TrendsStats& stats, QColor colour)
{
    _prices = stats.prices;
    _low = stats.low;
    _span = stats.span;
    _colour = colour;
    // Points are computed here and again on every resize, so painting only draws stored points; a
    // call made before the first layout uses the current width and is redone once the real width
    // arrives.
    _line = chartLine(_prices, _low, _span, width());
    // Schedules a repaint even when the data are unchanged.
    update(); // the chart repaints at every redraw
}

void ChartPainter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The points depend on the width, so a resize must recompute them before the following paint.
    _line = chartLine(_prices, _low, _span, width());
}

void ChartPainter::paintChart(QPainter& painter, QSizeF) const
{
    // An empty line draws nothing.
    if (_line.points.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Separate segments with square caps: the stroker outlines a polyline (or round caps)
    // as one shape, about five times slower at this width, and looks no different here.
    painter.setPen(QPen(_colour, 1.5, Qt::SolidLine, Qt::SquareCap));
    // One point makes no segment; it can appear only as a dot.
    if (_line.points.size() > 1) {
        // Each point is joined to the one before it, so n points give n − 1 segments, e.g. 5
        // points give 4 lines drawn in one call.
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
        // The cached dot is rebuilt only when it is missing, the line colour changed, or the
        // screen's pixel ratio differs from the one it was made for.
        if (_dot.isNull() || _dotColour != _colour || _dot.devicePixelRatioF() != ratio) {
            // Sized in device pixels so the dot stays sharp, e.g. a ratio of 1.5 gives qCeil(9.0)
            // = 9 pixels, which is still 6 logical pixels.
            const int side = qCeil(6 * ratio);
            _dot = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            // With the ratio set, the image measures 6×6 logical pixels, matching the (3, 3)
            // centre and radius 2 used below.
            _dot.setDevicePixelRatio(ratio);
            _dot.fill(Qt::transparent);
            QPainter dotPainter(&_dot);
            dotPainter.setRenderHint(QPainter::Antialiasing);
            dotPainter.setPen(Qt::NoPen);
            dotPainter.setBrush(_colour);
            dotPainter.drawEllipse(QPointF(3, 3), 2.0, 2.0);
            _dotColour = _colour;
        }
        // Shifted by half the dot's 6-pixel side so each dot is centred on its point.
        for (const QPointF& point : _line.points)
            painter.drawImage(point - QPointF(3, 3), _dot);
    }
}

void ChartPainter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, size());
}

LineChart::LineChart(QWidget* parent)
    : QWidget(parent)
    , _high(new QLabel)
    , _middle(new QLabel)
    , _low(new QLabel)
    , _painter(new ChartPainter)
{
    setObjectName(QStringLiteral("trends-chart"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* labels = new QWidget;
    // Same height as the plot, so the top label faces the top of the plot and the bottom label its
    // bottom.
    labels->setFixedSize(chartLabelWidth, chartHeight);
    auto* column = new QVBoxLayout(labels);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(0);
    const std::pair<QLabel*, const char*> named[] = {{_high, "trends-chart-high"},
                                                     {_middle, "trends-chart-middle"},
                                                     {_low, "trends-chart-low"}};
    for (std::size_t i = 0; i < 3; ++i) {
        named[i].first->setObjectName(QString::fromLatin1(named[i].second));
        named[i].first->setProperty("role", "chart-label");
        column->addWidget(named[i].first);
        // Two equal stretches, one after each of the first two labels, keep the high label at the
        // top, the middle label centred and the low label at the bottom.
        if (i < 2)
            column->addStretch(1); // the space between the labels is shared equally
    }
    row->addWidget(labels);
    // The plot takes all the width the fixed label column leaves.
    row->addWidget(_painter, 1);
}

void LineChart::setData(const TrendsStats& stats, QColor colour)
{
    // Whole dollars only, e.g. a high of 2400 and a low of 2300 give "$2400", "$2350" and "$2300".
    const auto dollars = [](double amount) { return QStringLiteral("$") + q(fixedDecimals(amount, 0)); };
    setTextIfChanged(_high, dollars(stats.high));
    // The middle label is the midpoint of high and low, not a price from the data.
    setTextIfChanged(_middle, dollars((stats.high + stats.low) / 2));
    setTextIfChanged(_low, dollars(stats.low));
    _painter->setLine(stats, colour);
}

// ---- Summary box ---------------------------------------------------------------------

StatBox::StatBox(const QString& objectName, QWidget* parent)
    : QFrame(parent)
    , _label(new QLabel)
    , _value(new QLabel)
{
    // Child names derive from the box's name, e.g. "trends-high" gives "trends-high-label" and
    // "trends-high-value".
    setObjectName(objectName);
    _label->setObjectName(objectName + QStringLiteral("-label"));
    _label->setProperty("role", "stat-label");
    _value->setObjectName(objectName + QStringLiteral("-value"));
    _value->setProperty("role", "stat-value");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    column->addWidget(_label);
    column->addWidget(_value);
    setMinimumWidth(120);
}

void StatBox::set(const QString& label, const QString& value, std::optional<QColor> valueColour, bool tappable)
{
    setTextIfChanged(_label, label);
    setTextIfChanged(_value, value);
    // With no colour the sheet is empty, which clears any colour an earlier call set.
    const QString valueSheet = valueColour ? colourSheet(*valueColour) : QString();
    if (_value->styleSheet() != valueSheet)
        _value->setStyleSheet(valueSheet);
    _tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A tappable box has an outline.
    const QString sheet =
        QStringLiteral("QFrame#%1 { background: #F5F5F8; border-radius: 8px; border: %2; }")
            .arg(objectName(),
                 tappable ? QStringLiteral("1px solid #1A73E8") : QStringLiteral("1px solid transparent"));
    // The selector names this box's own object, so the rule does not reach its child labels; the
    // transparent 1px border gives untappable boxes the same size as outlined ones, so toggling
    // the outline never shifts the layout.
    setSheetIfChanged(this, _sheet, sheet);
}

QString StatBox::label() const
{
    return _label->text();
}

QString StatBox::value() const
{
    return _value->text();
}

void StatBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Emits tapped only while set() marked the box tappable and the left button is released inside
    // it; the event is still passed to QFrame.
    if (_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QFrame::mouseReleaseEvent(event);
}

// ---- View ----------------------------------------------------------------------------

TrendsModal::TrendsModal(std::shared_ptr<const OrlixApi> api, const Clock& clock, std::function<void()> onClose,
                         QWidget* parent)
    : QFrame(parent)
    , _api(std::move(api))
    , _clock(clock)
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("trends-view"));
    // Needed for the sheet's background and rounded corners to be painted on this frame.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(viewSheet));
    setMinimumSize(320, 300);
    setMaximumSize(600, 700); // the whole view is at most 700 high

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Price Trends"));
    title->setObjectName(QStringLiteral("trends-title"));
    header->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("trends-close"));
    close->setCursor(Qt::PointingHandCursor);
    // The view does not close itself; it only tells the owner, and does nothing if no callback was
    // given.
    connect(close, &QPushButton::clicked, this, [this] {
        if (_onClose)
            _onClose();
    });
    header->addWidget(close);
    column->addLayout(header);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(6);
    // _tabs[i] pairs with trendsMetals()[i]; build relies on that index match to colour the chosen
    // tab.
    for (std::size_t i = 0; i < trendsMetals().size(); ++i) {
        const TrendsMetal& metal = trendsMetals()[i];
        auto* tab = new QPushButton(QString::fromLatin1(metal.name));
        tab->setObjectName(QStringLiteral("trends-tab-") + QString::fromLatin1(metal.key));
        tab->setProperty("role", "trends-tab");
        tab->setCursor(Qt::PointingHandCursor);
        connect(tab, &QPushButton::clicked, this,
                [this, name = std::string(metal.name)] { setState([&] { _metal = name; }); });
        tabs->addWidget(tab, 1); // equal widths
        _tabs[i] = tab;
    }
    column->addLayout(tabs);

    auto* ranges = new QHBoxLayout;
    ranges->setSpacing(6);
    auto* rangeCaption = new QLabel(QStringLiteral("Range:"));
    rangeCaption->setObjectName(QStringLiteral("trends-range-caption"));
    ranges->addWidget(rangeCaption);
    // _chips[i] pairs with trendsRanges[i], which build compares against _days.
    for (std::size_t i = 0; i < trendsRanges.size(); ++i) {
        const int days = trendsRanges[i];
        auto* chip = new QPushButton(QString::number(days) + QStringLiteral("d"));
        chip->setObjectName(QStringLiteral("trends-range-") + QString::number(days));
        chip->setProperty("role", "trends-chip");
        chip->setCursor(Qt::PointingHandCursor);
        // Changing the range also rebuilds from the held records without fetching.
        connect(chip, &QPushButton::clicked, this, [this, days] { setState([&] { _days = days; }); });
        ranges->addWidget(chip);
        _chips[i] = chip;
    }
    ranges->addStretch(1);
    column->addLayout(ranges);

    // The body scrolls vertically only and its width follows the viewport.
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("trends-body"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("trends-body-column"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 4, 8, 4);
    bodyColumn->setSpacing(10);

    // The body holds four panels (loading, error, empty, content), and build keeps exactly one of
    // them visible.
    _loadingBox = new QWidget;
    _loadingBox->setObjectName(QStringLiteral("trends-loading"));
    auto* loadingColumn = new QVBoxLayout(_loadingBox);
    loadingColumn->setContentsMargins(0, 40, 0, 40);
    _progress = new QProgressBar;
    _progress->setObjectName(QStringLiteral("trends-progress"));
    // A 0–0 range makes an indeterminate busy bar.
    _progress->setRange(0, 0); // busy
    _progress->setTextVisible(false);
    _progress->setFixedSize(160, 6);
    loadingColumn->addWidget(_progress, 0, Qt::AlignHCenter);
    auto* loadingText = new QLabel(QStringLiteral("Loading trends…"));
    loadingText->setObjectName(QStringLiteral("trends-loading-text"));
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
    bodyColumn->addWidget(_loadingBox);

    _errorBox = new QWidget;
    _errorBox->setObjectName(QStringLiteral("trends-error"));
    auto* errorColumn = new QVBoxLayout(_errorBox);
    errorColumn->setContentsMargins(0, 30, 0, 30);
    errorColumn->setSpacing(12);
    _messageLabel = new QLabel;
    _messageLabel->setObjectName(QStringLiteral("trends-message"));
    _messageLabel->setWordWrap(true);
    _messageLabel->setAlignment(Qt::AlignCenter);
    // The failure text can be selected and copied.
    _messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorColumn->addWidget(_messageLabel);
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("trends-retry"));
    retry->setCursor(Qt::PointingHandCursor);
    // Retry starts a fresh fetch, which also clears the shown message.
    connect(retry, &QPushButton::clicked, this, [this] { fetchTrends(); });
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    bodyColumn->addWidget(_errorBox);

    _emptyLabel = new QLabel(QStringLiteral("No data available for this range."));
    _emptyLabel->setObjectName(QStringLiteral("trends-empty"));
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _emptyLabel->setContentsMargins(0, 40, 0, 40);
    bodyColumn->addWidget(_emptyLabel);

    _content = new QWidget;
    _content->setObjectName(QStringLiteral("trends-content"));
    auto* contentColumn = new QVBoxLayout(_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);

    auto* boxes = new QWidget;
    auto* flow = new FlowLayout(boxes, 8, 8);
    _currentBox = new StatBox(QStringLiteral("trends-current"));
    _highBox = new StatBox(QStringLiteral("trends-high"));
    _lowBox = new StatBox(QStringLiteral("trends-low"));
    _changeBox = new StatBox(QStringLiteral("trends-change"));
    for (StatBox* box : {_currentBox, _highBox, _lowBox, _changeBox})
        flow->addWidget(box);
    // Only the high and low boxes are connected; whether a tap does anything depends on set()
    // marking them tappable, which buildContent does only when the matching date exists.
    connect(_highBox, &StatBox::tapped, this, [this] { openDetail("High"); });
    connect(_lowBox, &StatBox::tapped, this, [this] { openDetail("Low"); });
    contentColumn->addWidget(boxes);

    // The band sits in the content column between the boxes and the chart, not over the whole
    // view; tapping its dimmed margin closes the detail.
    auto* band = new TapBand([this] { setState([&] { _detail.reset(); }); });
    _detailBand = band;
    _detailBand->setObjectName(QStringLiteral("trends-detail-band"));
    _detailBand->setAttribute(Qt::WA_StyledBackground);
    auto* bandLayout = new QVBoxLayout(_detailBand);
    bandLayout->setContentsMargins(24, 16, 24, 16);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("trends-detail"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Presses on the card do not travel up to the band, so the band never starts a tap from inside
    // the card.
    card->setAttribute(Qt::WA_NoMousePropagation); // taps on the card keep it open
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 14, 20, 14);
    cardColumn->setSpacing(6);
    _detailLabel = new QLabel;
    _detailLabel->setObjectName(QStringLiteral("trends-detail-label"));
    _detailPrice = new QLabel;
    _detailPrice->setObjectName(QStringLiteral("trends-detail-price"));
    _detailDate = new QLabel;
    _detailDate->setObjectName(QStringLiteral("trends-detail-date"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("trends-detail-ok"));
    ok->setCursor(Qt::PointingHandCursor);
    connect(ok, &QPushButton::clicked, this, [this] { setState([&] { _detail.reset(); }); });
    for (QWidget* widget : std::initializer_list<QWidget*> {_detailLabel, _detailPrice, _detailDate})
        cardColumn->addWidget(widget, 0, Qt::AlignHCenter);
    cardColumn->addWidget(ok, 0, Qt::AlignHCenter);
    bandLayout->addWidget(card, 0, Qt::AlignCenter);
    contentColumn->addWidget(_detailBand);

    _chart = new LineChart;
    contentColumn->addWidget(_chart);

    auto* dateRow = new QHBoxLayout;
    _dateRange = new QLabel;
    _dateRange->setObjectName(QStringLiteral("trends-date-range"));
    _points = new QLabel;
    _points->setObjectName(QStringLiteral("trends-points"));
    dateRow->addWidget(_dateRange, 1);
    dateRow->addWidget(_points);
    contentColumn->addLayout(dateRow);

    auto* recentTitle = new QLabel(QStringLiteral("Recent Prices"));
    recentTitle->setObjectName(QStringLiteral("trends-recent-title"));
    contentColumn->addWidget(recentTitle);
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(12);
    table->setVerticalSpacing(4);
    // Headings fill row 0, and the data rows start at row 1.
    const char* const heads[] = {"Date", "Price / ozt", "Change"};
    for (int c = 0; c < 3; ++c) {
        auto* head = new QLabel(QString::fromLatin1(heads[c]));
        head->setProperty("role", "table-head");
        table->addWidget(head, 0, c);
    }
    // Row labels are made once here and reused; buildContent only updates and hides them.
    for (int r = 0; r < static_cast<int>(_rows.size()); ++r) {
        const QString prefix = QStringLiteral("trends-row-%1-").arg(r);
        Row& row = _rows[static_cast<std::size_t>(r)];
        row.date = new QLabel;
        row.price = new QLabel;
        row.change = new QLabel;
        row.date->setObjectName(prefix + QStringLiteral("date"));
        row.price->setObjectName(prefix + QStringLiteral("price"));
        row.change->setObjectName(prefix + QStringLiteral("change"));
        table->addWidget(row.date, r + 1, 0);
        table->addWidget(row.price, r + 1, 1);
        table->addWidget(row.change, r + 1, 2);
    }
    table->setColumnStretch(0, 1);
    table->setColumnStretch(1, 1);
    table->setColumnStretch(2, 1);
    contentColumn->addLayout(table);
    bodyColumn->addWidget(_content);
    bodyColumn->addStretch(1);

    _scroll->setWidget(body);
    column->addWidget(_scroll, 1);

    // Draws the initial state before the first answer can arrive.
    build();
    fetchTrends(); // created shown
}

TrendsModal::~TrendsModal() = default;

// Every state change goes through here, so the widgets match the state as soon as this returns;
// the change runs before the rebuild.
void TrendsModal::setState(const std::function<void()>& change)
{
    change();
    build();
}

void TrendsModal::setViewVisible(bool visible)
{
    // Repeating the current visibility does nothing, so a second show does not fetch again.
    if (visible == _visible)
        return;
    _visible = visible;
    if (visible) {
        fetchTrends();
        return;
    }
    // Hiding drops the records, resets the range to 30 days and clears the message and loading
    // flag; the chosen metal stays.
    setState([&] {
        _records.clear();
        _days = 30;
        _message.reset();
        _loading = false;
        ++_fetchGeneration; // an answer to a fetch of the shown view is of no use now
    });
}

void TrendsModal::fetchTrends()
{
    // Clears the old records and message first, so the loading panel shows instead of stale
    // content.
    setState([&] {
        _loading = true;
        _message.reset();
        _records.clear();
    });
    // Only the latest fetch counts, e.g. pressing Retry twice makes generations 1 and 2, and an
    // answer tagged 1 arriving later is dropped.
    const int generation = ++_fetchGeneration;
    // This view is the request's context: closing the view abandons the request.
    _api->fetchTrends(this, [this, generation](const Outcome<TrendsReply>& outcome) {
        if (generation == _fetchGeneration)
            onTrends(outcome);
    });
}

void TrendsModal::onTrends(const Outcome<TrendsReply>& outcome)
{
    // Both stay empty unless a branch fills them, so a failure leaves no records and success
    // leaves no message.
    std::vector<Json> records;
    std::optional<std::string> message;
    if (const auto* failure = std::get_if<FeedError>(&outcome)) {
        message = failure->what();
    } else {
        const TrendsReply& reply = std::get<TrendsReply>(outcome);
        const auto status = reply.answer.find("status");
        // Counts as ok only when "status" exists, is a string and equals "ok"; a missing or
        // non-string status counts as a server error.
        const bool ok = status != reply.answer.end() && status->is_string() && status->get<std::string>() == "ok";
        // The HTTP status is checked before the body, so a non-200 reply fails as e.g. "HTTP 503"
        // even when its body says ok.
        if (reply.status != 200) {
            message = "HTTP " + std::to_string(reply.status);
        } else if (ok) {
            try {
                // A FeedError while reading the records becomes the shown message instead of
                // escaping the callback.
                records = readTrendRecords(reply.answer);
            } catch (const FeedError& error) {
                message = error.what();
            }
        } else {
            const auto text = reply.answer.find("message");
            // A missing or null "message" becomes "Server error"; any other value is shown through
            // jsonText.
            message = text == reply.answer.end() || text->is_null() ? std::string("Server error") : jsonText(*text);
        }
    }
    // One rebuild applies records, message and the end of loading together.
    setState([&] {
        _records = std::move(records);
        _message = std::move(message);
        _loading = false;
    });
}

void TrendsModal::openDetail(const char* which)
{
    // Only the exact text "High" picks the high; anything else picks the low.
    const bool high = std::string_view(which) == "High";
    const auto& date = high ? _stats.highDate : _stats.lowDate;
    // Without a recorded date there is nothing to show, and no state changes.
    if (!date)
        return;
    // The label joins the range and the side, e.g. 7 days and "High" give "7 d High".
    setState([&] { _detail = Detail {std::to_string(_days) + " d " + which, high ? _stats.high : _stats.low, *date}; });
}

void TrendsModal::build()
{
    // An unknown _metal falls back to the first metal here as well.
    const TrendsMetal& metal = trendsMetal(_metal);
    const QColor colour = QColor::fromRgba(metal.colour);
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        // trendsMetal returns a reference into the same static array, so comparing addresses finds
        // the chosen tab.
        const bool chosen = &trendsMetals()[i] == &metal;
        const QString sheet = chosen
            ? QStringLiteral("background: %1; color: white;").arg(QColor::fromRgba(trendsMetals()[i].colour).name())
            : QStringLiteral("background: #E0E0E0; color: #424242;");
        setSheetIfChanged(_tabs[i], _tabSheets[i], sheet);
    }
    for (std::size_t i = 0; i < _chips.size(); ++i) {
        const QString sheet = trendsRanges[i] == _days
            ? QStringLiteral("background: %1; color: white;").arg(chosenBlue.name())
            : QStringLiteral("background: #E0E0E0; color: #424242;");
        setSheetIfChanged(_chips[i], _chipSheets[i], sheet);
    }

    // Recomputed on every rebuild, even while loading or after a failure, from the held records,
    // the metal key, the range and the current time; openDetail reads the stored result.
    _stats = computeTrendsStats(_records, metal.key, _days, _clock.now());
    // Content needs a finished load, no message and at least one record in range.
    const bool showContent = !_loading && !_message && !_stats.inRange.empty();
    _loadingBox->setVisible(_loading);
    if (_loading) {
        // The busy bar takes the chosen metal's colour.
        _progress->setStyleSheet(QStringLiteral("QProgressBar { background: #EEEEEE; border: none; }"
                                                "QProgressBar::chunk { background: %1; }")
                                     .arg(colour.name()));
    }
    // Together with the loading, empty and content conditions, exactly one panel is visible.
    _errorBox->setVisible(!_loading && _message);
    // The old text stays in the hidden label when there is no message.
    if (_message)
        setTextIfChanged(_messageLabel, q(*_message));
    _emptyLabel->setVisible(!_loading && !_message && _stats.inRange.empty());
    _content->setVisible(showContent);
    if (showContent)
        buildContent(metal);
}

// Called only when inRange is non-empty, which the front() and back() calls below rely on.
void TrendsModal::buildContent(const TrendsMetal& metal)
{
    const QColor colour = QColor::fromRgba(metal.colour);
    const TrendsStats& s = _stats;
    const QString days = QString::number(_days);

    // The current price is shown in the metal's colour and is never tappable.
    _currentBox->set(QStringLiteral("Current"), q(fmtPrice(s.current)), colour, false);
    // Without any price the fallback low and high only scale the chart; the boxes show "—".
    _highBox->set(days + QStringLiteral(" d High ›"), q(fmtPrice(s.anyPrice ? std::optional(s.high) : std::nullopt)),
                  std::nullopt, s.highDate.has_value());
    // The low box is tappable only when a low date exists.
    _lowBox->set(days + QStringLiteral(" d Low ›"), q(fmtPrice(s.anyPrice ? std::optional(s.low) : std::nullopt)),
                 std::nullopt, s.lowDate.has_value());
    // Without a change value the box is hidden and keeps its earlier text.
    _changeBox->setVisible(s.change.has_value());
    if (s.change) {
        // Zero counts as a rise, so no change shows "+" in green.
        const bool up = *s.change >= 0;
        // Two lines, amount then percentage, e.g. a change of −3 with −1.2% gives the amount and
        // "(-1.20%)", the minus coming from the formatted number.
        QString text = (up ? QStringLiteral("+") : QString()) + q(fmtPrice(*s.change)) + QLatin1Char('\n');
        if (s.changePct)
            text += QStringLiteral("(") + (up ? QStringLiteral("+") : QString()) + q(fixedDecimals(*s.changePct, 2)) +
                QStringLiteral("%)");
        _changeBox->set(QStringLiteral("1d Change"), text, up ? green : red, false);
    }

    // The band is shown while a detail is open and hidden once it is reset.
    _detailBand->setVisible(_detail.has_value());
    if (_detail) {
        setTextIfChanged(_detailLabel, q(_detail->label));
        setTextIfChanged(_detailPrice, q(fmtPrice(_detail->price)));
        setTextIfChanged(_detailDate, QStringLiteral("Recorded: ") + q(fmtDate(_detail->date)));
    }

    _chart->setData(s, colour);
    // The span runs from the first to the last record in range.
    setTextIfChanged(_dateRange,
                     q(fmtDate(recordDate(*s.inRange.front()))) + QStringLiteral(" — ") +
                         q(fmtDate(recordDate(*s.inRange.back()))));
    setTextIfChanged(_points, QString::number(s.inRange.size()) + QStringLiteral(" data points"));

    // The last 10 records in range, newest first; each row's change is against the row below.
    const std::size_t n = s.inRange.size();
    // Fewer records than rows leave the extra rows hidden, e.g. 4 records fill 4 rows and hide the
    // rest.
    const std::size_t shown = std::min<std::size_t>(n, _rows.size());
    for (std::size_t r = 0; r < _rows.size(); ++r) {
        Row& row = _rows[r];
        const bool used = r < shown;
        row.date->setVisible(used);
        row.price->setVisible(used);
        row.change->setVisible(used);
        if (!used)
            continue;
        // Row 0 shows the newest record (index n − 1); prices is indexed alongside inRange.
        const std::size_t index = n - 1 - r;
        const std::optional<double> price = s.prices[index];
        // The oldest row shown has no row below it.
        const bool hasOlder = r + 1 < shown && s.prices[index - 1].has_value();
        // 0.0 is only a placeholder; it is used only when hasOlder is true.
        const double older = hasOlder ? *s.prices[index - 1] : 0.0;
        setTextIfChanged(row.date, q(fmtDate(recordDate(*s.inRange[index]))));
        setTextIfChanged(row.price, q(fmtPrice(price)));
        // The price column always uses the metal's colour.
        if (row.price->styleSheet() != colourSheet(colour))
            row.price->setStyleSheet(colourSheet(colour));
        QString change = QStringLiteral("—");
        QColor changeColour = grey;
        // A change appears only when both this price and the older one exist; otherwise the row
        // shows "—" in grey.
        if (price && hasOlder) {
            const double difference = *price - older;
            const bool up = difference >= 0;
            change = up ? QStringLiteral("+") : QString();
            // With an older price of 0 only the sign is shown; e.g. 100 then 102 gives "+2.00%" in
            // green, and 100 then 98 gives "-2.00%" in red.
            if (older != 0)
                change += q(fixedDecimals(difference / older * 100, 2)) + QStringLiteral("%");
            changeColour = up ? green : red;
        }
        setTextIfChanged(row.change, change);
        // Colour and text are both set on every rebuild, so a row reused for another record never
        // keeps the old colour.
        const QString sheet = colourSheet(changeColour);
        if (row.change->styleSheet() != sheet)
            row.change->setStyleSheet(sheet);
    }
}

} // namespace orlix
