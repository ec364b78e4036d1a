// The view of a hand-valued "Other" item of the combination: its name, purity and value.
#include "screens/calculator_screen.h"

#include "i18n.h"
#include "qt_text.h"
#include "widgets/overlay_layer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orlix {

QWidget* CalculatorScreen::buildOtherModal()
{
    const auto fill = [this](QFrame* card, QVBoxLayout* column) {
        column->addWidget(modalLabel(card, uiText("metalName")));
        _otherNameCtrl->setObjectName(QStringLiteral("other-name"));
        column->addWidget(modalInput(_otherNameCtrl, uiText("otherMetalPlaceholder")));
        column->addWidget(modalLabel(card, uiText("purity")));
        _otherPurityCtrl->setObjectName(QStringLiteral("other-purity"));
        column->addWidget(modalInput(_otherPurityCtrl, uiText("otherPurityPlaceholder")));
        column->addWidget(modalLabel(card, uiText("value") + QLatin1Char(' ') + qtText(currencySymbol())));
        _otherValueCtrl->setObjectName(QStringLiteral("other-value"));
        column->addWidget(modalInput(_otherValueCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
    };
    TapOutsideLayer* layer = buildFormView(
        {View::Other, "other", "addOtherTitle", 4, fill, "add", [this] { _controller->addOtherItem(); }, "cancel"});
    for (QLineEdit* field : {_otherNameCtrl, _otherPurityCtrl, _otherValueCtrl}) {
        layer->lend(field);
        connect(field, &QLineEdit::returnPressed, layer, [this] { _controller->addOtherItem(); });
    }
    _otherNameCtrl->setFocus();
    return layer;
}

} // namespace orlix
