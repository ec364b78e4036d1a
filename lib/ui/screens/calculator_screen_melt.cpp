// The melt-value section: inputs of one item, Calculate with its result and explanation,
// and the query of what share of spot an offer is.
#include "screens/calculator_screen.h"

#include "i18n.h"
#include "modals/math_modal.h"
#include "screens/calculator_sections.h"
#include "theme.h"
#include "widgets/coin_controls.h"
#include "widgets/overlay_layer.h"
#include "widgets/picker_widget.h"
#include "widgets/section_widget.h"
#include "widgets/weighted_rows.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlix {

namespace {

const QColor purple(0x7B, 0x1F, 0xA2);
const QColor green(0x2E, 0x7D, 0x32);

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList qList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const auto& text : texts)
        list << q(text);
    return list;
}

std::optional<std::string> picked(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

// Small coloured action button of the section.
QPushButton* calcButton(const QString& label, const QColor& colour)
{
    auto* button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-size: 13px; font-weight: 600;"
                       " border: none; border-radius: 4px; padding: 6px 14px; }"
                       " QPushButton:focus { border: 2px solid #0B3D91; }")
            .arg(colour.name()));
    return button;
}

QString watchDescription(const WatchStyle& style, const std::string& language)
{
    return q(style.description + " · " + fixedDecimals(style.goldShare * 100, 0) + "% " +
             tr(language, "watchGoldShare") + "\n" + tr(language, "watchTypical") + ": " + style.typical);
}

} // namespace

PickerWidget* CalculatorScreen::buildWatchStylePicker(std::function<void(const WatchStyle&)> onPicked)
{
    auto* picker = new PickerWidget;
    picker->setTwoLine(true);
    picker->setOnChanged([onPicked = std::move(onPicked)](const std::optional<QString>& text) {
        if (!text)
            return;
        for (const WatchStyle& style : watchStyles()) {
            if (q(style.menuLabel()) == *text) {
                onPicked(style);
                return;
            }
        }
    });
    return picker;
}

void buildItemInputs(ItemInputs& inputs, QGridLayout* grid, const QString& prefix, PickerWidget* watchStyle,
                     WeightedRows* weighted, CoinField* coin, CoinDrillDown* coinDates)
{
    inputs.metal = new PickerWidget;
    inputs.metal->setObjectName(prefix + QStringLiteral("-metal"));
    inputs.purity = new PickerWidget;
    inputs.purity->setObjectName(prefix + QStringLiteral("-purity"));
    inputs.watchStyle = watchStyle;
    inputs.watchStyle->setObjectName(prefix + QStringLiteral("-watch-style"));
    inputs.weighted = weighted;
    weighted->stylePicker()->setObjectName(prefix + QStringLiteral("-weighted-style"));
    weighted->setObjectName(prefix + QStringLiteral("-weighted-rows"));

    grid->addWidget(inputs.metal, 0, 0, Qt::AlignTop);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(inputs.purity);
    rightLayout->addWidget(inputs.watchStyle);
    rightLayout->addWidget(weighted->stylePicker());
    inputs.coin = coin;
    coin->setObjectName(prefix + QStringLiteral("-coin"));
    rightLayout->addWidget(coin);
    grid->addWidget(right, 0, 1, Qt::AlignTop);

    inputs.watchRow = new QWidget;
    auto* watchRow = new QHBoxLayout(inputs.watchRow);
    watchRow->setContentsMargins(0, 0, 0, 0);
    inputs.watchPurity = new PickerWidget;
    inputs.watchPurity->setObjectName(prefix + QStringLiteral("-watch-purity"));
    watchRow->addWidget(inputs.watchPurity, 1, Qt::AlignBottom);
    inputs.watchNote = new QLabel;
    inputs.watchNote->setObjectName(prefix + QStringLiteral("-watch-note"));
    inputs.watchNote->setProperty("role", "small");
    inputs.watchNote->setWordWrap(true);
    watchRow->addWidget(inputs.watchNote, 1, Qt::AlignBottom);
    grid->addWidget(inputs.watchRow, 1, 0, 1, 2);
    grid->addWidget(weighted, 2, 0, 1, 2);
    inputs.coinDates = coinDates;
    coinDates->setObjectName(prefix + QStringLiteral("-coin-dates"));
    coinDates->datePicker()->setObjectName(prefix + QStringLiteral("-coin-date"));
    coinDates->gradePicker()->setObjectName(prefix + QStringLiteral("-coin-grade"));
    grid->addWidget(coinDates, 3, 0, 1, 2);
}

