// The views of the melt-value section: the math of the last calculation, and the query of
// what share of spot an offer is.
#include "screens/calculator_screen.h"

#include "i18n.h"
#include "modals/math_modal.h"
#include "qt_text.h"
#include "theme.h"
#include "widgets/overlay_layer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlix {

void CalculatorScreen::wireMeltViews()
{
    _overlays->setBuilder(View::Math, [this]() -> QWidget* {
        auto* layer = new OverlayLayer(this, nullptr);
        layer->setView(new MathModal(
            true, state().mathDetails, state().language, [this] { _controller->setViewOpen(View::Math, false); },
            layer));
        return layer;
    });
    _overlays->setBuilder(View::Query, [this] { return buildQueryModal(); });
}

QWidget* CalculatorScreen::buildQueryModal()
{
    auto* layer = new TapOutsideLayer(this, nullptr, [this] { _controller->setViewOpen(View::Query, false); });
    layer->setObjectName(QStringLiteral("query-layer"));
    auto* card = new QFrame(layer);
    card->setObjectName(QStringLiteral("query-card"));
    card->setProperty("role", "modal-card");
    card->setFixedWidth(320);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    auto* title = new QLabel(uiText("queryTitle"), card);
    title->setObjectName(QStringLiteral("query-title"));
    column->addWidget(title);
    const CalculatorState& s = state();
    const QString typed = qtText(s.mvWeight);
    QString itemLine = uiText("querySetWeight");
    if (!typed.isEmpty()) {
        itemLine = typed + QLatin1Char(' ') + qtText(s.mvUnit) + QStringLiteral(" · ") + qtText(s.mvMetal);
        if (!s.mvPurity.empty())
            itemLine += QStringLiteral(" · ") + qtText(s.mvPurity);
    }
    auto* item = new QLabel(itemLine, card);
    item->setObjectName(QStringLiteral("query-item"));
    item->setWordWrap(true);
    column->addWidget(item);
    column->addWidget(modalLabel(card, uiText("valueOffered") + QLatin1Char(' ') + qtText(currencySymbol())));
    _queryOfferCtrl->setObjectName(QStringLiteral("query-offer"));
    column->addWidget(modalInput(_queryOfferCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
    auto* result = new QLabel(card);
    result->setObjectName(QStringLiteral("query-result"));
    column->addWidget(result);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch(1);
    auto* calculate = dialogBtn(
        card, uiText("calculate"), [this] { _controller->calcQueryPercentage(); }, theme::green);
    calculate->setObjectName(QStringLiteral("query-calculate"));
    buttons->addWidget(calculate);
    auto* close = dialogBtn(
        card, uiText("close"), [this] { _controller->setViewOpen(View::Query, false); }, theme::grey);
    close->setObjectName(QStringLiteral("query-close"));
    buttons->addWidget(close);
    buttons->addStretch(1);
    layer->setView(card);

    layer->lend(_queryOfferCtrl);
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
