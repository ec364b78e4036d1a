/*
 * Turns the help-texts JSON into one HelpLocale per language and serves them by language code.
 * readHelpLocales parses a whole document and hands each object-valued language record to
 * readLocale, which pulls strings and string lists through text and texts, so absent or wrongly
 * typed keys become empty values instead of errors. helpLocale reads the bundled resource once, on
 * its first call, into a function-local static map that every later call shares; a missing
 * resource or a parse failure leaves that map empty for the rest of the run.
 */
#include "models/help_texts.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orlix {

namespace {

using PlainJson = nlohmann::json;

std::string text(const PlainJson& record, const char* key)
{
    // A missing key and a non-string value both give an empty string, so a record with gaps still
    // loads.
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<std::string> texts(const PlainJson& record, const char* key)
{
    std::vector<std::string> list;
    const auto found = record.find(key);
    if (found == record.end() || !found->is_array())
        return list;
    // Non-string entries are skipped rather than converted, so ["a", 3, "b"] gives {"a", "b"}.
    for (const PlainJson& item : *found) {
        if (item.is_string())
            list.push_back(item.get<std::string>());
    }
    return list;
}

HelpLocale readLocale(const PlainJson& record)
{
    HelpLocale locale;
    locale.helpTitle = text(record, "helpTitle");
    locale.aboutTitle = text(record, "aboutTitle");
    locale.backToHelp = text(record, "backToHelp");
    locale.intro = text(record, "intro");
    locale.educationHeading = text(record, "educationHeading");
    locale.careerHeading = text(record, "careerHeading");
    locale.skillsHeading = text(record, "skillsHeading");
    locale.motto = text(record, "motto");
    for (const PlainJson& item : record.value("setupItems", PlainJson::array())) {
        if (item.is_object())
            locale.setupItems.push_back({text(item, "title"), text(item, "body")});
    }
    for (const PlainJson& item : record.value("education", PlainJson::array())) {
        if (item.is_object())
            locale.education.push_back({text(item, "title"), text(item, "institution")});
    }
    locale.career = texts(record, "career");
    locale.skills = texts(record, "skills");
    return locale;
}

} // namespace

std::map<std::string, HelpLocale> readHelpLocales(std::string_view json)
{
    // With exceptions turned off, bad input comes back as a discarded value, which is then
    // reported as the single documented runtime_error.
    const PlainJson document = PlainJson::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::runtime_error("the help texts are not a JSON object");
    std::map<std::string, HelpLocale> locales;
    for (const auto& [language, record] : document.items()) {
        if (record.is_object())
            locales.emplace(language, readLocale(record));
    }
    return locales;
}

const HelpLocale& helpLocale(std::string_view language)
{
    // The C++ rules for local statics run this initialiser once, even when first calls overlap. A
    // resource that cannot be opened or a document that is no object yields an empty map, not an
    // exception.
    static const std::map<std::string, HelpLocale> locales = [] {
        QFile file(QString::fromLatin1(helpTextsAsset));
        if (!file.open(QIODevice::ReadOnly))
            return std::map<std::string, HelpLocale> {};
        const QByteArray data = file.readAll();
        try {
            return readHelpLocales(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        } catch (const std::runtime_error&) {
            return std::map<std::string, HelpLocale> {};
        }
    }();
    static const HelpLocale none;
    auto found = locales.find(std::string(language));
    if (found == locales.end())
        found = locales.find("en");
    // Falls back to the English record and then to an empty static record, so the returned
    // reference stays valid for the whole run.
    return found == locales.end() ? none : found->second;
}

std::string makerWebAddress()
{
    return ORLIX_MAKER_URL;
}

} // namespace orlix
