/*
 * Answers questions about the settings table and builds default maps from it. Each lookup scans
 * settingTable by key. Object defaults come from each entry's factory, whose factors follow the
 * metal choices and the default gold discounts. parseSettingsText reads stored text through
 * readJsonText, accepts only an object, and strips the legacy key before returning it.
 */
#include "base/settings_keys.h"

#include "base/answer_json.h"
#include "base/constants.h"

namespace orlix {

std::span<const SettingKey> settingKeys()
{
    return settingTable;
}

std::optional<SettingType> settingType(std::string_view key)
{
    // Linear scan of the table; a key that is not listed has no type.
    for (const SettingKey& entry : settingKeys()) {
        if (key == entry.key)
            return entry.type;
    }
    return std::nullopt;
}

SettingsMap defaultPayFactors()
{
    // A choice that pays by a dollar offset starts with none; every other pays 100 %.
    SettingsMap factors = SettingsMap::object();
    // Every metal choice gets an entry, so the map's keys follow the order of metalChoices.
    for (const std::string& choice : metalChoices())
        factors[choice] = holdsOffset(choice) ? 0.0 : 100.0;
    return factors;
}

SettingsMap defaultGoldDiscountFactors()
{
    SettingsMap factors = SettingsMap::object();
    for (const auto& [karat, percent] : defaultGoldDiscounts())
        factors[karat] = percent;
    return factors;
}

FactorMap defaultFactorMap(std::string_view key)
{
    FactorMap factors;
    for (const SettingKey& entry : settingKeys()) {
        // Only an Object entry whose key matches is read, through its factory. Any other key, or
        // an unknown one, leaves the map empty.
        if (entry.type == SettingType::Object && key == entry.key) {
            const SettingsMap object = entry.object();
            for (const auto& [name, value] : object.items())
                factors[name] = value.get<double>();
        }
    }
    return factors;
}

SettingsMap defaultSettingsMap()
{
    SettingsMap map = SettingsMap::object();
    for (const SettingKey& entry : settingKeys()) {
        switch (entry.type) {
        case SettingType::Text: map[entry.key] = entry.text; break;
        case SettingType::Number: map[entry.key] = entry.number; break;
        case SettingType::Object: map[entry.key] = entry.object(); break;
        case SettingType::Flag: map[entry.key] = entry.flag; break;
        }
    }
    return map;
}

bool hasSettingType(const SettingsMap& map, std::string_view key)
{
    const auto type = settingType(key);
    if (!type || !map.is_object())
        return false;
    const auto found = map.find(std::string(key));
    if (found == map.end())
        return false;
    // Number accepts any JSON number, integer or floating, as the header states.
    switch (*type) {
    case SettingType::Text: return found->is_string();
    case SettingType::Number: return found->is_number();
    case SettingType::Object: return found->is_object();
    case SettingType::Flag: return found->is_boolean();
    }
    // Reached only for a type value outside the enum.
    return false;
}

std::optional<SettingsMap> parseSettingsText(const QString& text)
{
    // A stored text nested deeper than any settings map is unreadable, never a reason to
    // recurse until the stack runs out at every start.
    const QByteArray bytes = text.toUtf8();
    const auto parsed =
        readJsonText<SettingsMap>(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    // The legacy key is removed here, so no caller of this reader sees it.
    return dropLegacyInvoiceUrl(*parsed);
}

nlohmann::ordered_json dropLegacyInvoiceUrl(const nlohmann::ordered_json& map)
{
    if (!map.is_object() || !map.contains("invoiceUrl"))
        return map;
    // Rebuilt key by key: the remaining keys keep their order, and the given map is not changed.
    nlohmann::ordered_json copy = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map.items()) {
        if (key != "invoiceUrl")
            copy[key] = value;
    }
    return copy;
}

} // namespace orlix
