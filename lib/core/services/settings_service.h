#pragma once
// The settings map (every user setting of the calculator as one JSON object) and the four
// templates A to D, kept in the preferences store. Also the one table of the map's keys,
// types and defaults that every reader and writer of settings uses.

#include "services/preferences.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

using SettingsMap = nlohmann::ordered_json;

enum class SettingType { Text, Number, Object };

struct SettingKey {
    const char* key;
    SettingType type;
};

// The keys in the order the setup view writes them. "activeTemplateLabel" is written only
// to the settings in force, never to a template; "invoiceUrl" is a legacy key that is
// dropped and never written, so it is not listed.
const std::vector<SettingKey>& settingKeys();
std::optional<SettingType> settingType(std::string_view key);

// Every key with the value the calculator holds before any map is applied; numbers are
// floating point (written as 100.0).
SettingsMap defaultSettingsMap();
SettingsMap defaultPayFactors();
SettingsMap defaultGoldDiscountFactors();
// True when key's value in map has the type of the table (numbers: any JSON number).
bool hasSettingType(const SettingsMap& map, std::string_view key);

class SettingsService {
public:
    using Loaded = std::function<void(const std::optional<SettingsMap>& map, const QString& error)>;
    using Saved = std::function<void(const QString& error)>;

    // Each operation reads or writes the store at once and reports on the next turn of
    // the event loop, on the user-interface thread.
    static void load(Preferences& store, Loaded done);
    static void save(Preferences& store, const SettingsMap& map, Saved done);
    static void loadTemplate(Preferences& store, const std::string& name, Loaded done);
    static void saveTemplate(Preferences& store, const std::string& name, const SettingsMap& map, Saved done);
    static QString templateKey(const std::string& name);

    // The same, answered at once.
    struct Result {
        std::optional<SettingsMap> map;
        QString error;
    };
    static Result loadNow(const Preferences& store);
    static Result loadTemplateNow(const Preferences& store, const std::string& name);
    static QString saveNow(Preferences& store, const QString& key, const SettingsMap& map);
};

// Stored text as a settings map: absent unless it is a JSON object.
std::optional<SettingsMap> parseSettingsText(const QString& text);

} // namespace orlix
