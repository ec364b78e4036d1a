/*
 * Builds and refreshes the price trends panel. The constructor lays out, top to bottom, a header
 * with a close button, one tab per base metal, one range chip per entry of trendsRanges, and a
 * scrolling body holding a loading box, an error box with Retry, an empty-range label and the
 * content. The buttons only call the TrendsController. redraw, connected to the controller's
 * changed and run once at construction, marks the chosen tab and chip and shows the body part
 * matching the controller's shows value. The content is filled, through showContent, only while
 * that part is the one shown: stat boxes, detail band, chart, date row and recent table, all from
 * the controller's stats.
 */
#include "views/trends_view.h"

#include "base/conversions.h"
#include "qt_text.h"
#include "theme.h"
#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orlix {

namespace {

QPushButton* choiceButton(const QString& text, const QString& objectName, const char* role, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("role", role);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// ---- Parts ---------------------------------------------------------------------------

TrendsView::TrendsView(std::shared_ptr<const OrlixApi> api, const Clock& clock, std::function<void()> onClose,
                       QWidget* parent)
    : QFrame(parent)
    , _trends(std::move(api), clock)
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("trends-view"));
    setAttribute(Qt::WA_StyledBackground);
    setMinimumSize(320, 300);
    setMaximumSize(600, 700); // the whole view is at most 700 high

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    buildHeader(column);
    buildMetalTabs(column);
    buildRangeChips(column);
    buildBody(column);

    // Connected before the first redraw so every later change redraws. The direct call shows the
    // state the controller already holds.
    connect(&_trends, &TrendsController::changed, this, &TrendsView::redraw);
    redraw();
}

TrendsView::~TrendsView() = default;

void TrendsView::buildHeader(QBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    column->addLayout(header);
    auto* title = new QLabel(QStringLiteral("Price Trends"), this);
    title->setObjectName(QStringLiteral("trends-title"));
    header->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("trends-close"));
    close->setCursor(Qt::PointingHandCursor);
    // _onClose may be empty, and the button then does nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (_onClose)
            _onClose();
    });
    header->addWidget(close);
}

void TrendsView::buildMetalTabs(QBoxLayout* column)
{
    auto* tabs = new QHBoxLayout;
    column->addLayout(tabs);
    tabs->setSpacing(6);
    for (std::size_t i = 0; i < baseMetals.size(); ++i) {
        const BaseMetal metal = baseMetals[i];
        QPushButton* tab =
            choiceButton(metalName(metal), QStringLiteral("trends-tab-") + metalKey(metal), "trends-tab", this);
        tab->setProperty("tone", theme::metalTone(metal)); // its colour once chosen
        connect(tab, &QPushButton::clicked, this, [this, metal] { _trends.chooseMetal(metal); });
        tabs->addWidget(tab, 1); // equal widths
        // Stored in baseMetals order; showChoices relies on _tabs[i] belonging to baseMetals[i].
        _tabs[i] = tab;
    }
}

void TrendsView::buildRangeChips(QBoxLayout* column)
{
    auto* ranges = new QHBoxLayout;
    column->addLayout(ranges);
    ranges->setSpacing(6);
    auto* rangeCaption = new QLabel(QStringLiteral("Range:"), this);
    rangeCaption->setObjectName(QStringLiteral("trends-range-caption"));
    ranges->addWidget(rangeCaption);
    for (std::size_t i = 0; i < trendsRanges.size(); ++i) {
        const int days = trendsRanges[i];
        // For 30 days the chip reads "30d" and is named "trends-range-30"; _chips[i] pairs with
        // trendsRanges[i] for showChoices.
        QPushButton* chip = choiceButton(QString::number(days) + QStringLiteral("d"),
                                         QStringLiteral("trends-range-") + QString::number(days), "trends-chip", this);
        connect(chip, &QPushButton::clicked, this, [this, days] { _trends.chooseDays(days); });
        ranges->addWidget(chip);
        _chips[i] = chip;
    }
    ranges->addStretch(1);
}

void TrendsView::buildBody(QBoxLayout* column)
{
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("trends-body"));
    // The body follows the viewport's width and never scrolls sideways, so its parts must fit the
    // panel's width.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_scroll, 1);
    auto* body = new QWidget(_scroll);
    body->setObjectName(QStringLiteral("trends-body-column"));
    _scroll->setWidget(body);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 4, 8, 4);
    bodyColumn->setSpacing(10);
    buildLoadingBox(body, bodyColumn);
    buildErrorBox(body, bodyColumn);
    buildEmptyLabel(body, bodyColumn);
    buildContent(body, bodyColumn);
    // The trailing stretch keeps the shown part at the top when it is shorter than the viewport.
    bodyColumn->addStretch(1);
}

