// The view of a hand-valued "Other" item of the combination: its name, purity and value.
#include "screens/calculator_screen.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "widgets/view_layer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orlix {

QWidget* CalculatorScreen::buildOtherView()
{
    // Called by buildFormView to fill the card's column. The three fields are screen members, so
    // their text is whatever the screen holds.
    const auto fill = [this](QFrame* card, QVBoxLayout* column) {
        // The fields are the screen's, lent to the card: their labels name them by hand.
        column->addWidget(viewLabel(card, uiText("metalName")));
        _otherNameCtrl->setObjectName(QStringLiteral("other-name"));
        _otherNameCtrl->setAccessibleName(uiText("metalName"));
        column->addWidget(viewInput(_otherNameCtrl, uiText("otherMetalPlaceholder")));
        column->addWidget(viewLabel(card, uiText("purity")));
        _otherPurityCtrl->setObjectName(QStringLiteral("other-purity"));
        _otherPurityCtrl->setAccessibleName(uiText("purity"));
        column->addWidget(viewInput(_otherPurityCtrl, uiText("otherPurityPlaceholder")));
        // The same caption serves as label and accessible name, so a screen reader hears what is
        // shown, currency symbol included.
        const QString valueCaption = uiText("value") + QLatin1Char(' ') + qtText(currencySymbol());
        column->addWidget(viewLabel(card, valueCaption));
        _otherValueCtrl->setObjectName(QStringLiteral("other-value"));
        _otherValueCtrl->setAccessibleName(valueCaption);
        column->addWidget(viewInput(_otherValueCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
    };
    // Builds the form for View::Other, with "add" calling addOtherItem and "cancel" as the other
    // button.
    TapOutsideLayer* layer = buildFormView(
        {View::Other, "other", "addOtherTitle", 4, fill, "add", [this] { _controller->addOtherItem(); }, "cancel"});
    // Enter in any of the three fields adds the item, just like the add button.
    for (QLineEdit* field : {_otherNameCtrl, _otherPurityCtrl, _otherValueCtrl}) {
        layer->lend(field);
        connect(field, &QLineEdit::returnPressed, layer, [this] { _controller->addOtherItem(); });
    }
    // Typing starts at the name, the first field.
    _otherNameCtrl->setFocus();
    return layer;
}

} // namespace orlix
