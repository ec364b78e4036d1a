/*
 * Serves interface texts from the constant table. A hash index from key to row is built once on
 * first use, and a language code picks the row's column. rawText returns that column; tr adds the
 * English and key fallbacks and then replaces placeholders. trq wraps tr for Qt strings.
 */
#include "i18n.h"

#include "i18n_table.h"

#include <unordered_map>

namespace orlix {

namespace {

struct Index {
    std::unordered_map<std::string_view, const TextRow*> byKey;
    Index()
    {
        byKey.reserve(textRowCount);
        for (std::size_t i = 0; i < textRowCount; ++i)
            byKey.emplace(textRows[i].key, &textRows[i]);
    }
};

const Index& index()
{
    // A function-local static is built on the first call, and that start-up is thread-safe since
    // C++11; later calls reuse the same index.
    static const Index instance;
    return instance;
}

const char* column(const TextRow& row, std::string_view language)
{
    if (language == "en")
        return row.en;
    if (language == "de")
        return row.de;
    if (language == "fr")
        return row.fr;
    if (language == "es")
        return row.es;
    // Any other code, including an upper-case one such as "EN", matches no column, so tr falls
    // back to English.
    return nullptr;
}

void replaceAll(std::string& text, const std::string& pattern, const std::string& value)
{
    if (pattern.empty())
        return;
    std::string::size_type at = 0;
    while ((at = text.find(pattern, at)) != std::string::npos) {
        text.replace(at, pattern.size(), value);
        // Skipping past the inserted value means a value that contains the pattern is not replaced
        // again. For example, "{n}" with value "{n}{n}" yields "{n}{n}" and the loop ends.
        at += value.size();
    }
}

} // namespace

const char* rawText(std::string_view language, std::string_view key)
{
    const auto& byKey = index().byKey;
    const auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : column(*found->second, language);
}

std::string tr(std::string_view language, std::string_view key, const TextArgs& args)
{
    const char* text = rawText(language, key);
    if (!text)
        text = rawText("en", key);
    std::string result = text ? std::string(text) : std::string(key);
    for (const auto& [name, value] : args)
        replaceAll(result, "{" + name + "}", value);
    return result;
}

QString trq(const QString& language, std::string_view key, const TextArgs& args)
{
    return QString::fromStdString(tr(language.toStdString(), key, args));
}

std::vector<std::string_view> textKeys()
{
    std::vector<std::string_view> keys;
    keys.reserve(textRowCount);
    for (std::size_t i = 0; i < textRowCount; ++i)
        keys.emplace_back(textRows[i].key);
    return keys;
}

} // namespace orlix
