#pragma once
// The small button beside a weight field that reads the weight from the counter scale. It
// shows only while a scale is configured, so a shop without one sees the card unchanged.

#include "controllers/calculator_controller.h"

#include <QPushButton>

namespace orlix {

// A button named name that reads a steady weight into field through the controller.
QPushButton* scaleButton(CalculatorController& controller, CalculatorField field, const QString& name, QWidget* parent);

} // namespace orlix
