#pragma once
// The settings map (every user setting of the calculator as one JSON object): the one table
// of its keys, types and defaults that every reader and writer of settings uses, and the
// reading of a stored map.

#include "base/conversions.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlix {

using SettingsMap = nlohmann::ordered_json;

enum class SettingType { Text, Number, Object, Flag };

// A key of the settings map, its type and the value the calculator holds before any map is
// applied. An object key's default is made by `object`: the pay and gold-discount factors
// follow the metal tables.
struct SettingKey {
    const char* key;
    SettingType type;
    const char* text = nullptr;
    double number = 0;
    SettingsMap (*object)() = nullptr;
    bool flag = false;
};

SettingsMap defaultPayFactors();
SettingsMap defaultGoldDiscountFactors();

constexpr SettingKey textSetting(const char* key, const char* value)
{
    return {key, SettingType::Text, value};
}
constexpr SettingKey numberSetting(const char* key, double value)
{
    return {key, SettingType::Number, nullptr, value};
}
constexpr SettingKey flagSetting(const char* key, bool value)
{
    return {key, SettingType::Flag, nullptr, 0, nullptr, value};
}
constexpr SettingKey objectSetting(const char* key, SettingsMap (*make)())
{
    return {key, SettingType::Object, nullptr, 0, make};
}

// Every setting with its default, in the order the setup view writes them: the one place
// the defaults are written. "activeTemplateLabel" is written only to the settings in force,
// never to a template; "invoiceUrl" is a legacy key that is dropped and never written, so it
// is not listed.
inline constexpr SettingKey settingTable[] = {
    textSetting("companyName", ""),
    textSetting("companyAddress", ""),
    textSetting("companyState", ""),
    textSetting("disclaimer", ""),
    textSetting("templateDesc", ""),
    numberSetting("auctionPremium", 0),
    numberSetting("numismaticPct", 100),
    numberSetting("watchPct", 100),
    numberSetting("weightedPct", 100),
    numberSetting("weightedFlatwarePct", 100),
    numberSetting("weightedKnifePct", 15),
    numberSetting("pad", 0),
    numberSetting("retailDiscount", 100),
    textSetting("currency", "USD"),
    textSetting("language", "en"),
    textSetting("businessType", "MetalsDealer"),
    textSetting("templateDoc", ""),
    numberSetting("pawnExtensionPct", 0),
    objectSetting("payFactors", defaultPayFactors),
    objectSetting("goldDiscountFactors", defaultGoldDiscountFactors),
    numberSetting("keepDocumentsDays", 0), // how long the journal keeps documents; 0: always
    // The counter scale: no port, no scale buttons.
    textSetting("scalePort", ""),
    textSetting("scaleProtocol", "auto"),
    numberSetting("scaleBaud", 9600),
    numberSetting("scaleDataBits", 8),
    textSetting("scaleParity", "none"),
    numberSetting("scaleStopBits", 1),
    numberSetting("scaleWait", 5),
    textSetting("activeTemplateLabel", ""),
    // The prices' age: old after this many minutes; fetched again every so many minutes
    // (0: only when asked); their values printed under a document's table.
    numberSetting("staleAfterMinutes", 15),
    numberSetting("autoRefreshMinutes", 0),
    flagSetting("printSpotPrices", false),
};

std::span<const SettingKey> settingKeys();
std::optional<SettingType> settingType(std::string_view key);

// The default of a number or text key, for the fields that hold the settings in force. Evaluated
// while compiling: a key that is not in the table, or not of that type, does not compile.
consteval double defaultNumber(std::string_view key)
{
    for (const SettingKey& entry : settingTable) {
        if (entry.type == SettingType::Number && key == entry.key)
            return entry.number;
    }
    throw "not a number key of settingTable";
}
consteval bool defaultFlag(std::string_view key)
{
    for (const SettingKey& entry : settingTable) {
        if (entry.type == SettingType::Flag && key == entry.key)
            return entry.flag;
    }
    throw "not a flag key of settingTable";
}
consteval const char* defaultText(std::string_view key)
{
    for (const SettingKey& entry : settingTable) {
        if (entry.type == SettingType::Text && key == entry.key)
            return entry.text;
    }
    throw "not a text key of settingTable";
}
// An object key's default as a factor map ("payFactors", "goldDiscountFactors"); empty for
// any other key.
FactorMap defaultFactorMap(std::string_view key);

// Every key with its default; numbers are floating point (written as 100.0).
SettingsMap defaultSettingsMap();
// True when key's value in map has the type of the table (numbers: any JSON number).
bool hasSettingType(const SettingsMap& map, std::string_view key);

// Stored text as a settings map: absent unless it is a JSON object.
std::optional<SettingsMap> parseSettingsText(const QString& text);

// The map without "invoiceUrl", a key older versions wrote; the given map is not changed.
nlohmann::ordered_json dropLegacyInvoiceUrl(const nlohmann::ordered_json& map);

} // namespace orlix
