#pragma once
// Texts of the user interface in English, German, French and Spanish, looked up by key.

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlix {

// Placeholder values in the order they are applied: each "{name}" is replaced in turn,
// so a value that itself holds a later placeholder is replaced again by that later entry.
using TextArgs = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* languageCodes[] = {"en", "de", "fr", "es"};

// The text for key in language; English when the language lacks it, the key itself when
// English lacks it too. Never fails.
std::string tr(std::string_view language, std::string_view key, const TextArgs& args = {});
QString trq(const QString& language, std::string_view key, const TextArgs& args = {});

// Every key of the table, in table order (for checks and tools).
std::vector<std::string_view> textKeys();
// The raw text of key in language without any fallback; null when absent.
const char* rawText(std::string_view language, std::string_view key);

} // namespace orlix
