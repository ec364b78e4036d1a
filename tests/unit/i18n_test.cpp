#include "i18n.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

using namespace orlix;

namespace {

std::multiset<std::string> placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    static const std::regex pattern(R"(\{[A-Za-z]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

long lineBreaks(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

} // namespace

TEST(TextTable, EveryLanguageHasEveryKeyWithTheEnglishPlaceholdersAndLineBreaks)
{
    const auto keys = textKeys();
    EXPECT_EQ(keys.size(), 209u);
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size()) << "duplicate keys";
    for (std::string_view key : keys) {
        const char* english = rawText("en", key);
        ASSERT_NE(english, nullptr) << key;
        for (const char* language : {"de", "fr", "es"}) {
            const char* text = rawText(language, key);
            ASSERT_NE(text, nullptr) << language << " lacks " << key;
            EXPECT_STRNE(text, "") << language << " " << key;
            EXPECT_EQ(placeholders(text), placeholders(english)) << language << " " << key;
            EXPECT_EQ(lineBreaks(text), lineBreaks(english)) << language << " " << key;
        }
    }
}

TEST(TextTable, KeepsTheGivenTextsAndProductNames)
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
            for (const char* language : {"de", "fr", "es"})
                EXPECT_NE(std::string(rawText(language, key)).find(name), std::string::npos)
                    << language << " " << key << " drops " << name;
        }
    }
}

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
    const std::string message = tr("en", "alertFetchFailed") + "timeout";
    EXPECT_EQ(message, "Failed to fetch prices:\ntimeout");
}

TEST(Tr, FooterCarriesTheMakersAddress)
{
    const std::string footer = tr("fr", "pdfFooter", {{"version", "1.2.3"}});
    EXPECT_EQ(footer.rfind("Généré par Brackenlow Orlix Calculator 1.2.3 • ", 0), 0u) << footer;
    EXPECT_GT(footer.size(), std::string("Généré par Brackenlow Orlix Calculator 1.2.3 • ").size());
}
