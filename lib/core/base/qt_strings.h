#pragma once
// Texts of the core (UTF-8 std::string) as Qt's classes take them.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace orlix {

inline QString qtText(const std::string& text)
{
    return QString::fromStdString(text);
}

// text without the blanks around it, Unicode blanks included, as a typed field is read.
inline std::string trimmedText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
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
