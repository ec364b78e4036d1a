/*
 * Adds a scale-read button beside a weight field once it is first needed, and keeps its text,
 * visibility and enabled state in step with the controller. The sync lambda holds the button in a
 * shared QPointer and runs at once and again on settingsChanged and scaleWaitingChanged. It builds
 * the button only once the controller reports a configured scale. makeButton then puts the field
 * and the button together in a row at the field's place in column.
 */
#include "widgets/scale_button.h"

#include "widgets/buttons.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace orlix {

namespace {

QPushButton* makeButton(CalculatorController& controller, CalculatorField field, const QString& name, QLineEdit* edit,
                        QBoxLayout* column)
{
    // The field and the button share a row in the field's place.
    const int index = column->indexOf(edit);
    // The field is taken out and put back inside the new row at its old index, so the column keeps
    // its order.
    column->removeWidget(edit);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(edit, 1);
    QPushButton* button = smallButton(edit->parentWidget(), QStringLiteral("⚖"));
    button->setObjectName(name);
    row->addWidget(button);
    column->insertLayout(index, row);
    // A click asks the controller to read the scale into field.
    QObject::connect(button, &QPushButton::clicked, &controller, [&controller, field] { controller.readScale(field); });
    return button;
}

} // namespace

void attachScaleButton(CalculatorController& controller, CalculatorField field, const QString& name, QLineEdit* edit,
                       QBoxLayout* column)
{
    // Shared so that every copy of sync sees the same button; if the button is deleted the pointer
    // turns null and the next sync builds a new one.
    auto button = std::make_shared<QPointer<QPushButton>>();
    const auto sync = [&controller, field, name, edit, column, button] {
        if (!*button) {
            if (!controller.scaleConfigured())
                return;
            *button = makeButton(controller, field, name, edit, column);
        }
        QPushButton* read = *button;
        const QString words = controller.uiText("scaleRead");
        read->setAccessibleName(words);
        read->setToolTip(words + QStringLiteral(" (F2)"));
        read->setVisible(controller.scaleConfigured());
        // Disabled while the controller reports it is waiting for the scale.
        read->setEnabled(!controller.scaleWaiting());
    };
    sync();
    // edit is the context object, so these updates stop when the field is destroyed.
    QObject::connect(&controller, &CalculatorController::settingsChanged, edit, sync);
    QObject::connect(&controller, &CalculatorController::scaleWaitingChanged, edit, sync);
}

} // namespace orlix
