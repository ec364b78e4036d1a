/*
 * Exercises the settings service over one preferences file: loading the settings in force with a
 * fallback to template A, saving the whole map or a single template, the key table that supplies
 * every default, and the handling of damaged entries, unusable stores and file permissions. The
 * fixture gives each test a fresh temporary folder and reaches the same file two ways. Preferences
 * and SettingsService are used as the application uses them, while a separate QSettings on the
 * same path plants or inspects stored text directly. Load and save answer through callbacks, so
 * the fixture helpers start the call and then wait with ORLIX_WAIT_FOR, for at most 2000 ms, until
 * the callback has answered.
 */
#include "models/valuation.h"
#include "models/weighted.h"
#include "services/invoice_settings.h"
#include "services/settings_service.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orlix;
using json = nlohmann::ordered_json;

namespace {

// Each test gets its own QTemporaryDir, so no stored entry carries over from one test to the next,
// and the folder is removed together with the fixture.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The file the tests share; it does not exist until something writes it, which is how the
    // first-start case gets an empty store.
    QString path() const { return dir.filePath(QStringLiteral("Orlix.conf")); }
    // Plants text under a key without going through SettingsService, so a test can store entries
    // the service would never write, such as damaged JSON, a legacy key or a bare array.
    void storeRaw(const QString& key, const QString& text)
    {
        QSettings raw(path(), QSettings::NativeFormat);
        // The QSettings is destroyed when this function returns, and that writes the value to the
        // file before the service under test reads it.
        raw.setValue(key, text);
    }
    // Reads the stored text through a QSettings of its own, independent of the Preferences object
    // under test, so the check sees what the file holds.
    QString raw(const QString& key) const { return QSettings(path(), QSettings::NativeFormat).value(key).toString(); }

    // The asynchronous operations, waited for.
    SettingsService::Result load(Preferences& store)
    {
        // Returned as it stands if the wait below times out.
        SettingsService::Result result;
        bool done = false;
        // Capturing result and done by reference is sound only because this function does not
        // return until the wait below has finished.
        SettingsService::load(store, [&](const std::optional<SettingsMap>& map, const QString& error) {
            result = {map, error};
            done = true;
        });
        // Checked immediately after the call: a callback that ran synchronously would already have
        // set done.
        EXPECT_FALSE(done) << "answers on a later turn of the event loop";
        // If no answer arrives within 2000 ms the test fails here.
        EXPECT_TRUE(ORLIX_WAIT_FOR(done, 2000));
        return result;
    }
    // With a templateName the map is stored under that template's entry through saveTemplate;
    // otherwise it becomes the settings in force through save. Either way the callback's error
    // text is returned, and an empty text means success.
    QString save(Preferences& store, const SettingsMap& map, const char* templateName = nullptr)
    {
        // A sentinel that no answer is expected to equal, so the wait can tell "not answered yet"
        // apart from an empty success text.
        QString error = QStringLiteral("not answered");
        auto done = [&](const QString& e) { error = e; };
        if (templateName)
            SettingsService::saveTemplate(store, templateName, map, done);
        else
            SettingsService::save(store, map, done);
        EXPECT_TRUE(ORLIX_WAIT_FOR(error != QStringLiteral("not answered"), 2000));
        return error;
    }

    // Each test reaches this only through path(), which names the same file in it every time.
    QTemporaryDir dir;
};

} // namespace

