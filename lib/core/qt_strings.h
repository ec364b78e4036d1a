#pragma once
// Texts of the core (UTF-8 std::string) as Qt's classes take them.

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

} // namespace orlix
