// The setup view's decisions without any widget: Exit, the templates' save and load, and the
// notices and alerts that follow, against a real preferences store.
#include "controllers/setup_workflow.h"

#include "base/i18n.h"
#include "base/qt_strings.h"
#include "services/settings_service.h"
#include "support/qt_printers.h"
#include "support/screen_services.h"
#include "support/wait.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

class SetupWorkflowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString storePath() const { return dir.filePath(QStringLiteral("Orlix.conf")); }
    const CalculatorState& state() const { return controller.state(); }

    // The settings the store holds now; empty while nothing is stored.
    SettingsMap stored() const
    {
        return SettingsService::loadNow(Preferences(storePath())).map.value_or(SettingsMap::object());
    }
    std::optional<SettingsMap> storedTemplate(const std::string& name) const
    {
        return SettingsService::loadTemplateNow(Preferences(storePath()), name).map;
    }
    void storeTemplate(const std::string& name, const char* json)
    {
        Preferences store(storePath());
        ASSERT_EQ(SettingsService::saveNow(store, SettingsService::templateKey(name), SettingsMap::parse(json)),
                  QString());
    }

    // A workflow whose signals are all recorded.
    struct Recorded {
        explicit Recorded(CalculatorController& controller)
            : workflow(controller)
        {
        }
        SetupWorkflow workflow;
        QSignalSpy replaced {&workflow, &SetupWorkflow::draftsReplaced};
        QSignalSpy labelChanged {&workflow, &SetupWorkflow::templateLabelChanged};
        QSignalSpy notices {&workflow, &SetupWorkflow::notice};
        QSignalSpy alerts {&workflow, &SetupWorkflow::alert};

        QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last().at(0).toString(); }
        QString lastAlert() const { return alerts.isEmpty() ? QString() : alerts.last().at(0).toString(); }
        // Waits for the next of the signals that end a template's save or load.
        bool answered()
        {
            const qsizetype before = notices.size() + alerts.size();
            return ORLIX_WAIT_FOR(notices.size() + alerts.size() > before, 5000);
        }
    };

    QTemporaryDir dir;
    ScreenServices services;
    CalculatorController controller {services.forScreen(Preferences(storePath()))};
};

} // namespace

// Exit reads the drafts, puts them in force and writes every setting with the template's
// label; a second Exit while the view closes does nothing.
TEST_F(SetupWorkflowTest, ExitPutsTheDraftsInForceAndSavesThemOnce)
{
    Recorded r(controller);
    SetupDrafts& drafts = r.workflow.drafts();
    EXPECT_EQ(drafts.templateLabel, "");
    drafts.company = "  Gold & Co ";
    drafts.retail = "250";
    drafts.language = "de";
    drafts.templateLabel = "(B: Estate)";
    ASSERT_TRUE(r.workflow.exit());

    EXPECT_EQ(state().companyName, "Gold & Co");
    EXPECT_EQ(state().retailDiscount, 200);
    EXPECT_EQ(state().language, "de");
    EXPECT_EQ(state().activeTemplateLabel, "(B: Estate)");
    ASSERT_EVENTUALLY(stored().contains("companyName"));
    const SettingsMap map = stored();
    for (const SettingKey& key : settingKeys())
        EXPECT_TRUE(map.contains(key.key)) << key.key;
    EXPECT_EQ(map.at("retailDiscount"), 200.0);
    EXPECT_EQ(map.at("activeTemplateLabel"), "(B: Estate)");

    drafts.company = "Typed while closing";
    EXPECT_FALSE(r.workflow.exit());
    EXPECT_EQ(state().companyName, "Gold & Co");
    EXPECT_EQ(r.alerts.size(), 0);
    EXPECT_EQ(r.notices.size(), 0);
}