void syncItemInputs(CalculatorScreen& screen, ItemInputs& inputs, const std::string& metal, const std::string& purity,
                    const std::string& unit, const WatchStyle& watchStyle, const WeightedSel& weighted,
                    const NumSel& coinSel)
{
    const CalculatorState& state = screen.state();
    const std::string& language = state.language;
    std::vector<std::string> choices = metalChoices();
    choices.emplace_back(otherChoice);
    inputs.metal->setDescription(q(tr(language, "metal")), qList(choices), q(metal));

    const RuleKind kind = metalRule(metal).kind;
    const bool watch = kind == RuleKind::Watch;
    const bool isWeighted = kind == RuleKind::Weighted;
    const bool coin = kind == RuleKind::Numismatic;
    inputs.purity->setVisible(!watch && !isWeighted && !coin);
    inputs.watchStyle->setVisible(watch);
    inputs.watchRow->setVisible(watch);
    inputs.weighted->stylePicker()->setVisible(isWeighted);
    inputs.weighted->setVisible(isWeighted);
    inputs.coin->setVisible(coin);
    inputs.coinDates->setVisible(coin);
    if (inputs.coinBook)
        inputs.coinBook->setVisible(coin);
    if (coin)
        screen.syncNumControls(coinSel, inputs.coin, inputs.coinDates, inputs.coinBook);

    // The purity picker falls back to the last label, the unit picker and the watch
    // purity row to the first; the state keeps its value until the user picks.
    const QStringList purities = qList(purityLabels(metal));
    const QString shownPurity = purities.contains(q(purity)) || purities.isEmpty() ? q(purity) : purities.last();
    inputs.purity->setDescription(q(tr(language, "purity")), purities, shownPurity);
    QStringList styles;
    for (const WatchStyle& style : watchStyles())
        styles << q(style.menuLabel());
    inputs.watchStyle->setDescription(q(tr(language, "watchStyle")), styles, q(watchStyle.menuLabel()));
    inputs.watchPurity->setDescription(q(tr(language, "purity")),
                                       qList(purityLabels(metalRuleOf(RuleKind::Watch).choice)), q(purity));
    inputs.watchNote->setText(watchDescription(watchStyle, language));
    if (isWeighted)
        inputs.weighted->sync(language, state.weightedSetup, purity);

    const char* caption = coin ? "numQty" : "weight";
    inputs.weightCaption->setText(isWeighted ? q(weightedWeightCaption(weighted, language)) : q(tr(language, caption)));
    inputs.unit->setDescription(q(tr(language, "unit")), qList(unitItemsForMetal(metal)), q(unit));
}

