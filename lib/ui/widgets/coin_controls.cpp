/*
 * Builds the coin section's widgets: ElidedLabel keeps the full text and recuts a shown copy when
 * width or font changes, CoinField wraps one in a button that reports taps, CoinDrillDown maps a
 * shown position to each picker's combo index, and CoinBookLine pairs a one-line cut with a whole
 * value.
 */
#include "widgets/coin_controls.h"

#include "theme.h"
#include "widgets/picker_widget.h"
#include "widgets/plain_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

namespace orlix {

namespace {

// The text broken into at most maxLines lines of width, the last one cut with an ellipsis.
QString elided(const QString& text, const QFont& font, int width, int maxLines)
{
    // A label not yet laid out has no width to cut to, so the text passes unchanged.
    if (width <= 0)
        return text;
    const QFontMetrics metrics(font);
    if (maxLines <= 1)
        return metrics.elidedText(text, Qt::ElideRight, width);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    // Each pass lays out one line from where the last ended; the last allowed line takes all the
    // remaining text, elided to one line, so a three-line name with maxLines 2 shows line one,
    // then an ellipsised line two.
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (i == maxLines - 1)
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        else
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ElidedLabel::ElidedLabel(int maxLines, QWidget* parent)
    : QLabel(parent)
    , _maxLines(maxLines)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text)
{
    // An empty shown text means the label was never refreshed, so the same full text still goes
    // through refresh.
    if (text == _full && !QLabel::text().isEmpty())
        return;
    _full = text;
    setToolTip(text);
    refresh();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {1, fontMetrics().height()};
}

QSize ElidedLabel::sizeHint() const
{
    // Height follows the lines currently shown, so a two-line cut asks for twice the line spacing;
    // width asks for the first 40 characters of the full text.
    const int lines = std::max<int>(1, static_cast<int>(text().count(QLatin1Char('\n'))) + 1);
    return {fontMetrics().horizontalAdvance(_full.left(40)), lines * fontMetrics().lineSpacing()};
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The theme's font arrives when the label is polished, after its text may have been cut.
    if (event->type() == QEvent::FontChange)
        refresh();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        refresh();
}

void ElidedLabel::refresh()
{
    const int width = contentsRect().width();
    // A width of 1 or less means no real width yet; 10000 pixels shows the text uncut until one
    // arrives.
    const QString shown = elided(_full, font(), width > 1 ? width : 10000, _maxLines);
    if (shown != text()) {
        setText(shown);
        updateGeometry(); // the number of lines may have changed
    }
}

CoinField::CoinField(QWidget* parent)
    : QWidget(parent)
    , _caption(plainLabel(this))
    , _box(new QPushButton(this))
    , _text(new ElidedLabel(2, _box))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    _caption->setProperty("role", "caption");
    _caption->setBuddy(_box);
    column->addWidget(_caption);

    _box->setObjectName(QStringLiteral("coin-box"));
    _box->setCursor(Qt::PointingHandCursor);
    auto* inside = new QHBoxLayout(_box);
    inside->setContentsMargins(8, 4, 6, 4);
    inside->setSpacing(4);
    _text->setObjectName(QStringLiteral("coin-text"));
    // Clicks on the text and the arrow fall through to the button, so the whole box is one click
    // target.
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(_text, 1);
    auto* arrow = plainLabel(QStringLiteral("▾"), _box);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setObjectName(QStringLiteral("coin-arrow"));
    inside->addWidget(arrow, 0, Qt::AlignVCenter);
    // Room for a label on two lines, like the two-line watch-style picker.
    QFont text = font();
    text.setPixelSize(13);
    // With a 13-pixel font whose line spacing is, say, 16 pixels, the box is at least 42 pixels
    // high.
    _box->setMinimumHeight(2 * QFontMetrics(text).lineSpacing() + 10);
    column->addWidget(_box);
    connect(_box, &QPushButton::clicked, this, [this] {
        if (_onTap)
            _onTap();
    });
    // Giving the field focus gives it to the box, which Space and Enter then press.
    setFocusProxy(_box);
}

void CoinField::setDescription(const QString& caption, const QString& text, bool placeholder)
{
    if (_caption->text() != caption)
        _caption->setText(caption);
    _placeholder = placeholder;
    // The flag goes to the text as a style property, for the sheet to draw a hint differently from
    // a chosen coin.
    theme::setStyleProperty(_text, "placeholder", placeholder);
    _text->setFullText(text);
    _box->setToolTip(text);
}

CoinDrillDown::CoinDrillDown(QWidget* parent)
    : QWidget(parent)
    , _date(new PickerWidget(this))
    , _grade(new PickerWidget(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_date, 3, Qt::AlignBottom);
    row->addWidget(_grade, 2, Qt::AlignBottom);
}

namespace {

void describe(PickerWidget* picker, const QString& caption, const QStringList& items, int shown)
{
    // An out-of-range shown, such as -1 or items.size(), shows no item and sets the combo to index
    // -1, which leaves it blank.
    const bool inRange = shown >= 0 && shown < items.size();
    picker->setDescription(caption, items, inRange ? items.at(shown) : QString());
    // A picker shows its first item by default; here "nothing" is a state of its own.
    QComboBox* combo = picker->comboBox();
    const int index = inRange ? static_cast<int>(shown) : -1;
    // The index is set only when it differs, so an unchanged state does not reset the combo.
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

} // namespace

void CoinDrillDown::setDates(const QString& caption, const QStringList& items, int shown)
{
    describe(_date, caption, items, shown);
}

void CoinDrillDown::setGrades(const QString& caption, const QStringList& items, int shown)
{
    describe(_grade, caption, items, shown);
}

void CoinDrillDown::setOnDatePicked(OnPicked onPicked)
{
    _date->setOnChanged(std::move(onPicked));
}

void CoinDrillDown::setOnGradePicked(OnPicked onPicked)
{
    _grade->setOnChanged(std::move(onPicked));
}

CoinBookLine::CoinBookLine(QWidget* parent)
    : QWidget(parent)
    , _facts(new ElidedLabel(1, this))
    , _book(plainLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _facts->setObjectName(QStringLiteral("coin-book-facts"));
    _facts->setProperty("role", "small");
    row->addWidget(_facts, 1);
    _book->setObjectName(QStringLiteral("coin-book-value"));
    _book->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(_book, 0, Qt::AlignRight);
}

// The facts go through the elided label, which keeps the full text as its tooltip; the value is
// shown whole.
void CoinBookLine::setTexts(const QString& facts, const QString& book)
{
    _facts->setFullText(facts);
    if (_book->text() != book)
        _book->setText(book);
}

} // namespace orlix