// Template A is consulted only while BKLSettings is absent. Once that key exists, even holding {}
// or text that does not parse, its content alone decides the result, and unreadable content gives
// no map rather than template A.
TEST_F(SettingsStoreTest, LoadFallsBackToTemplateAOnlyWhenNothingIsStored)
{
    Preferences store(path());
    EXPECT_EQ(load(store).map, std::nullopt) << "first start";

    storeRaw(QStringLiteral("BKLSettings_A"), QStringLiteral(R"({"companyName":"Store A"})"));
    // Two separate loads run here, and each waits on its own.
    ASSERT_TRUE(load(store).map);
    EXPECT_EQ((*load(store).map)["companyName"], "Store A");

    struct Case {
        const char* stored;
        std::optional<json> expected;
    };
    // Template A from above stays stored through every case, so a case expecting nullopt also
    // shows that the fallback was not taken.
    const Case cases[] = {
        {"{}", json::object()},   // an empty map is valid and stops the fallback
        {"[1, 2]", std::nullopt}, // an array is no settings map
        {"not json {", std::nullopt}, {"\"text\"", std::nullopt}, {R"({"language":"de"})", json {{"language", "de"}}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same key, so nothing from the previous case lingers.
        storeRaw(QStringLiteral("BKLSettings"), QString::fromUtf8(c.stored));
        EXPECT_EQ(load(store).map, c.expected) << c.stored;
        EXPECT_EQ(raw(QStringLiteral("BKLSettings")), QString::fromUtf8(c.stored)) << "a read never rewrites";
    }
}

// loadTemplateNow returns its result at once, without the wait the fixture's load needs.
TEST_F(SettingsStoreTest, TemplatesHaveNoFallbackAndWriteOnlyTheirOwnEntry)
{
    Preferences store(path());
    EXPECT_EQ(SettingsService::loadTemplateNow(store, "C").map, std::nullopt) << "never saved";
    // The template name is appended to "BKLSettings_", as the entries planted in the other tests
    // assume.
    EXPECT_EQ(SettingsService::templateKey("B"), QStringLiteral("BKLSettings_B"));

    storeRaw(QStringLiteral("BKLSettings"), QStringLiteral(R"({"companyName":"In force"})"));
    // Saving template B must leave the settings in force exactly as they were planted.
    EXPECT_EQ(save(store, json {{"companyName", "Template B"}}, "B"), QString());
    EXPECT_EQ(raw(QStringLiteral("BKLSettings")), QStringLiteral(R"({"companyName":"In force"})"));
    EXPECT_EQ((*SettingsService::loadTemplateNow(store, "B").map)["companyName"], "Template B");
    // Template A was never saved here, and BKLSettings does not stand in for it.
    EXPECT_EQ(SettingsService::loadTemplateNow(store, "A").map, std::nullopt);
}

TEST_F(SettingsStoreTest, SavesTheWholeMapInOrderWithFloatingPointNumbersAndNoLegacyKey)
{
    Preferences store(path());
    SettingsMap map = defaultSettingsMap();
    // invoiceUrl is the legacy key; it is set here so that the save has something to drop.
    map["invoiceUrl"] = "https://old.example";
    map["companyName"] = "Main Street Gold";
    EXPECT_EQ(save(store, map), QString());
    const std::string text = raw(QStringLiteral("BKLSettings")).toStdString();
    EXPECT_EQ(text.find("invoiceUrl"), std::string::npos);
    // The map is written in table order, so companyName precedes companyAddress and
    // pawnExtensionPct precedes payFactors.
    EXPECT_LT(text.find("\"companyName\""), text.find("\"companyAddress\""));
    EXPECT_LT(text.find("\"pawnExtensionPct\""), text.find("\"payFactors\""));
    // Whole numbers are written as floating point, 100 as 100.0 and 0 as 0.0, at the top level and
    // inside the nested factor maps alike.
    EXPECT_NE(text.find("\"retailDiscount\":100.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Gold - Bullion +-\":0.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"24k\":99.9"), std::string::npos) << text;

    // A stored legacy key is dropped on load as well, keeping the order of the rest.
    storeRaw(QStringLiteral("BKLSettings"), QStringLiteral(R"({"a":1,"invoiceUrl":"x","b":2})"));
    // ordered_json keeps insertion order, so the dump also shows that a and b kept their places
    // once invoiceUrl was removed.
    EXPECT_EQ(load(store).map->dump(), R"({"a":1,"b":2})");
}

// dropLegacyInvoiceUrl returns a changed copy and leaves its argument untouched. A map without the
// key comes back unchanged, with z still before a and nothing sorted.
TEST(LegacyInvoiceUrl, IsDroppedWithoutTouchingTheGivenMap)
{
    const json with {{"a", 1}, {"invoiceUrl", nullptr}, {"b", 2}};
    const json without = dropLegacyInvoiceUrl(with);
    EXPECT_EQ(without.dump(), R"({"a":1,"b":2})");
    EXPECT_TRUE(with.contains("invoiceUrl"));
    const json plain {{"z", 1}, {"a", 2}};
    EXPECT_EQ(dropLegacyInvoiceUrl(plain).dump(), plain.dump());
}

TEST(SettingKeys, TableHoldsEveryKeyWithItsDefault)
{
    const SettingsMap defaults = defaultSettingsMap();
    // One default per table entry, so the loop below can walk the defaults and the table in step.
    ASSERT_EQ(defaults.size(), settingKeys().size());
    std::size_t i = 0;
    // items() of an ordered_json visits keys in insertion order, which is what lets i index
    // settingKeys() in parallel.
    for (const auto& [key, value] : defaults.items()) {
        EXPECT_EQ(key, settingKeys()[i++].key) << "written in table order";
        EXPECT_TRUE(hasSettingType(defaults, key)) << key;
    }
    // One pay factor per metal choice; SetupDrafts tests count 14 choices as well.
    EXPECT_EQ(defaults["payFactors"].size(), 14u);
    EXPECT_EQ(defaults["payFactors"]["Silver - Morgan/Peace"], 0.0);
    EXPECT_EQ(defaults["payFactors"]["Silver - Weighted"], 100.0);
    EXPECT_EQ(defaults["goldDiscountFactors"].size(), 9u);
    // hasSettingType checks the JSON type as well as the key, so "90" as text does not pass for
    // the number 90.
    EXPECT_FALSE(hasSettingType(json {{"retailDiscount", "90"}}, "retailDiscount"))
        << "a string where a number belongs";
}

// Whatever starts from the defaults reads them from the table: the valuation's settings,
// the weighted setup shares (also the fallback for an unreadable share) and the factor maps.
TEST(SettingKeys, EveryDefaultComesFromTheTable)
{
    const SettingsMap defaults = defaultSettingsMap();
    const PricingSettings pricing = defaultPricingSettings();
    EXPECT_EQ(pricing.retailDiscount, defaults["retailDiscount"]);
    EXPECT_EQ(pricing.watchPct, defaults["watchPct"]);
    EXPECT_EQ(pricing.numismaticPct, defaults["numismaticPct"]);
    EXPECT_EQ(pricing.weightedPct, defaults["weightedPct"]);
    // Both factor maps must match the table entry for entry, in size and in every value.
    for (const char* key : {"payFactors", "goldDiscountFactors"}) {
        const FactorMap factors = defaultFactorMap(key);
        EXPECT_EQ(factors.size(), defaults[key].size()) << key;
        for (const auto& [name, value] : defaults[key].items())
            EXPECT_EQ(factors.at(name), value.get<double>()) << key << " " << name;
    }
    EXPECT_EQ(pricing.payFactors, defaultFactorMap("payFactors"));
    EXPECT_EQ(pricing.goldDiscountFactors, defaultFactorMap("goldDiscountFactors"));

    // A default-constructed setup must start from the table's shares.
    const WeightedSetup setup;
    EXPECT_EQ(setup.flatwarePct, defaults["weightedFlatwarePct"]);
    EXPECT_EQ(setup.knifePct, defaults["weightedKnifePct"]);
    // Both shares are unreadable strings. The result takes the table defaults, not the {50, 50}
    // passed in.
    const WeightedSetup unreadable =
        WeightedSetup::fromSettings(json {{"weightedFlatwarePct", "x"}, {"weightedKnifePct", "y"}}, {50, 50});
    EXPECT_EQ(unreadable.flatwarePct, defaults["weightedFlatwarePct"]);
    EXPECT_EQ(unreadable.knifePct, defaults["weightedKnifePct"]);

    // The single-value lookups read from the same table as defaultSettingsMap.
    EXPECT_EQ(defaultNumber("pawnExtensionPct"), defaults["pawnExtensionPct"]);
    EXPECT_EQ(std::string(defaultText("businessType")), defaults["businessType"]);
}

// The store itself failing: the caller hears of it, and nothing pretends success.
TEST_F(SettingsStoreTest, AStoreThatCannotBeReadOrWrittenReportsAnError)
{
    // Checked by what even an administrator cannot get past (tests may run as root): the
    // preferences file is a folder, or its folder is a plain file.
    const QString folderInTheWay = dir.filePath(QStringLiteral("folder.conf"));
    // A folder stands where the preferences file belongs.
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));
    // A plain file stands where the preferences folder belongs, so nothing under it can be
    // created.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString underAFile = dir.filePath(QStringLiteral("plain/Orlix.conf"));

    // Loading from an unusable store gives no map and a non-empty error. Unreadable content in a
    // usable file gives no error at all (see the test below).
    Preferences unreadable(folderInTheWay);
    const auto loaded = load(unreadable);
    EXPECT_EQ(loaded.map, std::nullopt);
    EXPECT_FALSE(loaded.error.isEmpty());
    // Both obstacles must fail the save of the settings in force with the same wording, and the
    // template save must fail as well.
    for (const QString& where : {folderInTheWay, underAFile}) {
        Preferences store(where);
        const QString error = save(store, defaultSettingsMap());
        EXPECT_TRUE(error.contains(QStringLiteral("cannot be accessed"))) << error.toStdString();
        EXPECT_FALSE(save(store, json::object(), "A").isEmpty());
    }
}