// Template A's description and label are read when the view opens; nothing else of it is
// taken, and the label names A whichever settings are in force.
TEST_F(SetupWorkflowTest, PreloadTakesOnlyTemplateAsDescriptionAndLabel)
{
    const struct {
        const char* stored; // nullptr: template A never saved
        const char* desc;
        const char* label;
    } cases[] = {
        {nullptr, "", "(A)"},
        {R"({"companyName": "A Co", "templateDesc": " Estate sales ", "language": "fr"})", "Estate sales",
         "(A: Estate sales)"},
        {R"({"companyName": "A Co"})", "", "(A)"},
    };
    controller.applySettings(SettingsMap {{"companyName", "In force"}, {"activeTemplateLabel", "(C)"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "never saved");
        if (c.stored)
            storeTemplate("A", c.stored);
        Recorded r(controller);
        r.workflow.drafts().desc = "typed before";
        r.workflow.preloadTemplateA();
        ASSERT_TRUE(r.replaced.wait(5000));
        const SetupDrafts& drafts = r.workflow.drafts();
        EXPECT_EQ(drafts.desc, c.desc);
        EXPECT_EQ(drafts.templateLabel, c.label);
        EXPECT_EQ(drafts.company, "In force");
        EXPECT_EQ(drafts.language, "en");
        EXPECT_EQ(r.notices.size(), 0);
        EXPECT_EQ(r.alerts.size(), 0);
    }
}

// A save stores the drafts as the template (trimmed description, never the label in force),
// names it in the header and a notice, and puts the drafts in force at once.
TEST_F(SetupWorkflowTest, SaveStoresTheTemplateAndPutsItInForce)
{
    const struct {
        const char* name;
        const char* language;
        const char* desc;
        const char* label;
        QString notice;
    } cases[] = {
        {"B", "en", " Estate sales ", "(B: Estate sales)", QStringLiteral("Template B: Estate sales saved.")},
        {"A", "en", "", "(A)", QStringLiteral("Template A saved.")},
        {"C", "de", "Münzen", "(C: Münzen)", QStringLiteral("Vorlage C: Münzen gespeichert.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r(controller);
        SetupDrafts& drafts = r.workflow.drafts();
        drafts.company = std::string(c.name) + " Co";
        drafts.desc = c.desc;
        drafts.language = c.language;
        drafts.templateLabel = "(D)";
        r.workflow.saveTemplate(c.name);
        ASSERT_TRUE(r.answered());
        EXPECT_EQ(r.lastNotice(), c.notice);
        EXPECT_EQ(r.alerts.size(), 0);
        EXPECT_EQ(r.labelChanged.size(), 1);
        EXPECT_EQ(r.replaced.size(), 0) << "the other drafts stay as typed";
        EXPECT_EQ(drafts.templateLabel, c.label);
        EXPECT_EQ(drafts.desc, c.desc);

        EXPECT_EQ(state().companyName, drafts.company);
        EXPECT_EQ(state().language, c.language);
        EXPECT_EQ(state().activeTemplateLabel, c.label);
        const std::optional<SettingsMap> saved = storedTemplate(c.name);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->at("companyName"), drafts.company);
        EXPECT_EQ(saved->at("templateDesc"), trimmedText(c.desc));
        EXPECT_FALSE(saved->contains("activeTemplateLabel"));
        EXPECT_EVENTUALLY(stored().value("activeTemplateLabel", "") == c.label);
        // The view stays open: Exit still puts the drafts in force.
        EXPECT_TRUE(r.workflow.exit());
    }
}

// A load puts the stored template onto the drafts only; the notice speaks the loaded
// language. A template never saved is an alert in the draft language, and the drafts stay.
TEST_F(SetupWorkflowTest, LoadFillsTheDraftsOnly)
{
    storeTemplate("C", R"({"companyName": "C Co", "templateDesc": "Coins", "language": "fr",
                           "retailDiscount": 90.0, "payFactors": {"Silver": 80.5}})");
    storeTemplate("B", R"({"companyName": "B Co"})");
    const struct {
        const char* name;
        const char* language; // of the drafts before the load
        QString notice;       // empty: an alert instead
        QString alert;
        const char* company; // the draft afterwards
        const char* label;
    } cases[] = {
        {"C", "en", trq(QStringLiteral("fr"), "setupToastLoaded", {{"L", "C"}, {"D", "Coins"}}), QString(), "C Co",
         "(C: Coins)"},
        {"B", "de", QStringLiteral("Vorlage B geladen."), QString(), "B Co", "(B)"},
        {"D", "en", QString(), QStringLiteral("Not Found: Template D has not been saved yet."), "Typed", "(A)"},
        {"D", "de", QString(), QStringLiteral("Nicht gefunden: Vorlage D wurde noch nicht gespeichert."), "Typed",
         "(A)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.language);
        Recorded r(controller);
        SetupDrafts& drafts = r.workflow.drafts();
        drafts.company = "Typed";
        drafts.language = c.language;
        drafts.templateLabel = "(A)";
        r.workflow.loadTemplate(c.name);
        ASSERT_TRUE(r.answered());
        EXPECT_EQ(r.lastNotice(), c.notice);
        EXPECT_EQ(r.lastAlert(), c.alert);
        EXPECT_EQ(r.replaced.size(), c.notice.isEmpty() ? 0 : 1);
        EXPECT_EQ(drafts.company, c.company);
        EXPECT_EQ(drafts.templateLabel, c.label);
        EXPECT_EQ(state().companyName, "") << "a load changes only the drafts";
        EXPECT_EQ(state().activeTemplateLabel, "");
    }
    Recorded r(controller);
    r.workflow.loadTemplate("C");
    ASSERT_TRUE(r.answered());
    EXPECT_EQ(r.workflow.drafts().retail, "90.0");
    EXPECT_EQ(*draftText(r.workflow.drafts().factorCtrls, "Silver"), "80.5");
    ASSERT_TRUE(r.workflow.exit());
    EXPECT_EQ(state().companyName, "C Co");
    EXPECT_EQ(state().language, "fr");
    EXPECT_EQ(state().retailDiscount, 90.0);
    EXPECT_EQ(state().activeTemplateLabel, "(C: Coins)");
}

// A store that cannot be read or written: the alert names the template and the error, and
// neither the drafts, the label nor the settings in force change.
TEST_F(SetupWorkflowTest, AFailingStoreAlertsAndChangesNothing)
{
    // The store becomes a folder: nothing can be read from it or written to it.
    ASSERT_TRUE(QDir().mkpath(storePath()));
    const struct {
        bool save;
        const char* name;
        const char* language;
        QString message;
    } cases[] = {
        {true, "B", "en", QStringLiteral("Save Error: Could not save template B:\n")},
        {false, "C", "en", QStringLiteral("Load Error: Could not load template C:\n")},
        {true, "A", "de", QStringLiteral("Fehler beim Speichern: Vorlage A konnte nicht gespeichert werden:\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r(controller);
        SetupDrafts& drafts = r.workflow.drafts();
        drafts.company = "Typed";
        drafts.language = c.language;
        drafts.templateLabel = "(A)";
        const SetupDrafts before = drafts;
        if (c.save)
            r.workflow.saveTemplate(c.name);
        else
            r.workflow.loadTemplate(c.name);
        ASSERT_TRUE(r.answered());
        EXPECT_TRUE(r.lastAlert().startsWith(c.message)) << r.lastAlert().toStdString();
        EXPECT_GT(r.lastAlert().size(), c.message.size()) << "the error's own text is missing";
        EXPECT_EQ(r.notices.size(), 0);
        EXPECT_EQ(r.replaced.size() + r.labelChanged.size(), 0);
        EXPECT_EQ(drafts, before);
        EXPECT_EQ(state().companyName, "");
    }
}
