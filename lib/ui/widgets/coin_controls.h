#pragma once
// The coin controls of a section valuing "Gold - Numismatic": the coin field (a box that
// opens the coin picker), the date and grade pickers (3 : 2), and the book line. They
// only show what they are given and report picks; the screen holds the selection.

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace orlix {

class PickerWidget;

// A label that shows its text on at most maxLines lines, cut with an ellipsis to the
// width it gets; the whole text is its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(int maxLines = 1, QWidget* parent = nullptr);
    void setFullText(const QString& text);
    QString fullText() const { return _full; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QString _full;
    int _maxLines;
};

// Caption "Coin" above a box with the coin's label and a drop-down arrow.
class CoinField : public QWidget {
    Q_OBJECT
public:
    explicit CoinField(QWidget* parent = nullptr);
    // text is the chosen coin, or a grey hint (placeholder) when none is chosen.
    void setDescription(const QString& caption, const QString& text, bool placeholder);
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }

    QString caption() const { return _caption->text(); }
    QString text() const { return _text->fullText(); }
    QString shownText() const { return _text->text(); } // as cut to the box
    bool isPlaceholder() const { return _placeholder; }
    QPushButton* box() const { return _box; }

private:
    QLabel* _caption;
    QPushButton* _box;
    ElidedLabel* _text;
    bool _placeholder = true;
    std::function<void()> _onTap;
};

// The date picker and the grade picker side by side, 3 : 2.
class CoinDrillDown : public QWidget {
    Q_OBJECT
public:
    using OnPicked = std::function<void(const std::optional<QString>& picked)>;
    explicit CoinDrillDown(QWidget* parent = nullptr);
    // shown: position in items of the shown item, -1 to show nothing.
    void setDates(const QString& caption, const QStringList& items, int shown);
    void setGrades(const QString& caption, const QStringList& items, int shown);
    void setOnDatePicked(OnPicked onPicked);
    void setOnGradePicked(OnPicked onPicked);

    PickerWidget* datePicker() const { return _date; }
    PickerWidget* gradePicker() const { return _grade; }

private:
    PickerWidget* _date;
    PickerWidget* _grade;
};

// Small grey facts at the left (cut to one line), the book value in bold at the right.
class CoinBookLine : public QWidget {
    Q_OBJECT
public:
    explicit CoinBookLine(QWidget* parent = nullptr);
    void setTexts(const QString& facts, const QString& book);
    QString facts() const { return _facts->fullText(); }
    QString book() const { return _book->text(); }

private:
    ElidedLabel* _facts;
    QLabel* _book;
};

} // namespace orlix
