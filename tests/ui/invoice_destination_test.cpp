// The invoice-destination section of the setup view, driven through its real widgets over the
// calculator screen: the chips and their default, the stored invoice settings, and pairing
// with the sample shop website over HTTPS on 127.0.0.1 (the secret store is the recording one).
#include "sample_server_process.h"
#include "screens/calculator_screen.h"
#include "support/recording_secret_store.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui_support.h"
#include "views/invoice_destination_section.h"
#include "views/setup_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Fixture over the calculator screen with a local shop server started with the pairing code
// 123456789 and a recording secret store as the platform's. The test authority's certificates are
// trusted for the shop connection, so pairing runs over real HTTPS on this machine.
class InvoiceDestinationTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // Without the server no test here can run, so SetUp stops the test.
        ASSERT_TRUE(server.started());
        platform.secretStore = &store;
        shop.caCertificates = SampleServerProcess::testAuthority();
        openScreen();
    }

    // Opens the view with the header's button and waits for the stored settings.
    InvoiceDestinationSection* open()
    {
        QTest::mouseClick(find<QPushButton>(screen, "header-setup"), Qt::LeftButton);
        auto* view = screen->findChild<SetupView*>();
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        auto* section = view->invoiceSection();
        // The section reads the stored settings after the view opens; waiting for loaded() keeps
        // the chips from being read before that. EXPECT is used rather than ASSERT because this
        // function returns a value.
        EXPECT_TRUE(ORLIX_WAIT_FOR(section->loaded(), 5000)) << "the stored settings were never read";
        EXPECT_TRUE(ORLIX_WAIT_FOR(view->isVisible(), 5000));
        return section;
    }
    void exitView()
    {
        QTest::mouseClick(find<QPushButton>(screen, "setup-exit"), Qt::LeftButton);
        ASSERT_EVENTUALLY(screen->findChild<SetupView*>() == nullptr);
    }
    // Each chip is named "<row>-<value>". The values whose "chosen" property is true are joined
    // with commas; chips that don't exist are skipped, so when none is chosen the result is empty.
    static QString highlighted(const QWidget* section, const char* row, const std::vector<const char*>& values)
    {
        QStringList chosen;
        for (const char* value : values) {
            const QString name = QString::fromLatin1(row) + QLatin1Char('-') + QString::fromLatin1(value);
            if (auto* chip = section->findChild<QPushButton*>(name); chip && chip->property("chosen").toBool())
                chosen << QString::fromLatin1(value);
        }
        return chosen.join(QLatin1Char(','));
    }
    static QString destination(const QWidget* section)
    {
        return highlighted(section, "setup-destination", {"orlixshop", "email", "device"});
    }
    static QString recipients(const QWidget* section)
    {
        return highlighted(section, "setup-recipients", {"customer", "owner", "both"});
    }
    // Selecting all and deleting first makes the field hold only the new text, entered key by key
    // as a person types it.
    static void type(QWidget* section, const char* name, const QString& text)
    {
        auto* line = find<QLineEdit>(section, name);
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }
    // The stored invoice settings parsed, or an empty object when the key holds nothing.
    AnswerJson storedInvoiceSettings() const
    {
        const auto text = prefs().readText(QString::fromLatin1(invoiceSettingsKey));
        return text.value ? AnswerJson::parse(text.value->toStdString()) : AnswerJson();
    }

    RecordingSecretStore store;
    SampleServerProcess server {{QStringLiteral("--shop-code"), QStringLiteral("123456789")}};
};

