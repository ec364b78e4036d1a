#pragma once
// The unit converter: a value, the units from and to, and the result. The card hands the
// typed value and the picked units to the controller and shows its result.

#include "controllers/calculator_controller.h"
#include "widgets/section_widget.h"

class QLabel;
class QLineEdit;

namespace orlix {

class PickerWidget;

class UnitConverterCard : public SectionWidget {
    Q_OBJECT
public:
    UnitConverterCard(CalculatorController& controller, QWidget* parent);

    // Brings the texts, units and result in line with the converter and the language.
    void sync();

private:
    CalculatorController& _controller;
    QLabel* _valueCaption;
    QLineEdit* _value;
    PickerWidget* _from;
    PickerWidget* _to;
    QLabel* _result;
};

} // namespace orlix