void TrendsView::buildLoadingBox(QWidget* body, QBoxLayout* bodyColumn)
{
    _loadingBox = new QWidget(body);
    _loadingBox->setObjectName(QStringLiteral("trends-loading"));
    bodyColumn->addWidget(_loadingBox);
    auto* loadingColumn = new QVBoxLayout(_loadingBox);
    loadingColumn->setContentsMargins(0, 40, 0, 40);
    _progress = new QProgressBar(_loadingBox);
    _progress->setObjectName(QStringLiteral("trends-progress"));
    _progress->setRange(0, 0); // busy
    _progress->setTextVisible(false);
    _progress->setFixedSize(160, 6);
    loadingColumn->addWidget(_progress, 0, Qt::AlignHCenter);
    auto* loadingText = new QLabel(QStringLiteral("Loading trends…"), _loadingBox);
    loadingText->setObjectName(QStringLiteral("trends-loading-text"));
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
}

void TrendsView::buildErrorBox(QWidget* body, QBoxLayout* bodyColumn)
{
    _errorBox = new QWidget(body);
    _errorBox->setObjectName(QStringLiteral("trends-error"));
    bodyColumn->addWidget(_errorBox);
    auto* errorColumn = new QVBoxLayout(_errorBox);
    errorColumn->setContentsMargins(0, 30, 0, 30);
    errorColumn->setSpacing(12);
    _messageLabel = new QLabel(_errorBox);
    _messageLabel->setObjectName(QStringLiteral("trends-message"));
    _messageLabel->setWordWrap(true);
    _messageLabel->setAlignment(Qt::AlignCenter);
    _messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorColumn->addWidget(_messageLabel);
    auto* retry = new QPushButton(QStringLiteral("Retry"), _errorBox);
    retry->setObjectName(QStringLiteral("trends-retry"));
    retry->setCursor(Qt::PointingHandCursor);
    // Retry asks the controller to fetch again; the state it then reports reaches the view through
    // changed.
    connect(retry, &QPushButton::clicked, &_trends, &TrendsController::fetch);
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
}

void TrendsView::buildEmptyLabel(QWidget* body, QBoxLayout* bodyColumn)
{
    _emptyLabel = new QLabel(QStringLiteral("No data available for this range."), body);
    _emptyLabel->setObjectName(QStringLiteral("trends-empty"));
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _emptyLabel->setContentsMargins(0, 40, 0, 40);
    bodyColumn->addWidget(_emptyLabel);
}

