#include "widgets/buttons.h"

#include "theme.h"

#include <QPushButton>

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

} // namespace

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
