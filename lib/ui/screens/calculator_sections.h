#pragma once
// The widgets of the melt-value and combination sections, built once and brought in line
// with the state on every redraw.

#include "screens/calculator_screen.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableView;
class QVBoxLayout;

namespace orlix {

class ComboLinesModel;

class CoinBookLine;
class CoinDrillDown;
class CoinField;
class PickerWidget;
class SectionWidget;
class WeightedRows;

// The pickers and rows that depend on a section's metal choice.
struct ItemInputs {
    PickerWidget* metal = nullptr;
    PickerWidget* purity = nullptr;
    PickerWidget* watchStyle = nullptr;
    QWidget* watchRow = nullptr;
    PickerWidget* watchPurity = nullptr;
    QLabel* watchNote = nullptr;
    WeightedRows* weighted = nullptr;
    QLabel* weightCaption = nullptr;
    PickerWidget* unit = nullptr;
    // "Gold - Numismatic": the coin field in the purity picker's place, the date and grade
    // row under the first row, and the book line, which each section places itself.
    CoinField* coin = nullptr;
    CoinDrillDown* coinDates = nullptr;
    CoinBookLine* coinBook = nullptr;
};

// Builds a section's metal-dependent inputs into grid rows 0 to 3 (objectNames prefixed).
void buildItemInputs(ItemInputs& inputs, QGridLayout* grid, const QString& prefix, PickerWidget* watchStyle,
                     WeightedRows* weighted, CoinField* coin, CoinDrillDown* coinDates);
// Shows the inputs that belong to metal, with the state's values.
void syncItemInputs(CalculatorScreen& screen, ItemInputs& inputs, const std::string& metal, const std::string& purity,
                    const std::string& unit, const WatchStyle& watchStyle, const WeightedSel& weighted,
                    const NumSel& coin);

struct CalculatorScreen::MeltSection {
    SectionWidget* card = nullptr;
    QPushButton* mathButton = nullptr;
    ItemInputs inputs;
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
    ItemInputs inputs;
    QPushButton* add = nullptr;
    QTableView* lines = nullptr; // only the rows in sight are laid out and drawn
    ComboLinesModel* linesModel = nullptr;
    QLabel* empty = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* clearAll = nullptr;
    QLabel* total = nullptr;
};

} // namespace orlix
