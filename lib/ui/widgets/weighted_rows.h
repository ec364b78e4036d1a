#pragma once
// The weighted-sterling rows of a calculator section: the style picker (which the section
// places where its purity picker would be), the purity / Sterling % / Pieces row, the
// filler-removed box, a two-line note and the disclaimer.

#include "models/weighted.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orlix {

class PickerWidget;

// The note under the rows: the style's description with its usual range or setup share,
// then its typical content.
std::string weightedNote(const WeightedStyle& style, bool shell, const std::string& language);
// The caption of the section's weight field: shell weight while the shell box is ticked.
std::string weightedWeightCaption(const WeightedSel& selection, const std::string& language);

class WeightedRows : public QWidget {
    Q_OBJECT
public:
    // The style picker is shown by the card, in its own column: it is made under
    // stylePickerParent, the widget the card places it in.
    WeightedRows(WeightedSel& selection, QWidget* parent, QWidget* stylePickerParent);

    PickerWidget* stylePicker() const { return _stylePicker; }
    // Brings the rows in line with the selection, the setup shares, the language and the
    // section's purity.
    void sync(const std::string& language, const WeightedSetup& setup, const std::string& purity);

    // A purity was picked; the section stores it.
    std::function<void(const std::string& purity)> onPurityPicked;
    // Any edit of the rows (style, share, pieces, shell box); the screen redraws.
    std::function<void()> onEdited;

private:
    void edited();

    WeightedSel& _selection;
    std::vector<WeightedStyle> _styles;
    PickerWidget* _stylePicker;
    PickerWidget* _purityPicker;
    QLabel* _pctCaption;
    QLineEdit* _pctField;
    QLabel* _piecesCaption;
    QLineEdit* _piecesField;
    QCheckBox* _shellBox;
    QLabel* _shellText;
    QLabel* _note;
    QLabel* _disclaimer;
};

} // namespace orlix
