#pragma once
// The melt-value section: the item-inputs card of the melt section, then the result part
// (the weighted note, Calculate and Query, the auction and melt texts), and in the title
// bar the button that opens the math view. The result part follows the controller's melt
// result and the melt inputs.

#include "controllers/calculator_controller.h"
#include "widgets/section_widget.h"

class QLabel;
class QPushButton;

namespace orlix {

class ItemInputsCard;

class MeltValueCard : public SectionWidget {
    Q_OBJECT
public:
    MeltValueCard(CalculatorController& controller, QWidget* parent);

    ItemInputsCard* inputs() const { return _inputs; }

    // Brings the title, the note, the buttons and the result in line with the state.
    void sync();

private:
    CalculatorController& _controller;
    QPushButton* _math;
    ItemInputsCard* _inputs;
    QLabel* _weightedNote;
    QPushButton* _calculate;
    QPushButton* _query;
    QLabel* _auction;
    QLabel* _melt;
    QLabel* _resultNote; // why the result is marked (outdated, old prices); hidden otherwise
};

} // namespace orlix