TEST_F(SettingsStoreTest, ADamagedEntryLeavesTheOthersReadable)
{
    Preferences store(path());
    ASSERT_EQ(save(store, json {{"language", "fr"}}), QString());
    ASSERT_EQ(save(store, json {{"companyName", "B"}}, "B"), QString());
    // Truncated JSON stored as template C.
    storeRaw(QStringLiteral("BKLSettings_C"), QStringLiteral("{\"companyName\": \"trunc"));
    // A line of garbage in the file itself costs only that line.
    QFile file(path());
    // Appends a line that is no setting to the file itself.
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A line of bytes that holds no setting.
    file.write("\x01\x02 ]]] not a setting\n");
    file.close();

    EXPECT_EQ(SettingsService::loadTemplateNow(store, "C").map, std::nullopt);
    EXPECT_EQ((*load(store).map)["language"], "fr");
    EXPECT_EQ((*SettingsService::loadTemplateNow(store, "B").map)["companyName"], "B");
    // Saving the settings in force rewrites the file; the check after it shows that template B
    // survives that rewrite.
    ASSERT_EQ(save(store, json {{"language", "es"}}), QString());
    EXPECT_EQ((*SettingsService::loadTemplateNow(store, "B").map)["companyName"], "B");
}

// A stored entry that no settings map could be: nested beyond any limit or holding a number
// beyond the range of a double. It reads as unreadable (the defaults apply) and costs
// nothing else; a nesting well inside the limit still reads.
TEST_F(SettingsStoreTest, AnEntryNestedTooDeeplyOrOutOfRangeIsUnreadable)
{
    // nested(2) gives {"language":"de","x":[[]]}: a readable language field next to a chain of
    // empty arrays, depth levels deep.
    const auto nested = [](int depth) {
        return QStringLiteral("{\"language\":\"de\",\"x\":") + QString(depth, QLatin1Char('[')) +
            QString(depth, QLatin1Char(']')) + QStringLiteral("}");
    };
    struct Case {
        QString stored;
        bool readable;
    };
    // The first case is only opening brackets and never closes. Depth 70 is rejected and depth 40
    // is read. The 1e400 cases lie beyond the range of a double in either direction.
    const Case cases[] = {
        {QString(110000, QLatin1Char('[')), false},
        {nested(110000), false},
        {nested(70), false},
        {nested(40), true},
        {QStringLiteral("{\"language\":\"de\",\"pad\":1e400}"), false},
        {QStringLiteral("{\"language\":\"de\",\"pad\":-1e400}"), false},
    };
    for (const Case& c : cases) {
        // A new Preferences for each case, so no state held from the previous case carries over.
        Preferences store(path());
        storeRaw(QStringLiteral("BKLSettings"), c.stored);
        // The same text is planted as template B, so that loadTemplateNow is held to the same
        // rule.
        storeRaw(QStringLiteral("BKLSettings_B"), c.stored);
        const auto loaded = load(store);
        // Unreadable content counts as no settings, not as an error: the defaults apply silently.
        EXPECT_EQ(loaded.error, QString());
        // Only the first 60 characters go into a failure message, since some of the texts are very
        // long.
        EXPECT_EQ(loaded.map.has_value(), c.readable) << c.stored.left(60).toStdString();
        if (loaded.map) {
            EXPECT_EQ((*loaded.map)["language"], "de");
        }
        EXPECT_EQ(SettingsService::loadTemplateNow(store, "B").map.has_value(), c.readable);
    }
}