void CalculatorScreen::buildMeltValueSection()
{
    _melt = std::make_unique<MeltSection>();
    MeltSection& m = *_melt;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    constexpr ItemSection section = ItemSection::Melt;
    auto* weighted = new WeightedRows(_controller->weightedSel(section));
    weighted->onPurityPicked = [this](const std::string& purity) { _controller->notePurity(section, purity); };
    weighted->onEdited = [this] { _controller->clearWeightedNote(); };
    buildItemInputs(m.inputs, grid, QStringLiteral("mv"), buildWatchStylePicker([this](const WatchStyle& style) {
                        _controller->setWatchStyle(section, style);
                    }),
                    weighted, buildNumCoinField(section), buildNumDrillDown(section));
    m.inputs.metal->setOnChanged([this](const std::optional<QString>& choice) {
        if (choice)
            _controller->setMetal(section, choice->toStdString());
    });
    m.inputs.purity->setOnChanged([this](const std::optional<QString>& choice) {
        _controller->setPurity(section, picked(choice).value_or(std::string()));
    });
    m.inputs.watchPurity->setOnChanged([this](const std::optional<QString>& choice) {
        _controller->setPurity(section, picked(choice).value_or(std::string()));
    });
    column->addLayout(grid);

    auto* weightRow = new QGridLayout;
    weightRow->setHorizontalSpacing(8);
    m.inputs.weightCaption = new QLabel;
    m.inputs.weightCaption->setProperty("role", "caption");
    m.inputs.weightCaption->setBuddy(_mvWeightCtrl);
    weightRow->addWidget(m.inputs.weightCaption, 0, 0);
    _mvWeightCtrl->setObjectName(QStringLiteral("mv-weight"));
    _mvWeightCtrl->setPlaceholderText(QStringLiteral("0.00"));
    _mvWeightCtrl->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _mvWeightCtrl->show();
    // Enter in the weight field calculates, as the button does.
    connect(_mvWeightCtrl, &QLineEdit::returnPressed, _controller, &CalculatorController::calcMeltValue);
    weightRow->addWidget(_mvWeightCtrl, 1, 0);
    m.inputs.unit = new PickerWidget;
    m.inputs.unit->setObjectName(QStringLiteral("mv-unit"));
    m.inputs.unit->setOnChanged([this](const std::optional<QString>& choice) {
        _controller->setUnit(section, picked(choice).value_or(std::string("ozt")));
    });
    weightRow->addWidget(m.inputs.unit, 0, 1, 2, 1, Qt::AlignBottom);
    weightRow->setColumnStretch(0, 1);
    weightRow->setColumnStretch(1, 1);
    column->addLayout(weightRow);

    m.inputs.coinBook = buildNumBookLine();
    m.inputs.coinBook->setObjectName(QStringLiteral("mv-coin-book"));
    column->addWidget(m.inputs.coinBook);

    m.weightedNote = new QLabel;
    m.weightedNote->setObjectName(QStringLiteral("mv-weighted-note"));
    m.weightedNote->setProperty("role", "small");
    m.weightedNote->setWordWrap(true);
    column->addWidget(m.weightedNote);

    auto* actions = new QHBoxLayout;
    m.calculate = calcButton(QString(), theme::blue);
    m.calculate->setObjectName(QStringLiteral("mv-calculate"));
    connect(m.calculate, &QPushButton::clicked, _controller, &CalculatorController::calcMeltValue);
    actions->addWidget(m.calculate);
    m.query = calcButton(QString(), purple);
    m.query->setObjectName(QStringLiteral("mv-query"));
    connect(m.query, &QPushButton::clicked, _controller, &CalculatorController::openQuery);
    actions->addWidget(m.query);
    actions->addStretch(1);
    auto* results = new QVBoxLayout;
    m.auction = new QLabel;
    m.auction->setObjectName(QStringLiteral("mv-auction"));
    m.auction->setAlignment(Qt::AlignRight);
    m.melt = new QLabel;
    m.melt->setObjectName(QStringLiteral("mv-melt"));
    m.melt->setProperty("role", "result");
    m.melt->setAlignment(Qt::AlignRight);
    m.melt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    results->addWidget(m.auction);
    results->addWidget(m.melt);
    actions->addLayout(results);
    column->addLayout(actions);

    m.mathButton = smBtn(
        QString(), [this] { _controller->setViewOpen(View::Math, true); }, theme::gold.darker(130));
    m.mathButton->setObjectName(QStringLiteral("mv-math"));
    m.card = new SectionWidget(QString(), body, m.mathButton);
    m.card->setObjectName(QStringLiteral("melt-value-section"));
    meltValuePlace()->addWidget(m.card);

    setViewBuilder(View::Math, [](CalculatorScreen& screen) -> QWidget* {
        return screen.buildOverlay(new MathModal(true, screen.state().mathDetails, screen.state().language,
                                                 [&screen] { screen.controller().setViewOpen(View::Math, false); }));
    });
    setViewBuilder(View::Query, [](CalculatorScreen& screen) { return screen.buildQueryModal(); });
}

