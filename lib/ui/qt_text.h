#pragma once
// Texts of the core as the widgets take them.

#include "qt_strings.h"

#include <QLabel>
#include <QString>

namespace orlix {

// Setting an unchanged text would still lay the label out again.
inline void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace orlix
