#include "widgets/buttons.h"

#include "theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace orlix {

namespace {

QPushButton* button(QWidget* parent, const QString& label, const char* role, const QColor& colour)
{
    auto* made = new QPushButton(label, parent);
    made->setCursor(Qt::PointingHandCursor);
    made->setProperty("role", QString::fromLatin1(role));
    if (colour.isValid()) {
        const QString tone = theme::buttonTone(colour);
        Q_ASSERT_X(!tone.isEmpty(), "orlix::button", "a colour the theme has no tone for");
        made->setProperty("tone", tone);
    }
    return made;
}

// Sees every key before its widget does; takes Enter and Return only when they reach a
// focused button, so a line edit's own Enter (Calculate, Add, Save) stays as it is.
class EnterPressesButtons : public QObject {
public:
    explicit EnterPressesButtons(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("enter-presses-buttons"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false; // Ctrl+Enter and the like belong to whoever asks for them
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat()) // a held key presses once
            button->click();
        return true;
    }
};

} // namespace

void pressButtonsOnEnter(QApplication& app)
{
    if (app.findChild<QObject*>(QStringLiteral("enter-presses-buttons"), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new EnterPressesButtons(&app));
}

QPushButton* smallButton(QWidget* parent, const QString& label, const QColor& colour)
{
    return button(parent, label, colour.isValid() ? "small-coloured" : "small", colour);
}

QPushButton* dialogButton(QWidget* parent, const QString& label, const QColor& colour)
{
    return button(parent, label, "dialog", colour);
}

QPushButton* actionButton(QWidget* parent, const QString& label, const QColor& colour)
{
    return button(parent, label, "action", colour);
}

} // namespace orlix
