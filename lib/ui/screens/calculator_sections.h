#pragma once
// The widgets of the melt-value and combination sections, built once. The item inputs are
// one card that both sections share; the rest is brought in line with the state on redraw.

#include "screens/calculator_screen.h"
#include "widgets/combo_lines_model.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;
class QVBoxLayout;

namespace orlix {

class ItemInputsCard;
class SectionWidget;

struct CalculatorScreen::MeltSection {
    SectionWidget* card = nullptr;
    QPushButton* mathButton = nullptr;
    ItemInputsCard* inputs = nullptr;
    QLabel* weightedNote = nullptr;
    QPushButton* calculate = nullptr;
    QPushButton* query = nullptr;
    QLabel* auction = nullptr;
    QLabel* melt = nullptr;
};

struct CalculatorScreen::ComboSection {
    SectionWidget* card = nullptr;
    QPushButton* invoice = nullptr;
    QPushButton* pawnTicket = nullptr;
    ItemInputsCard* inputs = nullptr;
    QPushButton* add = nullptr;
    QTableView* lines = nullptr; // only the rows in sight are laid out and drawn
    ComboLinesModel* linesModel = nullptr;
    QLabel* empty = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* clearAll = nullptr;
    QLabel* total = nullptr;
};

} // namespace orlix
