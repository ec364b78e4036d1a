#pragma once
// The combination section: the item-inputs card of the combination with its add button,
// the list of lines, the empty note, remove and clear all, the total, and in the title bar
// the buttons that create an invoice or a pawn ticket. The list follows the combination
// line by line: an added line is one new row, a removed line one removed row, and the
// other rows keep their texts.

#include "controllers/calculator_controller.h"
#include "widgets/combo_lines_model.h"
#include "widgets/section_widget.h"

class QLabel;
class QPushButton;
class QTableView;

namespace orlix {

class ItemInputsCard;

class CombinationCard : public SectionWidget {
    Q_OBJECT
public:
    CombinationCard(CalculatorController& controller, QWidget* parent);

    ItemInputsCard* inputs() const { return _inputs; }
    const ComboLinesModel& lines() const { return *_linesModel; }

    // Headings, every line and the footer, in the language and currency in force.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What follows the number of lines and their sum: the empty note, the list's height, the total.
    void syncFooter();
    void insertLine(int index);
    void removeLine(int index);
    ComboLinesModel::Line lineTexts(const ComboItem& item) const;

    CalculatorController& _controller;
    QPushButton* _invoice;
    QPushButton* _pawnTicket;
    ItemInputsCard* _inputs;
    QPushButton* _add;
    ComboLinesModel* _linesModel;
    QTableView* _lines; // only the rows in sight are laid out and drawn
    QLabel* _empty;
    QPushButton* _remove;
    QPushButton* _clearAll;
    QLabel* _totalNote; // that the prices are old; hidden otherwise
    QLabel* _total;
};

} // namespace orlix
