/*
 * Reads every language's JSON text file once, on first use, into one table keyed by text key whose
 * rows hold a text pointer per language, and answers lookups from it. Texts reads the files in
 * languageTable order and keeps each key and text in a deque, so the string_views and c_str
 * pointers held by the hash map stay valid for the program's life. rawText gives one language's
 * text or null. tr adds the English fallback, the key fallback and placeholder replacement on top.
 */
#include "base/i18n.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <array>
#include <deque>
#include <iterator>
#include <unordered_map>

namespace orlix {

namespace {

// Column order of every text row. A language code that is not listed here gets no texts, and every
// lookup for it returns null.
constexpr Language languageTable[] = {
    {"en", "English"},
    {"es", "Español"},
    {"fr", "Français"},
    {"de", "Deutsch"},
};
constexpr std::size_t languageCount = std::size(languageTable);

// The maker's web address is a build setting: the files name it by this placeholder, and
// it is filled in once on reading.
constexpr std::string_view makerUrlPlaceholder = "{makerUrl}";

// The search resumes after each inserted value, so a value that contains the pattern is not
// replaced again. An empty pattern is skipped, since it would match at every position.
void replaceAll(std::string& text, std::string_view pattern, std::string_view value)
{
    if (pattern.empty())
        return;
    std::string::size_type at = 0;
    while ((at = text.find(pattern, at)) != std::string::npos) {
        text.replace(at, pattern.size(), value);
        at += value.size();
    }
}

// A file that is missing, cannot be opened, fails to parse (parse runs without exceptions) or is
// not a JSON object yields a null value, which iterates as empty, so that language simply has no
// texts.
nlohmann::ordered_json readTextsFile(std::string_view code)
{
    QFile file(QString::fromLatin1(textsFolder) + QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())) +
               QLatin1String(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    auto document = nlohmann::ordered_json::parse(data.begin(), data.end(), nullptr, false);
    return document.is_object() ? document : nlohmann::ordered_json {};
}

// Every language's texts, read once. Texts are looked up on every redraw: one hash lookup
// by key gives the texts of all languages side by side.
class Texts {
public:
    using Row = std::array<const char*, languageCount>;

    Texts()
    {
        for (std::size_t column = 0; column < languageCount; ++column) {
            const auto document = readTextsFile(languageTable[column].code);
            // Non-string values are skipped. A key is stored once, the first time any file has it,
            // and its row starts all null, so a language whose file lacks it reads null.
            for (const auto& [key, value] : document.items()) {
                if (!value.is_string())
                    continue;
                auto found = _byKey.find(key);
                if (found == _byKey.end())
                    found = _byKey.emplace(_storage.emplace_back(key), Row {}).first;
                // Only the English file adds to the key list, so the list keeps that file's order
                // and holds each key once.
                if (languageTable[column].code == "en")
                    _englishKeys.push_back(found->first);
                std::string& text = _storage.emplace_back(value.get<std::string>());
                replaceAll(text, makerUrlPlaceholder, ORLIX_MAKER_URL);
                found->second[column] = text.c_str();
            }
        }
    }

    const char* text(std::string_view language, std::string_view key) const
    {
        for (std::size_t column = 0; column < languageCount; ++column) {
            if (languageTable[column].code == language) {
                const auto found = _byKey.find(key);
                return found == _byKey.end() ? nullptr : found->second[column];
            }
        }
        return nullptr;
    }

    const std::vector<std::string_view>& englishKeys() const { return _englishKeys; }

private:
    std::deque<std::string> _storage; // keeps every key and text at a fixed address
    std::unordered_map<std::string_view, Row> _byKey;
    std::vector<std::string_view> _englishKeys;
};

const Texts& texts()
{
    // Built on the first call, which reads all files; the language guarantees that initialization
    // runs once even with concurrent callers.
    static const Texts instance;
    return instance;
}

} // namespace

std::span<const Language> languages()
{
    return languageTable;
}

const char* rawText(std::string_view language, std::string_view key)
{
    return texts().text(language, key);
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
    return texts().englishKeys();
}

} // namespace orlix
