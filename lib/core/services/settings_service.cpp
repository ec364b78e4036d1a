/*
 * Keeps the settings map and each named template as JSON text in the preferences store: the map
 * under one key, and each template under that key with "_" and the template's name appended. The
 * Now functions work at once and return the map or the store's error text. The callback forms do
 * the same work straight away and only deliver the result later.
 */
#include "services/settings_service.h"

#include "base/answer_json.h"
#include "base/constants.h"

#include <QCoreApplication>
#include <QTimer>

namespace orlix {

namespace {

const QString settingsKey = QStringLiteral("BKLSettings");

void later(std::function<void()> work)
{
    // The work has already run when this is called; only the report waits for the next event-loop
    // turn, in the application object's context.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
}

SettingsService::Result readEntry(const Preferences& store, const QString& key)
{
    // A store error gives the error and no map. An absent entry gives neither a map nor an error.
    // Stored text is parsed.
    const Preferences::Text stored = store.readText(key);
    if (!stored.error.isEmpty())
        return {std::nullopt, stored.error};
    if (!stored.value)
        return {};
    return {parseSettingsText(*stored.value), {}};
}

} // namespace

QString SettingsService::templateKey(const std::string& name)
{
    // For example, template "A" lives under "BKLSettings_A".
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
    // The map passes through dropLegacyInvoiceUrl and is stored as compact JSON text. The store's
    // error text is returned as it comes.
    const std::string text = dropLegacyInvoiceUrl(map).dump();
    return store.writeText(key, QString::fromStdString(text));
}

void SettingsService::load(Preferences& store, Loaded done)
{
    // loadNow is evaluated in the capture list, so the store is read before load returns.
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
