/*
 * Checks the translation texts and the tr lookup. languages() must list English first and have
 * exactly one JSON file per code in the texts folder. Every translation must hold exactly the
 * English keys, each once, with the same placeholders and line breaks, and some pinned texts and
 * names must survive translation. tr falls back from a language to English to the key and then
 * fills placeholders. English is the reference throughout, and translations() yields every
 * language after it.
 */
#include "base/i18n.h"
#include "models/help_texts.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

using namespace orlix;

namespace {

// Collects every brace-wrapped run of letters as a multiset. A translation that drops or repeats
// one occurrence therefore differs from English even when the set of names matches. Braces around
// digits or empty braces do not count as placeholders.
std::multiset<std::string> placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    static const std::regex pattern(R"(\{[A-Za-z]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Counts only newline characters; a translation must match English in this count for every key.
long lineBreaks(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// The top-level keys of a language's file in their order, repeats included (the JSON
// reader would keep only one of two equal keys).
std::vector<std::string> fileKeys(std::string_view code)
{
    // textsFolder is joined to the code and .json with no separator added between them.
    QFile file(QString::fromLatin1(textsFolder) +
               QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())) + QLatin1String(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
    const QByteArray data = file.readAll();
    std::vector<std::string> keys;
    // The callback sees each top-level key at depth 1 before ordered_json merges equal keys, so
    // duplicates still appear in keys. The final false turns off exceptions: a malformed file
    // yields a discarded value, which the is_object check below then reports.
    const auto document = nlohmann::ordered_json::parse(
        data.begin(), data.end(),
        [&keys](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
            if (depth == 1 && event == nlohmann::ordered_json::parse_event_t::key)
                keys.push_back(parsed.get<std::string>());
            // Returning true keeps every parsed element in the document.
            return true;
        },
        false);
    EXPECT_TRUE(document.is_object()) << code << " is no JSON object";
    for (const auto& [key, value] : document.items())
        EXPECT_TRUE(value.is_string()) << code << " " << key;
    return keys;
}

// The languages other than English, the one they are checked against.
std::vector<std::string_view> translations()
{
    std::vector<std::string_view> codes;
    // subspan(1) skips the first language, which the next test requires to be English.
    for (const Language& language : languages().subspan(1))
        codes.push_back(language.code);
    return codes;
}

} // namespace

// The sorted file names in the texts folder must equal the sorted codes with .json appended,
// joined by spaces. A stray file or a missing one therefore fails the test. Codes must also be
// unique and names non-empty.
TEST(Languages, EnglishFirstAndOneTextsFileForEachLanguage)
{
    ASSERT_FALSE(languages().empty());
    EXPECT_EQ(languages().front().code, "en");
    QStringList expected;
    std::set<std::string_view> codes;
    for (const Language& language : languages()) {
        EXPECT_FALSE(language.name.empty()) << language.code;
        EXPECT_TRUE(codes.insert(language.code).second) << language.code << " twice";
        expected << QString::fromLatin1(language.code.data(), static_cast<qsizetype>(language.code.size())) +
                QLatin1String(".json");
    }
    expected.sort();
    const QStringList files = QDir(QString::fromLatin1(textsFolder)).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}

TEST(TextFiles, EveryLanguageHasExactlyTheEnglishKeysEachOnce)
{
    const std::vector<std::string> english = fileKeys("en");
    // English must have exactly 332 keys, so adding a text means updating this count. textKeys()
    // must list the keys in the file's own order.
    EXPECT_EQ(english.size(), 332u);
    const std::set<std::string> englishSet(english.begin(), english.end());
    EXPECT_EQ(englishSet.size(), english.size()) << "a key twice in en";
    const auto keys = textKeys();
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), english);
    for (std::string_view language : translations()) {
        const std::vector<std::string> own = fileKeys(language);
        const std::set<std::string> ownSet(own.begin(), own.end());
        EXPECT_EQ(ownSet.size(), own.size()) << "a key twice in " << language;
        // Both directions are checked: a key missing from the translation and an extra key not
        // found in English each fail.
        for (const std::string& key : english)
            EXPECT_TRUE(ownSet.count(key)) << language << " lacks " << key;
        for (const std::string& key : own)
            EXPECT_TRUE(englishSet.count(key)) << language << " has " << key << ", which English lacks";
    }
}