void CalculatorScreen::syncMeltValueSection()
{
    if (!_melt)
        return;
    MeltSection& m = *_melt;
    const CalculatorState& s = state();
    QString title = uiText("meltValue");
    if (!s.activeTemplateLabel.empty())
        title += QStringLiteral("  ") + q(s.activeTemplateLabel);
    m.card->setTitle(title);
    m.mathButton->setText(uiText("math"));
    syncItemInputs(*this, m.inputs, s.mvMetal, s.mvPurity, s.mvUnit, s.mvWatchStyle, s.mvWeighted, s.mvNum);
    m.weightedNote->setVisible(metalRule(s.mvMetal).kind == RuleKind::Weighted && s.mvWeightedNote.has_value());
    m.weightedNote->setText(q(s.mvWeightedNote.value_or(std::string())));
    m.calculate->setText(uiText("calculate"));
    m.query->setText(uiText("query"));
    m.auction->setText(uiText("auction") + QLatin1Char(' ') +
                       (s.mvAuctionText ? q(*s.mvAuctionText) : QStringLiteral("—")));
    m.melt->setText(uiText("melt") + QLatin1Char(' ') + (s.mvMeltText ? q(*s.mvMeltText) : QStringLiteral("—")));
}

// ---- Query -------------------------------------------------------------------------

QWidget* CalculatorScreen::buildQueryModal()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("query-card"));
    card->setProperty("role", "modal-card");
    card->setFixedWidth(320);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    auto* title = new QLabel(uiText("queryTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    column->addWidget(title);
    const CalculatorState& s = state();
    const QString typed = q(s.mvWeight);
    QString itemLine = uiText("querySetWeight");
    if (!typed.isEmpty()) {
        itemLine = typed + QLatin1Char(' ') + q(s.mvUnit) + QStringLiteral(" · ") + q(s.mvMetal);
        if (!s.mvPurity.empty())
            itemLine += QStringLiteral(" · ") + q(s.mvPurity);
    }
    auto* item = new QLabel(itemLine);
    item->setObjectName(QStringLiteral("query-item"));
    item->setStyleSheet(QStringLiteral("color: #757575; font-size: 13px;"));
    item->setWordWrap(true);
    column->addWidget(item);
    column->addWidget(modalLabel(uiText("valueOffered") + QLatin1Char(' ') + q(currencySymbol())));
    _queryOfferCtrl->setObjectName(QStringLiteral("query-offer"));
    column->addWidget(modalInput(_queryOfferCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
    QLineEdit* offer = _queryOfferCtrl;
    auto* result = new QLabel;
    result->setObjectName(QStringLiteral("query-result"));
    result->setStyleSheet(QStringLiteral("color: #7B1FA2; font-size: 18px; font-weight: bold;"));
    column->addWidget(result);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* calculate = dialogBtn(
        uiText("calculate"), [this] { _controller->calcQueryPercentage(); }, green);
    calculate->setObjectName(QStringLiteral("query-calculate"));
    buttons->addWidget(calculate);
    auto* close = dialogBtn(
        uiText("close"), [this] { _controller->setViewOpen(View::Query, false); }, theme::grey);
    close->setObjectName(QStringLiteral("query-close"));
    buttons->addWidget(close);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* layer = new TapOutsideLayer(this, card, [this] { _controller->setViewOpen(View::Query, false); });
    layer->setObjectName(QStringLiteral("query-layer"));
    layer->lend(offer);
    auto sync = [this, result] {
        const std::optional<std::string>& shown = state().queryResult;
        result->setVisible(shown.has_value());
        result->setText(q(shown.value_or(std::string())));
    };
    sync();
    connect(this, &CalculatorScreen::redrawn, result, sync);
    // Every edit of the offer clears the result (the controller sees each edit).
    connect(_queryOfferCtrl, &QLineEdit::returnPressed, layer, [this] { _controller->calcQueryPercentage(); });
    _queryOfferCtrl->setFocus();
    return layer;
}

} // namespace orlix
