#pragma once
// The small button beside a weight field that reads the weight from the counter scale. It is
// made only once a scale is configured, so a shop without one has the card exactly as it was.

#include "controllers/calculator_controller.h"

class QBoxLayout;
class QLineEdit;

namespace orlix {

// Puts a button named name at the right of edit (an item of column) as soon as the settings
// name a scale, now or later; it reads a steady weight into field, and hides again while no
// scale is configured.
void attachScaleButton(CalculatorController& controller, CalculatorField field, const QString& name, QLineEdit* edit,
                       QBoxLayout* column);

} // namespace orlix