void TrendsView::buildContent(QWidget* body, QBoxLayout* bodyColumn)
{
    _content = new QWidget(body);
    _content->setObjectName(QStringLiteral("trends-content"));
    bodyColumn->addWidget(_content);
    auto* contentColumn = new QVBoxLayout(_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    buildStatBoxes(contentColumn);
    // OK or a tap on the band asks the controller to close the detail; the redraw that follows
    // hides the band once the state has no detail.
    _detailBand = new DetailBand([this] { _trends.closeDetail(); }, _content);
    contentColumn->addWidget(_detailBand);
    _chart = new LineChart(_content);
    contentColumn->addWidget(_chart);
    buildDateRow(contentColumn);
    auto* recentTitle = new QLabel(QStringLiteral("Recent Prices"), _content);
    recentTitle->setObjectName(QStringLiteral("trends-recent-title"));
    contentColumn->addWidget(recentTitle);
    _recent = new RecentTable(_content);
    contentColumn->addWidget(_recent);
}

void TrendsView::buildStatBoxes(QBoxLayout* contentColumn)
{
    auto* boxes = new QWidget(_content);
    contentColumn->addWidget(boxes);
    auto* flow = new FlowLayout(boxes, 8, 8);
    _currentBox = new StatBox(QStringLiteral("trends-current"), boxes);
    _highBox = new StatBox(QStringLiteral("trends-high"), boxes);
    _lowBox = new StatBox(QStringLiteral("trends-low"), boxes);
    _changeBox = new StatBox(QStringLiteral("trends-change"), boxes);
    for (StatBox* box : {_currentBox, _highBox, _lowBox, _changeBox})
        flow->addWidget(box);
    // Only a box that set made tappable emits tapped, and set makes High and Low tappable only
    // when their date is known.
    connect(_highBox, &StatBox::tapped, this, [this] { _trends.openDetail(TrendsExtreme::High); });
    connect(_lowBox, &StatBox::tapped, this, [this] { _trends.openDetail(TrendsExtreme::Low); });
}

void TrendsView::buildDateRow(QBoxLayout* contentColumn)
{
    auto* dateRow = new QHBoxLayout;
    contentColumn->addLayout(dateRow);
    _dateRange = new QLabel(_content);
    _dateRange->setObjectName(QStringLiteral("trends-date-range"));
    _points = new QLabel(_content);
    _points->setObjectName(QStringLiteral("trends-points"));
    dateRow->addWidget(_dateRange, 1);
    dateRow->addWidget(_points);
}

// ---- Showing the state ---------------------------------------------------------------

void TrendsView::redraw()
{
    const TrendsState& state = _trends.state();
    showChoices();
    const TrendsShows shows = _trends.shows();
    _loadingBox->setVisible(shows == TrendsShows::Loading);
    if (shows == TrendsShows::Loading)
        theme::setStyleProperty(_progress, "tone", theme::metalTone(state.metal()));
    _errorBox->setVisible(shows == TrendsShows::Failed);
    // The message is set whenever the state has one, even while the error box is hidden; with
    // none, the previous text stays.
    if (state.message())
        setTextIfChanged(_messageLabel, qtText(*state.message()));
    _emptyLabel->setVisible(shows == TrendsShows::Empty);
    _content->setVisible(shows == TrendsShows::Content);
    if (shows == TrendsShows::Content)
        showContent();
}

void TrendsView::showChoices()
{
    const TrendsState& state = _trends.state();
    for (std::size_t i = 0; i < _tabs.size(); ++i)
        theme::setStyleProperty(_tabs[i], "chosen", baseMetals[i] == state.metal());
    for (std::size_t i = 0; i < _chips.size(); ++i)
        theme::setStyleProperty(_chips[i], "chosen", trendsRanges[i] == state.days());
}

void TrendsView::showStatBoxes()
{
    const TrendsStats& s = _trends.stats();
    // With 30 days the boxes read "30 d High ›" and "30 d Low ›".
    const QString days = QString::number(_trends.state().days());
    _currentBox->set(QStringLiteral("Current"), qtText(fmtPrice(s.current)), theme::metalTone(_trends.state().metal()),
                     false);
    // Without any price the fallback low and high only scale the chart; the boxes show "—".
    _highBox->set(days + QStringLiteral(" d High ›"),
                  qtText(fmtPrice(s.anyPrice ? std::optional(s.high) : std::nullopt)), QString(),
                  s.highDate.has_value());
    _lowBox->set(days + QStringLiteral(" d Low ›"), qtText(fmtPrice(s.anyPrice ? std::optional(s.low) : std::nullopt)),
                 QString(), s.lowDate.has_value());
    // When hidden the box is not set, so it keeps its last texts until a change appears again.
    _changeBox->setVisible(s.change.has_value());
    if (s.change) {
        const bool up = *s.change >= 0;
        // Zero counts as up. A change of 1.5 with 0.52% gives "+", fmtPrice's text for 1.5, a line
        // break, then "(+0.52%)". A fall gets no added sign here.
        QString text = (up ? QStringLiteral("+") : QString()) + qtText(fmtPrice(*s.change)) + QLatin1Char('\n');
        if (s.changePct)
            text += QStringLiteral("(") + (up ? QStringLiteral("+") : QString()) +
                qtText(fixedDecimals(*s.changePct, 2)) + QStringLiteral("%)");
        _changeBox->set(QStringLiteral("1d Change"), text, up ? QStringLiteral("up") : QStringLiteral("down"), false);
    }
}

void TrendsView::showContent()
{
    const TrendsStats& s = _trends.stats();
    const TrendsState& state = _trends.state();
    showStatBoxes();
    _detailBand->setVisible(state.detail().has_value());
    if (const auto& detail = state.detail())
        _detailBand->setDetail(detail->label, detail->price, detail->date);
    _chart->setData(s, theme::metalColour(state.metal()));
    // Reads the first and last records of inRange for the dates, shown as "first — last"; this
    // runs only while shows() is Content.
    setTextIfChanged(_dateRange,
                     qtText(fmtDate(recordDate(*s.inRange.front()))) + QStringLiteral(" — ") +
                         qtText(fmtDate(recordDate(*s.inRange.back()))));
    // Counts every record in range, whether or not the chart draws a point for it.
    setTextIfChanged(_points, QString::number(s.inRange.size()) + QStringLiteral(" data points"));
    _recent->setRows(s, theme::metalTone(state.metal()));
}

} // namespace orlix
