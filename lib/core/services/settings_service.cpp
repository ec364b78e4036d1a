#include "services/settings_service.h"

#include "constants.h"
#include "services/answer_json.h"
#include "services/invoice_settings.h"

#include <QCoreApplication>
#include <QTimer>

namespace orlix {

namespace {

const QString settingsKey = QStringLiteral("BKLSettings");

void later(std::function<void()> work)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
}

SettingsService::Result readEntry(const Preferences& store, const QString& key)
{
    const Preferences::Text stored = store.readText(key);
    if (!stored.error.isEmpty())
        return {std::nullopt, stored.error};
    if (!stored.value)
        return {};
    return {parseSettingsText(*stored.value), {}};
}

} // namespace

std::span<const SettingKey> settingKeys()
{
    return settingTable;
}

std::optional<SettingType> settingType(std::string_view key)
{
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
    switch (*type) {
    case SettingType::Text: return found->is_string();
    case SettingType::Number: return found->is_number();
    case SettingType::Object: return found->is_object();
    }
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
    return dropLegacyInvoiceUrl(*parsed);
}

QString SettingsService::templateKey(const std::string& name)
{
    return settingsKey + QLatin1Char('_') + QString::fromStdString(name);
}

SettingsService::Result SettingsService::loadNow(const Preferences& store)
{
    // Template A stands in for settings in force that were never saved, but only when
    // nothing is stored: a stored entry that is not a settings map stays absent.
    const Preferences::Text stored = store.readText(settingsKey);
    if (!stored.error.isEmpty())
        return {std::nullopt, stored.error};
    if (stored.value)
        return {parseSettingsText(*stored.value), {}};
    return readEntry(store, templateKey("A"));
}

SettingsService::Result SettingsService::loadTemplateNow(const Preferences& store, const std::string& name)
{
    return readEntry(store, templateKey(name));
}

QString SettingsService::saveNow(Preferences& store, const QString& key, const SettingsMap& map)
{
    const std::string text = dropLegacyInvoiceUrl(map).dump();
    return store.writeText(key, QString::fromStdString(text));
}

void SettingsService::load(Preferences& store, Loaded done)
{
    later([result = loadNow(store), done = std::move(done)] { done(result.map, result.error); });
}

void SettingsService::save(Preferences& store, const SettingsMap& map, Saved done)
{
    later([error = saveNow(store, settingsKey, map), done = std::move(done)] { done(error); });
}

void SettingsService::loadTemplate(Preferences& store, const std::string& name, Loaded done)
{
    later([result = loadTemplateNow(store, name), done = std::move(done)] { done(result.map, result.error); });
}

void SettingsService::saveTemplate(Preferences& store, const std::string& name, const SettingsMap& map, Saved done)
{
    later([error = saveNow(store, templateKey(name), map), done = std::move(done)] { done(error); });
}

} // namespace orlix
