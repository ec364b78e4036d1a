#pragma once
// The setup view's repeated rows: labels, fields, factor rows, chip rows and separators,
// each made in its final parent and styled by the theme through object names and roles.

#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace orlix {

// A bold dark label with a little space above it.
QLabel* setupLabel(QWidget* parent, const QString& text);
// A grey hint text.
QLabel* setupHint(QWidget* parent, const QString& text);
// A one-line field with hint shown while it is empty.
QLineEdit* setupInput(QWidget* parent, const QString& hint);
// A thin light grey line with 12 px of space above and below, added to column.
void addSeparator(QWidget* parent, QBoxLayout* column);

// A multi-line plain-text field at least minLines high that grows with its text up to
// maxLines (0: without limit) and then scrolls. Tab moves the focus on instead of typing.
class GrowingTextEdit : public QTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(int minLines, int maxLines, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    int _minLines;
    int _maxLines;
};

// A label on the left and, on the right, a field 80 wide with right-aligned text for a
// signed decimal number.
struct FactorRow {
    QWidget* row;
    QLabel* label;
    QLineEdit* field;
};
FactorRow setupFactorRow(QWidget* parent, const QString& label);

// A chip: a focusable button that Space, Enter and Return choose.
class ChipButton : public QPushButton {
    Q_OBJECT
public:
    ChipButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A wrapping row of chips, each with a label and a value. The chip whose value is the
// current one is drawn as chosen; a click hands its value to onSelect.
class ChipRow : public QWidget {
    Q_OBJECT
public:
    using Chip = std::pair<QString, std::string>; // label, value
    ChipRow(QWidget* parent, const QString& name, const std::vector<Chip>& chips,
            std::function<void(const std::string&)> onSelect);

    void setCurrent(const std::string& value);
    const std::string& current() const { return _current; }
    // The chip of value, or null.
    QPushButton* chip(const std::string& value) const;

private:
    std::vector<std::pair<QPushButton*, std::string>> _chips;
    std::string _current;
};

} // namespace orlix
