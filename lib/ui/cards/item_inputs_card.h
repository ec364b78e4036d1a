#pragma once
// The inputs of one item, as both the melt-value section and the combination show them:
// metal, purity, unit and weight, and the rows that only some metals need (watch style,
// weighted sterling, coin), built the first time a metal needs them. The card follows its
// section's inputs in the controller and hands every pick and edit to it.

#include "controllers/calculator_controller.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace orlix {

class CoinBookLine;
class CoinDrillDown;
class CoinField;
class PickerWidget;
class WeightedRows;

class ItemInputsCard : public QWidget {
    Q_OBJECT
public:
    // The inputs of section; objectNames start with "mv" or "cc".
    ItemInputsCard(CalculatorController& controller, ItemSection section, QWidget* parent);

    // The weight row: caption and field in column 0, the unit picker in column 1; the
    // combination puts its add button into column 2.
    QGridLayout* weightRow() const { return _weightRow; }
    QLineEdit* weightField() const { return _weight; }

    // Brings the inputs in line with the section's state.
    void sync();

private:
    void ensureWatchRows();
    void ensureWeightedRows();
    void ensureCoinRows();
    void syncCoin(const NumSel& sel);

    CalculatorController& _controller;
    const ItemSection _section;
    const QString _prefix;
    QGridLayout* _grid;
    QVBoxLayout* _right;
    QVBoxLayout* _bookPlace = nullptr; // the melt section's book line, under the weight row
    PickerWidget* _metal;
    PickerWidget* _purity;
    QGridLayout* _weightRow;
    QLabel* _weightCaption;
    QLineEdit* _weight;
    PickerWidget* _unit;
    // Built on first use.
    PickerWidget* _watchStyle = nullptr;
    QWidget* _watchRow = nullptr;
    PickerWidget* _watchPurity = nullptr;
    QLabel* _watchNote = nullptr;
    WeightedRows* _weighted = nullptr;
    CoinField* _coin = nullptr;
    CoinDrillDown* _coinDates = nullptr;
    CoinBookLine* _coinBook = nullptr;
};

} // namespace orlix
