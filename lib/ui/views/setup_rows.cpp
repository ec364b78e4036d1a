/*
 * Factory helpers for the setup view's rows. Each widget gets a "role" property that the theme
 * styles by. GrowingTextEdit sets its own fixed height from the height of its wrapped text,
 * recomputing whenever the document's size or the widget's width changes. ChipRow keeps each chip
 * button paired with its value: clicks report the value to onSelect, and setCurrent only marks
 * which chip is drawn as chosen.
 */
#include "views/setup_rows.h"

#include "theme.h"
#include "widgets/flow_layout.h"
#include "widgets/plain_label.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace orlix {

namespace {

// A wrapping text drawn as the theme draws role, with room above and below it.
QLabel* wrappingLabel(QWidget* parent, const QString& text, const char* role, int above, int below)
{
    auto* label = plainLabel(text, parent);
    label->setProperty("role", role);
    label->setWordWrap(true);
    // The space above and below is drawn inside the label as contents margins, not added to the
    // layout.
    label->setContentsMargins(0, above, 0, below);
    return label;
}

} // namespace

QLabel* setupLabel(QWidget* parent, const QString& text)
{
    // Labels get 8 px above and 2 below, so each sits closer to the field that follows it than to
    // the one before.
    return wrappingLabel(parent, text, "setup-label", 8, 2);
}

QLabel* setupHint(QWidget* parent, const QString& text)
{
    return wrappingLabel(parent, text, "setup-hint", 0, 4);
}

QLineEdit* setupInput(QWidget* parent, const QString& hint)
{
    auto* edit = new QLineEdit(parent);
    edit->setProperty("role", "setup-input");
    edit->setPlaceholderText(hint);
    return edit;
}

void addSeparator(QWidget* parent, QBoxLayout* column)
{
    column->addSpacing(12);
    auto* line = new QFrame(parent);
    line->setProperty("role", "setup-separator");
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addSpacing(12);
}

// ---- Multi-line field ----------------------------------------------------------------

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QTextEdit(parent)
    , _minLines(minLines)
    , _maxLines(maxLines)
{
    setProperty("role", "setup-input");
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The vertical policy is Fixed so that the layout keeps the height that fit sets.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a limit the field always grows to fit its text, so it never needs a scroll bar.
    setVerticalScrollBarPolicy(_maxLines > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A change to the text's wrapped height refits the field at once; the call below sizes it
    // before any text arrives.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { fit(); });
    fit();
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    fit(); // a new width wraps the text anew
}

void GrowingTextEdit::fit()
{
    const int line = fontMetrics().lineSpacing();
    // The document margin is counted as chrome and taken off the text height, so only the lines
    // themselves are compared with the line limits.
    const int chrome = 2 * frameWidth() + contentsMargins().top() + contentsMargins().bottom() +
        static_cast<int>(2 * document()->documentMargin());
    const int text = static_cast<int>(document()->size().height() - 2 * document()->documentMargin());
    // For example, with 16 px lines, minLines 3, maxLines 6 and 130 px of text: max(130, 48) =
    // 130, then min(130, 96) = 96, and the extra text scrolls.
    int height = std::max(text, _minLines * line);
    if (_maxLines > 0)
        height = std::min(height, _maxLines * line);
    // setFixedHeight resizes the widget, which calls fit again from resizeEvent; that call finds
    // the height already right and stops.
    if (this->height() != height + chrome)
        setFixedHeight(height + chrome);
}

// ---- Factor row ----------------------------------------------------------------------

FactorRow setupFactorRow(QWidget* parent, const QString& label)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(8);
    auto* name = plainLabel(label, row);
    name->setProperty("role", "setup-factor-label");
    name->setWordWrap(true);
    layout->addWidget(name, 1);
    auto* field = new QLineEdit(row);
    field->setProperty("role", "setup-input");
    field->setFixedWidth(80);
    field->setAlignment(Qt::AlignRight);
    name->setBuddy(field); // a screen reader names the field after its label
    // This is only a hint to input methods; it does not limit what can be typed.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    layout->addWidget(field);
    return {row, name, field};
}

// ---- Chips ---------------------------------------------------------------------------

ChipButton::ChipButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setProperty("role", "setup-chip");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ChipButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter choose the chip at once, as a click would.
        click();
        return;
    }
    QPushButton::keyPressEvent(event); // Space clicks on release
}

ChipRow::ChipRow(QWidget* parent, const QString& name, const std::vector<Chip>& chips,
                 std::function<void(const std::string&)> onSelect)
    : QWidget(parent)
{
    setObjectName(name);
    auto* flow = new FlowLayout(this, 6, 6);
    flow->setContentsMargins(0, 2, 0, 2);
    for (const auto& [label, value] : chips) {
        auto* chip = new ChipButton(label, this);
        // Each chip's object name is the row's name, a dash and the chip's value, so it can be
        // styled or found by value.
        chip->setObjectName(name + QLatin1Char('-') + QString::fromStdString(value));
        flow->addWidget(chip);
        _chips.emplace_back(chip, value);
        // Each connection holds its own copy of onSelect and of the chip's value.
        connect(chip, &QPushButton::clicked, this, [onSelect, value] { onSelect(value); });
    }
}

void ChipRow::setCurrent(const std::string& value)
{
    // Nothing here calls onSelect; it only redraws which chip is chosen.
    _current = value;
    for (const auto& [chip, chipValue] : _chips)
        theme::setStyleProperty(chip, "chosen", chipValue == value);
}

QPushButton* ChipRow::chip(const std::string& value) const
{
    // A linear search; if two chips share a value, the first one is returned.
    for (const auto& [chip, chipValue] : _chips) {
        if (chipValue == value)
            return chip;
    }
    return nullptr;
}

} // namespace orlix
