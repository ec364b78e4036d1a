// The melt-value section: inputs of one item, Calculate with its result and explanation,
// and the query of what share of spot an offer is.
#include "screens/calculator_screen.h"

#include "cards/item_inputs_card.h"
#include "i18n.h"
#include "modals/math_modal.h"
#include "qt_text.h"
#include "screens/calculator_sections.h"
#include "theme.h"
#include "widgets/overlay_layer.h"
#include "widgets/section_widget.h"

#include <QDateTime>
#include <QFrame>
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

} // namespace

void CalculatorScreen::buildMeltValueSection()
{
    _melt = std::make_unique<MeltSection>();
    MeltSection& m = *_melt;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m.inputs = new ItemInputsCard(*_controller, ItemSection::Melt, body);
    column->addWidget(m.inputs);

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
        title += QStringLiteral("  ") + qtText(s.activeTemplateLabel);
    m.card->setTitle(title);
    m.mathButton->setText(uiText("math"));
    m.weightedNote->setVisible(metalRule(s.mvMetal).kind == RuleKind::Weighted && s.mvWeightedNote.has_value());
    m.weightedNote->setText(qtText(s.mvWeightedNote.value_or(std::string())));
    m.calculate->setText(uiText("calculate"));
    m.query->setText(uiText("query"));
    m.auction->setText(uiText("auction") + QLatin1Char(' ') +
                       (s.mvAuctionText ? qtText(*s.mvAuctionText) : QStringLiteral("—")));
    m.melt->setText(uiText("melt") + QLatin1Char(' ') + (s.mvMeltText ? qtText(*s.mvMeltText) : QStringLiteral("—")));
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
    const QString typed = qtText(s.mvWeight);
    QString itemLine = uiText("querySetWeight");
    if (!typed.isEmpty()) {
        itemLine = typed + QLatin1Char(' ') + qtText(s.mvUnit) + QStringLiteral(" · ") + qtText(s.mvMetal);
        if (!s.mvPurity.empty())
            itemLine += QStringLiteral(" · ") + qtText(s.mvPurity);
    }
    auto* item = new QLabel(itemLine);
    item->setObjectName(QStringLiteral("query-item"));
    item->setStyleSheet(QStringLiteral("color: #757575; font-size: 13px;"));
    item->setWordWrap(true);
    column->addWidget(item);
    column->addWidget(modalLabel(uiText("valueOffered") + QLatin1Char(' ') + qtText(currencySymbol())));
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
        result->setText(qtText(shown.value_or(std::string())));
    };
    sync();
    connect(_controller, &CalculatorController::queryResultChanged, result, sync);
    // Every edit of the offer clears the result (the controller sees each edit).
    connect(_queryOfferCtrl, &QLineEdit::returnPressed, layer, [this] { _controller->calcQueryPercentage(); });
    _queryOfferCtrl->setFocus();
    return layer;
}

} // namespace orlix
