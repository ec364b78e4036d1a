#pragma once
// The invoice view's small widget makers, shared by its form, signature and photo pages.

#include <QString>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace orlix::invoice_parts {

QCheckBox* checkBox(QWidget* parent, const QString& text, const char* name);
QLabel* heading(QWidget* parent, const QString& text, const char* name);
QHBoxLayout* buttonRow(QBoxLayout* column);
QPushButton* textButton(QWidget* parent, const QString& text, const char* name);

} // namespace orlix::invoice_parts