// For every key, each translation must be non-empty and carry the same placeholder multiset and
// newline count as the English text. A missing text is reported, and the remaining languages are
// still checked.
TEST(TextFiles, EveryTextHasTheEnglishPlaceholdersAndLineBreaks)
{
    for (std::string_view key : textKeys()) {
        const char* english = rawText("en", key);
        ASSERT_NE(english, nullptr) << key;
        for (std::string_view language : translations()) {
            const char* text = rawText(language, key);
            if (!text) {
                ADD_FAILURE() << language << " lacks " << key;
                continue;
            }
            EXPECT_STRNE(text, "") << language << " " << key;
            EXPECT_EQ(placeholders(text), placeholders(english)) << language << " " << key;
            EXPECT_EQ(lineBreaks(text), lineBreaks(english)) << language << " " << key;
        }
    }
}

// The pinned texts must match byte for byte, including the non-breaking space before a colon and a
// trailing newline. Then, any name from the loop's list that appears in an English text must also
// appear in every translation of that key.
TEST(TextFiles, KeepTheGivenTextsAndProductNames)
{
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"de", "setup", "Einst."},
        {"fr", "lastUpdated", "Mis à jour\u00a0:"}, // a non-breaking space before the colon
        {"es", "math", "CALC"},
        {"de", "alertFetchFailed", "Preisabruf fehlgeschlagen:\n"},
        {"fr", "docPurchaseOrder", "bon d'achat"},
        {"es", "emailBody", "Adjunto: {doc} {number} de {shop}."},
        {"en", "noCalcYet", "No calculation yet — press Calculate first."},
        {"en", "setupExit", "Exit"},
        {"de", "destShop", "Meine OrlixShop-Website"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(rawText(c.language, c.key), c.text) << c.language << " " << c.key;
    for (std::string_view key : textKeys()) {
        const std::string english = rawText("en", key);
        for (const char* name : {"OrlixShop", "Brackenlow", "BKL Orlix"}) {
            if (english.find(name) == std::string::npos)
                continue;
            for (std::string_view language : translations())
                EXPECT_NE(std::string(rawText(language, key)).find(name), std::string::npos)
                    << language << " " << key << " drops " << name;
        }
    }
}

// tr returns the language's own text, falls back to English when that language lacks the text (as
// with the unsupported it and the empty code), and returns the key itself when English lacks it
// too.
TEST(Tr, FallsBackToEnglishThenToTheKey)
{
    EXPECT_EQ(tr("it", "calculate"), "Calculate");
    EXPECT_EQ(tr("de", "calculate"), "Berechnen");
    EXPECT_EQ(tr("", "calculate"), "Calculate");
    for (const char* language : {"en", "de", "it"})
        EXPECT_EQ(tr(language, "noSuchKey"), "noSuchKey");
}

TEST(Tr, ReplacesPlaceholdersEntryByEntry)
{
    EXPECT_EQ(tr("de", "shopSaving", {{"shop", "Main Street Gold"}}), "Speichern in Main Street Gold…");
    // A placeholder without an entry stays, braces included.
    EXPECT_EQ(tr("en", "emailSubject", {{"doc", "Invoice"}}), "Invoice {number} - {shop}");
    // Every occurrence is replaced, and a value holding a later placeholder is replaced again.
    EXPECT_EQ(tr("en", "emailSubject", {{"doc", "{shop} receipt"}, {"number", "#7"}, {"shop", "Acme"}}),
              "Acme receipt #7 - Acme");
    // The key itself takes part in replacement when it is the fallback.
    EXPECT_EQ(tr("en", "{x}", {{"x", "y"}}), "y");
}

TEST(Tr, KeepsLineBreaksAtThePlaceOfUse)
{
    // tr keeps the text's trailing newline, so a caller that appends a detail gets it on a line of
    // its own.
    const std::string message = tr("en", "alertFetchFailed") + "timeout";
    EXPECT_EQ(message, "Failed to fetch prices:\ntimeout");
}

TEST(Tr, FooterCarriesTheMakersAddress)
{
    const std::string footer = tr("fr", "pdfFooter", {{"version", "1.2.3"}});
    // rfind with position 0 matches only at the very start of the string, so this checks that the
    // footer begins with the filled-in prefix.
    EXPECT_EQ(footer.rfind("Généré par Brackenlow Orlix Calculator 1.2.3 • ", 0), 0u) << footer;
    EXPECT_GT(footer.size(), std::string("Généré par Brackenlow Orlix Calculator 1.2.3 • ").size());
    // The address is the build's, filled in where the texts file names it.
    EXPECT_EQ(footer, "Généré par Brackenlow Orlix Calculator 1.2.3 • " + makerWebAddress());
}
