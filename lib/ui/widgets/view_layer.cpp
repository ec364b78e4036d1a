/*
 * ViewLayer is a child widget that covers its host, follows the host's size through an event
 * filter, optionally paints a scrim, swallows mouse presses and hands Escape to onEscape.
 * TapOutsideLayer adds a callback for presses outside the centred view and gives lent widgets back
 * when it is destroyed. DialogLayer builds its own card, picks a horizontal or vertical button row
 * by measured width, and routes clicks, Enter and Escape through press. press closes the dialog
 * once, emits closed, schedules deletion and only then runs the button's action.
 */
#include "widgets/view_layer.h"

#include "theme.h"
#include "widgets/buttons.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orlix {

ViewLayer::ViewLayer(QWidget* host, QWidget* view, bool dimmed)
    : QWidget(host)
    , _view(view)
{
    // Kept as a dynamic property so paintEvent can read it and style sheets can match on it.
    setProperty("dimmed", dimmed);
    setGeometry(host->rect());
    // The layer starts at the host's current size; the filter keeps it there on every later
    // resize.
    host->installEventFilter(this);
    if (view)
        setView(view);
}

void ViewLayer::setView(QWidget* view)
{
    _view = view;
    auto* layout = new QVBoxLayout(this);
    // The 16-pixel margins keep the view off the host's edges, and AlignCenter keeps the view at
    // its own size instead of stretching it.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(view, 0, Qt::AlignCenter);
}

bool ViewLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Only the host's resize is acted on, and the event always goes on to the default handling, so
    // the filter never swallows host events.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ViewLayer::paintEvent(QPaintEvent*)
{
    // Dimmed over whatever lies below.
    if (property("dimmed").toBool())
        QPainter(this).fillRect(rect(), theme::scrim);
}

void ViewLayer::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken only when onEscape is set; otherwise the default handler ignores it and it
    // travels on to the parent.
    if (event->key() == Qt::Key_Escape && onEscape) {
        const auto close = onEscape; // closing may delete the layer
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ViewLayer::mousePressEvent(QMouseEvent* event)
{
    // Taps on the layer itself do nothing and do not reach the screen below.
    event->accept();
}

TapOutsideLayer::TapOutsideLayer(QWidget* host, QWidget* view, std::function<void()> onOutside)
    : ViewLayer(host, view)
    , _onOutside(std::move(onOutside))
{
}

TapOutsideLayer::~TapOutsideLayer()
{
    // Each lent field is hidden and put back under the widget recorded as its owner, so it is not
    // deleted along with the view.
    for (auto& [field, owner] : _lent) {
        field->hide();
        field->setParent(owner);
    }
}

void TapOutsideLayer::lend(QWidget* field)
{
    // Records the field with its parent at this moment as the owner the destructor returns it to.
    _lent.emplace_back(field, parentWidget());
}

void TapOutsideLayer::mousePressEvent(QMouseEvent* event)
{
    // Accepted first, so no press reaches the screen below; a press inside the view's rectangle
    // that reaches the layer does nothing.
    event->accept();
    if (view() && !view()->geometry().contains(event->position().toPoint()) && _onOutside)
        _onOutside();
}

DialogLayer::DialogLayer(QWidget* host, const QString& title, const QString& message, std::vector<DialogButton> buttons,
                         int defaultButton, int cancelButton)
    : ViewLayer(host, nullptr)
    , _buttons(std::move(buttons))
    , _cancelButton(cancelButton)
    , _returnFocus(QApplication::focusWidget())
{
    auto* card = new QFrame(this);
    setView(card);
    card->setObjectName(QStringLiteral("dialog-card"));
    card->setMinimumWidth(320);
    card->setMaximumWidth(480);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("dialog-title"));
    titleLabel->setWordWrap(true);
    if (title.isEmpty())
        titleLabel->hide(); // the message carries its own heading
    auto* messageLabel = new QLabel(message, card);
    messageLabel->setObjectName(QStringLiteral("dialog-message"));
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(titleLabel);
    column->addWidget(messageLabel);
    int buttonsWidth = 0;
    for (int i = 0; i < static_cast<int>(_buttons.size()); ++i) {
        const DialogButton& given = _buttons[static_cast<std::size_t>(i)];
        QPushButton* button = dialogButton(card, given.text, given.color);
        button->setObjectName(given.objectName);
        connect(button, &QPushButton::clicked, this, [this, i] { press(i); });
        // Polishing applies the style sheet's font and padding before sizeHint, so the widths
        // summed below are the styled ones.
        button->ensurePolished();
        buttonsWidth += button->sizeHint().width();
        _buttonWidgets.push_back(button);
    }
    // Buttons side by side at the right while their labels fit the card's width; else one
    // under the other at full width, so that no label is ever cut (long words in German).
    const int buttonSpacing = column->spacing(); // the row takes its column's spacing
    const QMargins margins = column->contentsMargins();
    // Example: a maximum width of 480 less margins of 24 and 24 leaves 432. Buttons of 180 and 200
    // plus one spacing of 12 give 392, which fits in a row; buttons of 220 and 230 give 462, so
    // they stack.
    const int room = card->maximumWidth() - margins.left() - margins.right();
    buttonsWidth += buttonSpacing * std::max(0, static_cast<int>(_buttonWidgets.size()) - 1);
    QBoxLayout* row = nullptr;
    if (buttonsWidth <= room) {
        row = new QHBoxLayout;
        // The stretch in front pushes the buttons to the right end of the row.
        row->addStretch(1);
    } else {
        row = new QVBoxLayout;
    }
    for (QPushButton* button : _buttonWidgets)
        row->addWidget(button);
    column->addLayout(row);
    show();
    // Raising puts the dialog above any sibling layers already on the host.
    raise();
    // An out-of-range default focuses the layer itself, so its keyPressEvent still receives
    // Escape.
    if (defaultButton >= 0 && defaultButton < static_cast<int>(_buttonWidgets.size()))
        _buttonWidgets[static_cast<std::size_t>(defaultButton)]->setFocus();
    else
        setFocus();
}

QString DialogLayer::title() const
{
    // The constructor always creates both labels with these object names, so the lookup finds
    // them.
    return findChild<QLabel*>(QStringLiteral("dialog-title"))->text();
}

QString DialogLayer::message() const
{
    return findChild<QLabel*>(QStringLiteral("dialog-message"))->text();
}

QPushButton* DialogLayer::button(int index) const
{
    return index >= 0 && index < static_cast<int>(_buttonWidgets.size())
        ? _buttonWidgets[static_cast<std::size_t>(index)]
        : nullptr;
}

void DialogLayer::press(int index)
{
    // _done makes a second press a no-op, for example a click followed by Escape before the
    // deferred deletion runs.
    if (_done || index < 0 || index >= static_cast<int>(_buttons.size()))
        return;
    _done = true;
    hide();
    // closed is emitted while the dialog still exists, so listeners restore state first. The
    // action runs last and can therefore open a new dialog.
    Q_EMIT closed();
    const auto action = _buttons[static_cast<std::size_t>(index)].action;
    deleteLater();
    if (action)
        action();
}

void DialogLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && _cancelButton >= 0) {
        press(_cancelButton);
        return;
    }
    // Enter presses whichever button has the focus; if the layer itself holds it, the key falls
    // through.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (std::size_t i = 0; i < _buttonWidgets.size(); ++i) {
            if (_buttonWidgets[i]->hasFocus()) {
                press(static_cast<int>(i));
                return;
            }
        }
    }
    QWidget::keyPressEvent(event); // a dialog without a cancel button stays on Escape
}

} // namespace orlix
