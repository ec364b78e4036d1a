#pragma once
// The labels of the application. Their text is shown as written, never read as markup: a
// shop's name, a coin's title or a customer's entry that looks like HTML
// ("<b>Gold</b><img src=x>") shows those characters, and a label given rich text by mistake
// cannot load a picture or change its look.

#include <QLabel>

namespace orlix {

inline QLabel* plainLabel(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

inline QLabel* plainLabel(QWidget* parent = nullptr)
{
    return plainLabel(QString(), parent);
}

} // namespace orlix
