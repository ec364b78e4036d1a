// The view of a hand-valued "Other" item of the combination: its name, purity and value.
#include "screens/calculator_screen.h"

#include "i18n.h"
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

QWidget* CalculatorScreen::buildOtherModal()
{
    auto* layer = new TapOutsideLayer(this, nullptr, [this] { _controller->setViewOpen(View::Other, false); });
    layer->setObjectName(QStringLiteral("other-layer"));
    auto* card = new QFrame(layer);
    card->setObjectName(QStringLiteral("other-card"));
    card->setProperty("role", "modal-card");
    card->setFixedWidth(320);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(4);
    auto* title = new QLabel(uiText("addOtherTitle"), card);
    title->setObjectName(QStringLiteral("other-title"));
    column->addWidget(title);
    column->addWidget(modalLabel(card, uiText("metalName")));
    _otherNameCtrl->setObjectName(QStringLiteral("other-name"));
    column->addWidget(modalInput(_otherNameCtrl, uiText("otherMetalPlaceholder")));
    column->addWidget(modalLabel(card, uiText("purity")));
    _otherPurityCtrl->setObjectName(QStringLiteral("other-purity"));
    column->addWidget(modalInput(_otherPurityCtrl, uiText("otherPurityPlaceholder")));
    column->addWidget(modalLabel(card, uiText("value") + QLatin1Char(' ') + qtText(currencySymbol())));
    _otherValueCtrl->setObjectName(QStringLiteral("other-value"));
    column->addWidget(modalInput(_otherValueCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch(1);
    auto* add = dialogBtn(
        card, uiText("add"), [this] { _controller->addOtherItem(); }, theme::green);
    add->setObjectName(QStringLiteral("other-add"));
    auto* cancel = dialogBtn(
        card, uiText("cancel"), [this] { _controller->setViewOpen(View::Other, false); }, theme::grey);
    cancel->setObjectName(QStringLiteral("other-cancel"));
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layer->setView(card);
    for (QLineEdit* field : {_otherNameCtrl, _otherPurityCtrl, _otherValueCtrl}) {
        layer->lend(field);
        connect(field, &QLineEdit::returnPressed, layer, [this] { _controller->addOtherItem(); });
    }
    _otherNameCtrl->setFocus();
    return layer;
}

} // namespace orlix
