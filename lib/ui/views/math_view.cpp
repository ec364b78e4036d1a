/*
 * Builds the "How We Got There" panel from a MathDetails record: a header with the title and a
 * close button, then either a centred empty-state text or a scrolled column holding the time, a
 * two-column grid of label and value rows, a divider, the formula, the result and an optional
 * auction line. The constructor records the header, the body and the scrolled content. sizeHint
 * uses those pointers to report a height for a fixed width of 400. showEvent fades the panel in
 * each time it is shown.
 */
#include "views/math_view.h"

#include "base/i18n.h"
#include "widgets/plain_label.h"

#include <algorithm>

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orlix {

namespace {

// A label styled by the theme through its object name or, for the rows, its role.
QLabel* label(QWidget* parent, const QString& text, const char* name, const char* role = nullptr)
{
    // Every text here is plain, selectable and wrapping, and the theme tells the labels apart by
    // object name or by the "role" property.
    auto* widget = plainLabel(text, parent);
    widget->setTextFormat(Qt::PlainText); // coin and metal names come from the catalogue or the customer
    widget->setWordWrap(true);
    widget->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    if (role)
        widget->setProperty("role", role);
    return widget;
}

} // namespace

MathView::MathView(bool open, const std::optional<MathDetails>& details, const std::string& language,
                   std::function<void()> onClose, QWidget* parent)
    : QFrame(parent)
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("math-view"));
    // The panel is built whole even when it starts hidden, so a later show needs nothing more than
    // setVisible.
    setVisible(open);
    setMaximumSize(400, 600);
    setMinimumWidth(360);
    auto q = [](const std::string& text) { return QString::fromStdString(text); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = _header = new QWidget(this);
    header->setObjectName(QStringLiteral("math-header"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 10, 10);
    headerRow->addWidget(label(header, q(orlix::tr(language, "mathTitle")), "math-title"), 1);
    auto* close = new QPushButton(QStringLiteral("✕"), header);
    close->setObjectName(QStringLiteral("math-close"));
    close->setAccessibleName(q(orlix::tr(language, "close"))); // the sign alone says nothing
    close->setCursor(Qt::PointingHandCursor);
    // onClose may be empty; the check keeps a click from calling an empty std::function, which
    // would throw.
    connect(close, &QPushButton::clicked, this, [this] {
        if (_onClose)
            _onClose();
    });
    headerRow->addWidget(close);
    column->addWidget(header);

    // Without details there is no scroll area and _content stays null, so sizeHint measures the
    // empty label instead.
    if (!details) {
        auto* empty = label(this, q(orlix::tr(language, "noCalcYet")), "math-empty");
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(24, 24, 24, 24);
        column->addWidget(empty);
        _body = empty;
        return;
    }

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("math-scroll"));
    scroll->setAccessibleName(q(orlix::tr(language, "mathTitle")));
    // Only this branch sets _content; it is placed in the viewport and then handed to the scroll
    // area with setWidget.
    auto* content = _content = new QWidget(scroll->viewport());
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(0);
    body->addWidget(label(content, q(details->time), "math-time"));
    body->addSpacing(12);
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(8);
    int index = 0;
    for (const auto& [rowLabel, rowValue] : details->rows) {
        auto* name = label(content, q(rowLabel), nullptr, "math-row-label");
        // Row names do not wrap, so the first column is as wide as the longest name, and column 1
        // (stretched below) takes the rest and wraps the values.
        name->setWordWrap(false);
        auto* value = label(content, q(rowValue), nullptr, "math-row-value");
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        rows->addWidget(name, index, 0, Qt::AlignTop | Qt::AlignLeft);
        rows->addWidget(value, index, 1);
        ++index;
    }
    rows->setColumnStretch(1, 1);
    body->addLayout(rows);
    body->addSpacing(13);
    auto* divider = new QFrame(content);
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("math-divider"));
    body->addWidget(divider);
    body->addSpacing(14);
    body->addWidget(label(content, q(details->formula), "math-formula"));
    body->addSpacing(10);
    body->addWidget(label(content, q(details->result), "math-result"));
    if (details->auctionMaxBid) {
        body->addSpacing(4);
        body->addWidget(
            label(content, q(orlix::tr(language, "auctionMaxBid") + " " + *details->auctionMaxBid), "math-auction"));
    }
    // The stretch keeps the explanation at the top when the scroll area is taller than its
    // content.
    body->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    _body = scroll;
}

QSize MathView::sizeHint() const
{
    constexpr int most = 600;
    constexpr int width = 400;
    // _header is set early in the constructor, and layout may ask for a size before that.
    if (!_header) // still being built
        return QFrame::sizeHint();
    // For example, a 40 px header and content that needs 700 px at 400 wide give min(40 + 700 + 2,
    // 600) = 600, and the rest scrolls.
    int height = _header->sizeHint().height();
    if (_content)
        height += _content->heightForWidth(width) + 2;
    else if (_body)
        height += std::max(_body->heightForWidth(width), _body->sizeHint().height());
    return {width, std::min(height, most)};
}

void MathView::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Fades in over 200 ms.
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Removing the effect when the fade ends deletes it, so later paints draw the panel directly.
    connect(fade, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace orlix