// What is stored decides the chips; Exit writes the stored form back, the owner's address trimmed.
TEST_F(InvoiceDestinationTest, StoredSettingsAndTheDefaultRule)
{
    // A pairing written as JSON into the preferences makes the section start paired, with no
    // server involved.
    const ShopPairing pairing {"https://shop.test", "https://shop.test/wp-json/", "k1", "Shop"};
    // From the table: with nothing stored, or text that isn't JSON, the destination defaults to
    // the shop when paired and to email otherwise. An unknown destination or recipients value
    // falls back to that default, and a destination written back as "" means the default, not a
    // choice.
    const struct {
        const char* stored; // null: nothing stored
        bool paired;
        const char* destination;
        const char* recipients;
        const char* savedDestination;
    } cases[] = {
        {nullptr, false, "email", "both", ""},
        {nullptr, true, "orlixshop", "both", ""},
        {R"({"destination":"fax","ownerEmail":" me@shop.test ","recipients":"owner"})", false, "email", "owner", ""},
        {R"({"destination":"orlixshop","recipients":"nobody"})", false, "orlixshop", "both", "orlixshop"},
        {R"({"destination":"device"})", true, "device", "both", "device"},
        {"not json", true, "orlixshop", "both", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        Preferences store = prefs();
        // Every stored preference is removed first, so one case's keys don't reach the next; in
        // this loop `store` is these Preferences, not the fixture's secret store.
        QSettings(store.location(), QSettings::NativeFormat).clear();
        if (c.stored) {
            // writeText returns an empty string on success.
            ASSERT_EQ(store.writeText(QString::fromLatin1(invoiceSettingsKey), QString::fromUtf8(c.stored)), QString());
        }
        if (c.paired) {
            ASSERT_EQ(
                store.writeText(QString::fromLatin1(shopPairingKey), QString::fromStdString(pairing.toJson().dump())),
                QString());
        }
        InvoiceDestinationSection* section = open();
        ASSERT_NE(section, nullptr);
        // The chips are set only once the stored settings are read, hence the wait.
        ASSERT_EVENTUALLY(destination(section) == QString::fromLatin1(c.destination));
        EXPECT_EQ(recipients(section), QString::fromLatin1(c.recipients));
        EXPECT_EQ(find<QWidget>(section, "setup-shop-paired-row")->isVisible(), c.paired);
        EXPECT_EQ(find<QWidget>(section, "setup-shop-unpaired-row")->isVisible(), !c.paired);
        if (c.paired) {
            EXPECT_EQ(textOf(section, "setup-shop-paired"), QStringLiteral("Paired with Shop (https://shop.test)"));
            EXPECT_EQ(find<QLineEdit>(section, "setup-shop-site")->text(), QStringLiteral("https://shop.test"));
        }
        exitView();
        const AnswerJson saved = storedInvoiceSettings();
        // A missing key reads as "?", which matches no case, so Exit must write all three keys.
        EXPECT_EQ(saved.value("destination", std::string("?")), c.savedDestination);
        EXPECT_EQ(saved.value("recipients", std::string("?")), c.recipients);
        EXPECT_EQ(saved.value("ownerEmail", std::string("?")),
                  c.stored && std::string(c.stored).find("me@") != std::string::npos ? "me@shop.test" : "");
    }

    // Chips chosen in the view are stored on Exit.
    InvoiceDestinationSection* section = open();
    ASSERT_NE(section, nullptr);
    QTest::mouseClick(find<QPushButton>(section, "setup-destination-device"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(section, "setup-recipients-customer"), Qt::LeftButton);
    EXPECT_EQ(destination(section), QStringLiteral("device"));
    EXPECT_EQ(recipients(section), QStringLiteral("customer"));
    type(section, "setup-owner-email", QStringLiteral("  boss@shop.test "));
    exitView();
    // The owner's address is stored without the spaces typed around it.
    EXPECT_EQ(storedInvoiceSettings().dump(),
              R"({"destination":"device","ownerEmail":"boss@shop.test","recipients":"customer"})");
}

// Pairing with the sample shop from the view, then unpairing; both buttons are inert meanwhile.
TEST_F(InvoiceDestinationTest, PairsAndUnpairsWithTheShop)
{
    InvoiceDestinationSection* section = open();
    ASSERT_NE(section, nullptr);
    ASSERT_EVENTUALLY(destination(section) == QStringLiteral("email"));
    type(section, "setup-shop-site", server.baseUrl());
    // With its spaces the code is still the server's 123456789, so the pairing succeeds.
    type(section, "setup-shop-code", QStringLiteral("123 456 789"));
    QTest::mouseClick(find<QPushButton>(section, "setup-pair"), Qt::LeftButton);
    // The section is busy from the click on, and both buttons stay disabled until it ends.
    EXPECT_TRUE(section->pairBusy());
    EXPECT_FALSE(find<QPushButton>(section, "setup-pair")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(section, "setup-unpair")->isEnabled());
    // A second press while busy starts nothing.
    section->pairShop();

    ASSERT_TRUE(ORLIX_WAIT_FOR(!section->pairBusy(), 30000));
    // The server saw a single pairing request, so the second call made while busy sent nothing.
    EXPECT_EQ(server.count(QStringLiteral("route=device/pair")), 1);
    EXPECT_TRUE(find<QWidget>(section, "setup-shop-paired-row")->isVisible());
    EXPECT_EQ(textOf(section, "setup-shop-paired"),
              QStringLiteral("Paired with Sample Gold & Pawn (%1)").arg(server.baseUrl()));
    EXPECT_EQ(find<QLineEdit>(section, "setup-shop-code")->text(), QString());
    EXPECT_EQ(screen->findChild<SetupView*>()->toast(), QStringLiteral("Paired with Sample Gold & Pawn."));
    EXPECT_EQ(destination(section), QStringLiteral("orlixshop"));
    EXPECT_TRUE(find<QPushButton>(section, "setup-unpair")->isEnabled());
    // Saved at once, not only on Exit.
    EXPECT_EQ(storedInvoiceSettings().value("destination", std::string("?")), "");
    // Pairing also keeps one seed entry in the secret store; unpairing removes it.
    EXPECT_EQ(store.entries.count(QString::fromLatin1(shopSeedKey)), 1u);

    // The shop chip is chosen by hand before unpairing. That choice stays, but without a pairing
    // effectiveDestination gives email.
    QTest::mouseClick(find<QPushButton>(section, "setup-destination-orlixshop"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(section, "setup-unpair"), Qt::LeftButton);
    EXPECT_FALSE(find<QPushButton>(section, "setup-pair")->isEnabled());
    ASSERT_TRUE(ORLIX_WAIT_FOR(!section->pairBusy(), 30000));
    EXPECT_TRUE(find<QWidget>(section, "setup-shop-unpaired-row")->isVisible());
    EXPECT_EQ(destination(section), QStringLiteral("orlixshop")); // the choice stays
    EXPECT_EQ(effectiveDestination(section->invoiceSettings(), section->pairing().has_value()),
              InvoiceDestination::email);
    // Unpairing removes the stored pairing as well.
    EXPECT_FALSE(prefs().readText(QString::fromLatin1(shopPairingKey)).value.has_value());
    EXPECT_EQ(store.entries.count(QString::fromLatin1(shopSeedKey)), 0u);
}

// A refused pairing: the alert with the shop's own message; the typed site and code stay.
TEST_F(InvoiceDestinationTest, APairingFailureAlertsAndKeepsWhatWasTyped)
{
    const struct {
        QString site;
        const char* code;
        QString message;
    } cases[] = {
        {server.baseUrl(), "111111111", QStringLiteral("Pairing failed: The pairing code is wrong or has expired.")},
        {QStringLiteral("http://shop.example.com"), "123456789",
         QStringLiteral("Pairing failed: The shop's website must use https://.")},
    };
    InvoiceDestinationSection* section = open();
    ASSERT_NE(section, nullptr);
    for (const auto& c : cases) {
        type(section, "setup-shop-site", c.site);
        type(section, "setup-shop-code", QString::fromLatin1(c.code));
        QTest::mouseClick(find<QPushButton>(section, "setup-pair"), Qt::LeftButton);
        ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
        EXPECT_EQ(screen->openDialog()->message(), c.message);
        // press(0) closes the alert before the section's state is checked.
        screen->openDialog()->press(0);
        EXPECT_FALSE(section->pairBusy());
        EXPECT_TRUE(find<QPushButton>(section, "setup-pair")->isEnabled());
        EXPECT_TRUE(find<QWidget>(section, "setup-shop-unpaired-row")->isVisible());
        EXPECT_EQ(find<QLineEdit>(section, "setup-shop-site")->text(), c.site);
        EXPECT_EQ(find<QLineEdit>(section, "setup-shop-code")->text(), QString::fromLatin1(c.code));
        // A failed pairing leaves the secret store empty.
        EXPECT_TRUE(store.entries.empty());
    }
}

} // namespace