// The file holds the shop's business data: the user's alone, and so is every folder made
// for it. A file that an earlier version left readable by everyone is tightened.
TEST_F(SettingsStoreTest, TheStoreIsTheUsersAlone)
{
    // Read and write for the owner, and nothing more.
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Neither folder exists yet, so the save must create both.
    const QString nestedPath = dir.filePath(QStringLiteral("config/Brackenlow/Orlix.conf"));
    Preferences fresh(nestedPath);
    ASSERT_EQ(save(fresh, defaultSettingsMap()), QString());
    // Masked with ownerOnly and others so that the owner's execute bit and Qt's current-user bits
    // do not affect the comparison.
    EXPECT_EQ(QFileInfo(nestedPath).permissions() & (ownerOnly | others), ownerOnly);
    for (const char* folder : {"config", "config/Brackenlow"})
        EXPECT_EQ(QFileInfo(dir.filePath(QString::fromLatin1(folder))).permissions() & others, 0) << folder;
    // A template save rewrites the file; the check after it shows the permissions hold.
    ASSERT_EQ(save(fresh, json {{"language", "fr"}}, "B"), QString());
    EXPECT_EQ(QFileInfo(nestedPath).permissions() & others, 0) << "a later write keeps it";
    EXPECT_EQ((*SettingsService::loadTemplateNow(fresh, "B").map)["language"], "fr");

    // Creates a file that group and others can read; a save through a new Preferences must clear
    // those bits.
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(old.setPermissions(ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Preferences earlier(path());
    ASSERT_EQ(save(earlier, defaultSettingsMap()), QString());
    // Only the group and other bits are checked here, because the file already had the owner's
    // read and write bits before the save.
    EXPECT_EQ(QFileInfo(path()).permissions() & others, 0);
}
