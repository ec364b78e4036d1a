/*
 * A labelled drop-down made of a caption and a PickerCombo inside a framed box, reporting the
 * user's choices through an OnChanged callback. setDescription pushes the label, items and current
 * value in under _syncing, so changes made in code never reach the callback. Only activated, which
 * follows the user's choice, goes on to picked. PickerCombo can paint its closed state in a
 * smaller font on up to two lines, the second elided, and raises its height hint to fit them.
 */
#include "widgets/picker_widget.h"
#include "widgets/plain_label.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

namespace orlix {

// A combo box that can paint its closed state on two lines, for long style names.
class PickerCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // When set, paintEvent and sizeHint switch to the two-line look; setTwoLine flips it and asks
    // for new geometry.
    bool twoLine = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!twoLine) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QString text = option.currentText;
        // The text is cleared before the frame is drawn, so the style does not also paint it on
        // one line beneath the two-line text.
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // The text goes into the edit field's rect, 2 pixels in from its left, which keeps it
        // clear of the arrow.
        const QRect area = style()
                               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
                               .adjusted(2, 0, 0, 0);
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, elidedTwoLines(text, small, area.width()));
    }

    QSize sizeHint() const override
    {
        QSize size = QComboBox::sizeHint();
        // Tall enough for two lines of the box's own font plus 4 pixels, and never lower than the
        // normal hint.
        if (twoLine)
            size.setHeight(std::max(size.height(), 2 * QFontMetrics(font()).height() + 4));
        return size;
    }

private:
    static QString elidedTwoLines(const QString& text, const QFont& font, int width)
    {
        const QFontMetrics metrics(font);
        QTextLayout layout(text, font);
        layout.beginLayout();
        QStringList lines;
        // Lays out at most two lines of the given width: the first keeps its natural break, and
        // the second takes all the remaining text, elided at the right, so a name needing three
        // lines ends with an ellipsis on line two.
        for (int i = 0; i < 2; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (i == 1)
                lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            else
                lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines.join(QLatin1Char('\n'));
    }
};

PickerWidget::PickerWidget(QWidget* parent)
    : QWidget(parent)
    , _caption(plainLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // The role property lets the application's style sheet pick the caption's look.
    _caption->setProperty("role", "caption");
    column->addWidget(_caption);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("picker-box"));
    _combo = new PickerCombo(box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    boxLayout->addWidget(_combo);
    column->addWidget(box);
    // Rows drawn as list rows, so that the theme's highlight marks the current one (the menu
    // look draws no highlight under the application's style sheet).
    _combo->setItemDelegate(new QStyledItemDelegate(_combo));
    // The box asks for room for about 4 characters instead of its longest item, so long names do
    // not widen the column.
    _combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _combo->setMinimumContentsLength(4);
    _caption->setBuddy(_combo);
    // Focus given to the widget, by Tab or through the caption's buddy, goes to the combo.
    setFocusProxy(_combo);
    // activated fires for a choice made by the user and not for setCurrentIndex.
    connect(_combo, &QComboBox::activated, this, &PickerWidget::picked);
}

void PickerWidget::setDescription(const QString& label, const QStringList& items, const QString& value)
{
    // Every change below runs with _syncing set, so any signal reaching picked is dropped.
    _syncing = true;
    if (_caption->text() != label) {
        _caption->setText(label);
        _combo->setAccessibleName(label); // the caption is no sibling of the box, so Qt does not find it
    }
    if (items != _items) {
        _items = items;
        // The list is rebuilt only when the items differ, so the same items leave the combo
        // untouched.
        _combo->clear();
        _combo->addItems(items);
    }
    // A value missing from items falls back to index 0: with items A and B and value C the box
    // shows A; with no items the index is -1 and the box is blank.
    const int index = items.isEmpty() ? -1 : std::max<int>(0, static_cast<int>(items.indexOf(value)));
    if (_combo->currentIndex() != index)
        _combo->setCurrentIndex(index);
    _syncing = false;
}

void PickerWidget::setTwoLine(bool twoLine)
{
    _combo->twoLine = twoLine;
    _combo->updateGeometry();
    _combo->update();
}

QString PickerWidget::label() const
{
    return _caption->text();
}

QString PickerWidget::shownValue() const
{
    return _combo->currentIndex() < 0 ? QString() : _combo->currentText();
}

QComboBox* PickerWidget::comboBox() const
{
    return _combo;
}

void PickerWidget::picked(int index)
{
    if (_syncing || !_onChanged)
        return;
    // An index outside _items reports no choice as nullopt.
    if (index < 0 || index >= _items.size())
        _onChanged(std::nullopt);
    else
        _onChanged(_items.at(index));
}

} // namespace orlix
