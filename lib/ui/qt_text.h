#pragma once
// Texts of the core as the widgets take them.

#include "base/base_metal.h"
#include "base/qt_strings.h"

#include <QLabel>
#include <QString>

namespace orlix {

// Setting an unchanged text would still lay the label out again.
inline void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// A base metal's name as shown ("Gold"), and in lower case as its widgets' names end it
// ("spot-gold", "trends-tab-gold").
inline QString metalName(BaseMetal metal)
{
    const std::string_view name = baseMetalInfo(metal).name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
inline QString metalKey(BaseMetal metal)
{
    return metalName(metal).toLower();
}

} // namespace orlix
