#pragma once
// Texts of the core (UTF-8 std::string) as the widgets take them.

#include <QLabel>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace orlix {

inline QString qtText(const std::string& text)
{
    return QString::fromStdString(text);
}

inline QStringList qtTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts)
        list << qtText(text);
    return list;
}

// Setting an unchanged text would still lay the label out again.
inline void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace orlix
