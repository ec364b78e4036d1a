/*
 * Builds a card that lists one fixed-width label per base metal in a wrapping flow, a "last
 * updated" line with an optional age note, a refresh button, and a Trends button in the title bar.
 * The constructor connects the controller's refreshing, prices, settings and price-age signals to
 * sync, which rereads the controller's state and rewrites every text, tone and visibility. The
 * busy flag from refreshingChanged is kept in _refreshing so that sync can mark the refresh
 * button's label while an answer is awaited.
 */
#include "cards/spot_prices_card.h"

#include "qt_text.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/flow_layout.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlix {

namespace {

// One width for every price cell, so the cells line up in columns however the flow wraps them.
constexpr int spotCellWidth = 160;

} // namespace

SpotPricesCard::SpotPricesCard(CalculatorController& controller, QWidget* parent)
    : SectionWidget(parent)
    , _controller(controller)
{
    setObjectName(QStringLiteral("spot-prices-section"));
    QWidget* content = body();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* cells = new QWidget(content);
    auto* flow = new FlowLayout(cells, 0, 4);
    // Cells are pushed in the order of baseMetals, and sync pairs _cells[i] with baseMetals[i], so
    // the two must keep the same order and size.
    for (const BaseMetal metal : baseMetals) {
        auto* cell = plainLabel(cells);
        cell->setObjectName(QStringLiteral("spot-") + metalKey(metal));
        cell->setFixedWidth(spotCellWidth);
        flow->addWidget(cell);
        _cells.push_back(cell);
    }
    column->addWidget(cells);
    auto* updated = new QHBoxLayout;
    updated->setContentsMargins(0, 0, 0, 0);
    updated->setSpacing(8);
    column->addLayout(updated);
    _lastUpdated = plainLabel(content);
    _lastUpdated->setObjectName(QStringLiteral("spot-last-updated"));
    _lastUpdated->setProperty("role", "small");
    updated->addWidget(_lastUpdated);
    _age = plainLabel(content);
    _age->setObjectName(QStringLiteral("spot-price-age"));
    _age->setProperty("role", "small");
    // Stays hidden until sync finds age words to show.
    _age->hide();
    updated->addWidget(_age);
    updated->addStretch(1);
    _refresh = new QPushButton(content);
    _refresh->setObjectName(QStringLiteral("refresh-prices"));
    _refresh->setProperty("role", "primary");
    _refresh->setCursor(Qt::PointingHandCursor);
    // The button only asks the controller; the busy look arrives later through refreshingChanged.
    connect(_refresh, &QPushButton::clicked, &_controller, &CalculatorController::refreshPrices);
    column->addWidget(_refresh, 0, Qt::AlignLeft);

    _trends = smallButton(titleBar(), QStringLiteral("Trends"), theme::blue);
    _trends->setObjectName(QStringLiteral("trends-button"));
    _trends->setEnabled(false); // until the trends view is registered
    // Opening the trends view goes through the controller's view state rather than this card.
    connect(_trends, &QPushButton::clicked, this, [this] { _controller.setViewOpen(CalculatorView::Trends, true); });
    setTrailing(_trends);

    // Busy from the press until the last answer is applied (the later of two answers wins).
    connect(&_controller, &CalculatorController::refreshingChanged, this, [this](bool refreshing) {
        // Stored before sync runs so that the label sync builds already carries the busy mark.
        _refreshing = refreshing;
        theme::setStyleProperty(_refresh, "busy", refreshing);
        _refresh->setCursor(refreshing ? Qt::BusyCursor : Qt::PointingHandCursor);
        sync();
    });
    connect(&_controller, &CalculatorController::pricesChanged, this, &SpotPricesCard::sync);
    connect(&_controller, &CalculatorController::settingsChanged, this, &SpotPricesCard::sync);
    connect(&_controller, &CalculatorController::priceAgeChanged, this, &SpotPricesCard::sync);
    // Fills every text once at construction, before any controller signal has fired.
    sync();
}

void SpotPricesCard::setTrendsAvailable(bool available)
{
    _trends->setEnabled(available);
}

void SpotPricesCard::sync()
{
    const CalculatorState& s = _controller.state();
    setTitle(_controller.uiText("spotPrices"));
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        // A metal's own price is kept under the metal choice of its name.
        const BaseMetal metal = baseMetals[i];
        const auto found = s.spotPrices.find(baseMetalInfo(metal).name);
        // A metal with no entry, or a price of zero or below, is shown as a dash instead of a
        // money amount.
        const double price = found == s.spotPrices.end() ? 0.0 : found->second;
        const QString shown = price > 0 ? _controller.displayMoney(price) : QStringLiteral("—");
        setTextIfChanged(_cells[i], metalName(metal) + QStringLiteral(": ") + shown);
    }
    // Old prices: each price and the age in the stale colour, the age saying how old.
    const bool stale = _controller.pricesStale();
    // An empty tone takes the stale colour off again once the prices are fresh.
    const QString tone = stale ? QStringLiteral("stale") : QString();
    for (QLabel* cell : _cells)
        theme::setTone(cell, tone);
    // When stale, the stale words replace the age; empty words leave the label empty and hidden
    // rather than showing a lone "· ".
    const QString age = stale ? _controller.staleWords() : _controller.priceAgeWords();
    setTextIfChanged(_age, age.isEmpty() ? QString() : QStringLiteral("· ") + age);
    theme::setTone(_age, tone);
    _age->setVisible(!age.isEmpty());
    setTextIfChanged(_lastUpdated,
                     _controller.uiText("lastUpdated") + QLatin1Char(' ') +
                         (s.lastUpdated ? qtText(*s.lastUpdated) : QStringLiteral("—")));
    // A trailing " …" marks a refresh in progress; the text is set only when it differs.
    const QString refresh = _controller.uiText("refreshPrices") + (_refreshing ? QStringLiteral(" …") : QString());
    if (_refresh->text() != refresh)
        _refresh->setText(refresh);
}

} // namespace orlix
