// The views of the melt-value section: the math of the last calculation, and the query of
// what share of spot an offer is.
#include "screens/calculator_screen.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "views/math_view.h"
#include "widgets/plain_label.h"
#include "widgets/view_layer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orlix {

void CalculatorScreen::wireMeltViews()
{
    // The math view is built from the last calculation's details and the language in force when it
    // opens.
    _viewStack->setBuilder(View::Math, [this]() -> QWidget* {
        auto* layer = new ViewLayer(this, nullptr);
        layer->setView(new MathView(
            true, state().mathDetails, state().language, [this] { _controller->setViewOpen(View::Math, false); },
            layer));
        return layer;
    });
    _viewStack->setBuilder(View::Query, [this] { return buildQueryView(); });
}

QWidget* CalculatorScreen::buildQueryView()
{
    // fill sets this while buildFormView runs; sync below dereferences it, so it relies on fill
    // having been called by then.
    QLabel* result = nullptr;
    const auto fill = [this, &result](QFrame* card, QVBoxLayout* column) {
        const CalculatorState& s = state();
        const QString typed = qtText(s.mvWeight);
        QString itemLine = uiText("querySetWeight");
        // With weight "10", unit "g", metal "Gold" and purity "14K" the line reads "10 g · Gold ·
        // 14K". With no weight typed, the prompt text is shown instead.
        if (!typed.isEmpty()) {
            itemLine = typed + QLatin1Char(' ') + qtText(s.mvUnit) + QStringLiteral(" · ") + qtText(s.mvMetal);
            if (!s.mvPurity.empty())
                itemLine += QStringLiteral(" · ") + qtText(s.mvPurity);
        }
        auto* item = plainLabel(itemLine, card);
        item->setObjectName(QStringLiteral("query-item"));
        item->setWordWrap(true);
        column->addWidget(item);
        const QString offerCaption = uiText("valueOffered") + QLatin1Char(' ') + qtText(currencySymbol());
        column->addWidget(viewLabel(card, offerCaption));
        _queryOfferCtrl->setObjectName(QStringLiteral("query-offer"));
        _queryOfferCtrl->setAccessibleName(offerCaption); // lent by the screen: its label cannot name it
        column->addWidget(viewInput(_queryOfferCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
        result = plainLabel(card);
        result->setObjectName(QStringLiteral("query-result"));
        column->addWidget(result);
    };
    // The form's calculate button asks the controller for the offer's share of spot.
    TapOutsideLayer* layer = buildFormView({View::Query, "query", "queryTitle", 6, fill, "calculate",
                                            [this] { _controller->calcQueryPercentage(); }, "close"});

    layer->lend(_queryOfferCtrl);
    // The result label is visible only while the state holds a result; an empty optional hides it.
    auto sync = [this, result] {
        const std::optional<std::string>& shown = state().queryResult;
        result->setVisible(shown.has_value());
        result->setText(qtText(shown.value_or(std::string())));
    };
    sync();
    // Tied to the label, so this connection ends with the view.
    connect(_controller, &CalculatorController::queryResultChanged, result, sync);
    // Every edit of the offer clears the result (the controller sees each edit).
    connect(_queryOfferCtrl, &QLineEdit::returnPressed, layer, [this] { _controller->calcQueryPercentage(); });
    // The offer is the only input, so it takes the focus.
    _queryOfferCtrl->setFocus();
    return layer;
}

} // namespace orlix
