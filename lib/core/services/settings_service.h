#pragma once
// The settings map and the four templates A to D, kept in the preferences store.

#include "base/settings_keys.h"
#include "services/preferences.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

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

} // namespace orlix
