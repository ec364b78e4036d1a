#pragma once
// The buttons the cards and views share. A button's colour is its "tone", a property the
// theme's application-wide sheet draws (theme::buttonTone names the theme's colours).

#include <QColor>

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

} // namespace orlix
