#pragma once
// Texts of the user interface, looked up by key: one resource file per language
// (:/assets/i18n/<code>.json, a flat object of key and text), read once on first use.

#include <QString>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlix {

// Placeholder values in the order they are applied: each "{name}" is replaced in turn,
// so a value that itself holds a later placeholder is replaced again by that later entry.
using TextArgs = std::vector<std::pair<std::string, std::string>>;

struct Language {
    std::string_view code; // the settings' value and the name of its texts file
    std::string_view name; // in the language itself, as the setup view offers it
};

// Every language the program speaks, in the order the setup view offers them. English
// comes first: it is the language every other one falls back to.
std::span<const Language> languages();

// Where the texts of language code are: textsFolder + code + ".json".
inline constexpr const char* textsFolder = ":/assets/i18n/";

// The text for key in language; English when the language lacks it, the key itself when
// English lacks it too. Never fails.
std::string tr(std::string_view language, std::string_view key, const TextArgs& args = {});
QString trq(const QString& language, std::string_view key, const TextArgs& args = {});

// Every key of the English texts, in their file's order (for checks and tools).
std::vector<std::string_view> textKeys();
// The raw text of key in language without any fallback; null when absent.
const char* rawText(std::string_view language, std::string_view key);

} // namespace orlix
