#include "widgets/scale_button.h"

#include "widgets/buttons.h"

#include <QPushButton>

namespace orlix {

QPushButton* scaleButton(CalculatorController& controller, CalculatorField field, const QString& name, QWidget* parent)
{
    QPushButton* button = smallButton(parent, QStringLiteral("⚖"));
    button->setObjectName(name);
    const auto sync = [&controller, button] {
        const QString words = controller.uiText("scaleRead");
        button->setAccessibleName(words);
        button->setToolTip(words + QStringLiteral(" (F2)"));
        button->setVisible(controller.scaleConfigured());
        button->setEnabled(!controller.scaleWaiting());
    };
    sync();
    QObject::connect(&controller, &CalculatorController::settingsChanged, button, sync);
    QObject::connect(&controller, &CalculatorController::scaleWaitingChanged, button, sync);
    QObject::connect(button, &QPushButton::clicked, &controller, [&controller, field] { controller.readScale(field); });
    return button;
}

} // namespace orlix
