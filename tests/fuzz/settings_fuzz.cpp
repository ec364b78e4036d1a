// Stored settings and templates: a stored text read into a settings map (parseSettingsText,
// which drops the legacy invoice address), and a whole preferences file read by the settings
// service, as the settings in force and as templates A to D. The same input is used both
// ways.

#include "fuzz_support.h"

#include "base/answer_json.h"
#include "services/invoice_settings.h"
#include "services/preferences.h"
#include "services/settings_service.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTimeZone>

#include <cstdlib>
#include <unistd.h>

using namespace orlix;

namespace {

std::string folder; // for the preferences file

bool hasTableType(const SettingsMap& map, const SettingKey& key)
{
    const auto found = map.find(key.key);
    if (found == map.end())
        return false;
    switch (key.type) {
    case SettingType::Text: return found->is_string();
    case SettingType::Number: return found->is_number();
    case SettingType::Object: return found->is_object();
    case SettingType::Flag: return found->is_boolean();
    }
    return false;
}

void checkMap(const SettingsMap& map)
{
    ORLIX_FUZZ_CHECK(map.is_object(), "a settings map is an object");
    ORLIX_FUZZ_CHECK(!map.contains("invoiceUrl"), "the legacy invoice address is dropped");
    ORLIX_FUZZ_CHECK(dropLegacyInvoiceUrl(map) == map, "dropping the legacy key twice changes nothing");
    for (const SettingKey& key : settingKeys())
        ORLIX_FUZZ_CHECK(hasSettingType(map, key.key) == hasTableType(map, key), std::string("type of ") + key.key);
    ORLIX_FUZZ_CHECK(!hasSettingType(map, "invoiceUrl"), "no type for the legacy key");

    // Saved as the service writes it and read again, a map is the same map.
    const std::string saved = map.dump();
    const std::optional<SettingsMap> again = parseSettingsText(QString::fromStdString(saved));
    ORLIX_FUZZ_CHECK(again && *again == map, "a saved map reads back the same: " + fuzz::excerpt(saved));
}

void checkStoredText(std::string_view bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::optional<SettingsMap> map = parseSettingsText(text);
    const QByteArray utf8 = text.toUtf8();
    const auto decoded =
        readJsonText<SettingsMap>(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    ORLIX_FUZZ_CHECK(map.has_value() == (decoded && decoded->is_object()), "a stored object is a settings map");
    if (!map)
        return;
    checkMap(*map);
    // Every other member kept, in its place.
    SettingsMap expected = SettingsMap::object();
    for (auto it = decoded->begin(); it != decoded->end(); ++it) {
        if (it.key() != "invoiceUrl")
            expected[it.key()] = it.value();
    }
    ORLIX_FUZZ_CHECK(*map == expected, "the stored members kept in order: " + fuzz::excerpt(bytes));
}

void checkLoaded(const SettingsService::Result& result, const char* entry)
{
    ORLIX_FUZZ_CHECK(result.error.isEmpty() || !result.map, std::string(entry) + ": a map or an error, not both");
    if (result.map)
        checkMap(*result.map);
}

void checkPreferencesFile(std::string_view bytes)
{
    const QString path = QString::fromStdString(folder) + QStringLiteral("/Orlix.conf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            fuzz::broken("the preferences file can be written", path.toStdString());
        // The toolkit keeps settings files it has read, by name; one name (a new name per
        // input would grow that cache and look like a leak at every input) and a new time
        // for every input, so that none can be served the previous input's content.
        static qint64 stamp = 0;
        file.flush();
        file.setFileTime(QDateTime::fromSecsSinceEpoch(++stamp, QTimeZone::utc()), QFileDevice::FileModificationTime);
    }
    const Preferences store(path);
    checkLoaded(SettingsService::loadNow(store), "settings in force");
    for (const char* name : {"A", "B", "C", "D"})
        checkLoaded(SettingsService::loadTemplateNow(store, name), name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlix-settings-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    folder = pattern;
    std::atexit([] {
        QFile::remove(QString::fromStdString(folder) + QStringLiteral("/Orlix.conf"));
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkStoredText(bytes);
    checkPreferencesFile(bytes);
    return 0;
}
