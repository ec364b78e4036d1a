#pragma once
// The buttons the cards and views share. A button's colour is its "tone", a property the
// theme's application-wide sheet draws (theme::buttonTone names the theme's colours).

#include <QColor>

class QApplication;
class QPushButton;
class QString;
class QWidget;

namespace orlix {

// A small button: grey without a colour, else white text on the colour.
QPushButton* smallButton(QWidget* parent, const QString& label, const QColor& colour = QColor());
// A dialog's or view's button: white text on the colour.
QPushButton* dialogButton(QWidget* parent, const QString& label, const QColor& colour);
// A card's coloured action (Calculate, Query).
QPushButton* actionButton(QWidget* parent, const QString& label, const QColor& colour);

// Enter and Return (the keypad's too) press the focused push or tool button anywhere in the
// application, as Space does: Qt does so by itself only inside a dialog, and a clerk at the
// counter expects the key to work on every screen. Installed once on the application, before
// the first window; a second call changes nothing.
void pressButtonsOnEnter(QApplication& app);

} // namespace orlix
