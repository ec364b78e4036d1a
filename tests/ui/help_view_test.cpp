// The help view opened with the header's "?": its three pages driven through their real
// widgets, in every language.
#include "base/i18n.h"
#include "models/help_texts.h"
#include "screens/calculator_screen.h"
#include "support/recording_launcher.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui_support.h"
#include "views/help_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Fixture over the whole calculator screen at 1000 × 720, with a recording launcher as the
// platform's. A link click is recorded in `opened`, and setting `urlError` makes the launcher
// report a failure.
class HelpViewTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        platform.launcher = &launcher;
        openScreen({1000, 720});
    }

    // Callers check the result against null before using the view.
    HelpView* open() { return openFromHeader<HelpView>("header-help"); }

    // Texts of every label with the given object name, in the order findChildren returns them,
    // which the tests compare as the page's order.
    static QStringList texts(const QWidget* root, const char* name)
    {
        QStringList list;
        for (const QLabel* label : root->findChildren<QLabel*>(QString::fromLatin1(name)))
            list << label->text();
        return list;
    }

    RecordingLauncher launcher;
};

TEST_F(HelpViewTest, TheHelpPageIsEnglishInEveryLanguage)
{
    // Titles of the setup help items in page order; they are the same English text whatever the
    // language.
    const QStringList titles = {
        QStringLiteral("Templates A / B / C / D"),
        QStringLiteral("Company Name"),
        QStringLiteral("Company Address"),
        QStringLiteral("Auction Premium %"),
        QStringLiteral("Numismatic % (of book value)"),
        QStringLiteral("Watch % (of melt value)"),
        QStringLiteral("Weighted % (of melt value)"),
        QStringLiteral("Flatware sterling %"),
        QStringLiteral("Knife handle sterling %"),
        QStringLiteral("Pad %"),
        QStringLiteral("Retail/Pawn Discount %"),
        QStringLiteral("Gold Bullion Offset $"),
        QStringLiteral("Silver Bullion Offset $"),
        QStringLiteral("Silver Coinage Offset $"),
        QStringLiteral("Silver Morgan/Peace Offset $"),
        QStringLiteral("Pay Factors (per metal)"),
        QStringLiteral("Gold Purity Discount Factors"),
        QStringLiteral("Creating an Invoice / Purchase Order"),
    };
    for (const Language& each : languages()) {
        const std::string language(each.code);
        SCOPED_TRACE(language);
        // The language is set before the view is opened, and the view is opened afresh for each
        // language.
        screen->controller().applySettings(SettingsMap {{"language", language}});
        HelpView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(textOf(view, "help-title"), QStringLiteral("Help"));
        EXPECT_EQ(textOf(view, "help-intro"),
                  QStringLiteral("Descriptions of each Setup field and the math behind special metal types."));
        EXPECT_EQ(texts(view, "help-item-title"), titles);
        // The back button is hidden on the help page; the about page shows it.
        EXPECT_FALSE(find<QPushButton>(view, "help-back")->isVisible());
        QTest::mouseClick(find<QPushButton>(view, "help-close"), Qt::LeftButton);
        // Close marks the view closed at once, but the widget goes away only after events are
        // processed, hence the wait.
        EXPECT_FALSE(screen->isViewOpen(CalculatorView::Help));
        EXPECT_EVENTUALLY(screen->findChild<HelpView*>() == nullptr);
    }
    // The formula lines are kept exactly.
    const HelpLocale& english = helpLocale("en");
    // The formulas are checked in the English help text itself, items 3 and 14, as exact
    // substrings.
    EXPECT_NE(english.setupItems.at(3).body.find("Auction Value = Melt Value ÷ (1 + Premium%) × (1 − Pad%)"),
              std::string::npos);
    EXPECT_NE(english.setupItems.at(14).body.find("Formula:  coins × 0.7734 ozt × (spot + offset) × retail discount"),
              std::string::npos);
}

TEST_F(HelpViewTest, TheAboutPageOpensTheMakersSiteAndGoesBack)
{
    HelpView* view = open();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(find<QPushButton>(view, "help-open-about"), Qt::LeftButton);
    // The page switch is waited for before its widgets are read.
    ASSERT_EVENTUALLY(view->showsAbout());
    EXPECT_EQ(textOf(view, "help-title"), QStringLiteral("About Brackenlow"));
    EXPECT_TRUE(find<QPushButton>(view, "help-back")->isVisible());
    EXPECT_EQ(find<QPushButton>(view, "help-back")->text(), QStringLiteral("← Help"));
    EXPECT_FALSE(textOf(view, "help-motto").isEmpty());
    EXPECT_FALSE(find<QWidget>(view, "help-skills")->findChildren<QLabel*>().isEmpty());
    auto* link = find<QPushButton>(view, "help-maker-link");
    EXPECT_EQ(link->text(), QString::fromStdString(makerWebAddress()) + QStringLiteral(" ↗"));
    QTest::mouseClick(link, Qt::LeftButton);
    // One click hands the launcher exactly the shown address, once.
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl(QString::fromStdString(makerWebAddress())));

    QTest::mouseClick(find<QPushButton>(view, "help-back"), Qt::LeftButton);
    // Back returns to the help page within the same view.
    EXPECT_FALSE(view->showsAbout());
    EXPECT_EQ(textOf(view, "help-title"), QStringLiteral("Help"));
}

// A computer without a browser that opens: the maker's link says so in the user's language,
// with the address to type in by hand, instead of doing nothing.
TEST_F(HelpViewTest, AMakersLinkNoBrowserOpensSaysSoInTheUsersLanguage)
{
    // Every open through the launcher now fails with this message.
    launcher.urlError = QStringLiteral("No program is available to open the address.");
    const QString address = QString::fromStdString(makerWebAddress());
    const struct {
        const char* language;
        const char* title;
        const char* start;
    } cases[] = {
        {"en", "No web browser", "No web browser could be opened on this computer."},
        {"de", "Kein Webbrowser", "Auf diesem Computer ließ sich kein Webbrowser öffnen."},
        {"fr", "Aucun navigateur web", "Aucun navigateur web n'a pu être ouvert sur cet ordinateur."},
        {"es", "Ningún navegador web", "No se pudo abrir ningún navegador web en este equipo."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        screen->controller().applySettings(SettingsMap {{"language", c.language}});
        HelpView* view = open();
        ASSERT_NE(view, nullptr);
        view->openAbout();
        QTest::mouseClick(find<QPushButton>(view, "help-maker-link"), Qt::LeftButton);
        ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
        DialogLayer* alert = screen->openDialog();
        EXPECT_EQ(alert->title(), QString::fromUtf8(c.title));
        EXPECT_TRUE(alert->message().startsWith(QString::fromUtf8(c.start))) << alert->message().toStdString();
        // The message ends with a blank line and the address, so the address can be typed in by
        // hand.
        EXPECT_TRUE(alert->message().endsWith(QStringLiteral("\n\n") + address)) << alert->message().toStdString();
        // press(0) answers the alert with its first button, closing it before the next language.
        alert->press(0);
        QTest::mouseClick(find<QPushButton>(view, "help-close"), Qt::LeftButton);
        EXPECT_EVENTUALLY(screen->findChild<HelpView*>() == nullptr);
    }
    // The launcher is still asked once per language; only its failure brings up the alert.
    EXPECT_EQ(launcher.opened.size(), 4u);
    // Without any launcher at all, the same.
    platform.launcher = nullptr;
    // With no launcher the screen shows the same alert, in Spanish, the language the last case
    // left set.
    screen->openInBrowser(QUrl(address));
    ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
    EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("Ningún navegador web"));
}

TEST_F(HelpViewTest, TheLogPageShowsTheCopyTakenWhenItOpenedAndClears)
{
    // 22 entries, but the page shows 20: call 2 to call 21, oldest first.
    for (int i = 0; i < 22; ++i)
        services.apiLog.add("REQUEST", "call " + std::to_string(i));
    HelpView* view = open();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(find<QPushButton>(view, "help-open-log"), Qt::LeftButton);
    ASSERT_EVENTUALLY(view->showsLog());
    EXPECT_EQ(textOf(view, "help-title"), QStringLiteral("API Log"));
    EXPECT_EQ(textOf(view, "help-log-count"), QStringLiteral("20 entries"));
    const QStringList messages = texts(view, "help-log-message");
    ASSERT_EQ(messages.size(), 20);
    EXPECT_EQ(messages.front(), QStringLiteral("call 2")) << "oldest first";
    EXPECT_EQ(messages.back(), QStringLiteral("call 21"));
    const std::vector<LogEntry> entries = services.apiLog.entries();
    // The first head line is the oldest shown entry's time, two spaces, then its tag in brackets.
    EXPECT_EQ(texts(view, "help-log-head").front(),
              QString::fromStdString(entries.front().time) + QStringLiteral("  [REQUEST]"));
    auto* message = view->findChild<QLabel*>(QStringLiteral("help-log-message"));
    EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Added while the page is open: shown only when it is opened again.
    services.apiLog.add("ERROR", "late");
    // The page holds the copy taken when it opened; opening it again takes a new copy with the
    // late entry at the end.
    EXPECT_FALSE(texts(view, "help-log-message").contains(QStringLiteral("late")));
    QTest::mouseClick(find<QPushButton>(view, "help-back"), Qt::LeftButton);
    view->openLog();
    EXPECT_EQ(texts(view, "help-log-message").back(), QStringLiteral("late"));

    // Clearing empties both the page and the log itself.
    QTest::mouseClick(find<QPushButton>(view, "help-log-clear"), Qt::LeftButton);
    ASSERT_EVENTUALLY(textOf(view, "help-log-count") == QStringLiteral("0 entries"));
    EXPECT_EQ(textOf(view, "help-log-empty"), QStringLiteral("No log entries. Tap Refresh Prices to generate logs."));
    EXPECT_TRUE(texts(view, "help-log-message").isEmpty());
    EXPECT_TRUE(services.apiLog.entries().empty());

    // Closing and opening again starts on the help page.
    QTest::mouseClick(find<QPushButton>(view, "help-close"), Qt::LeftButton);
    EXPECT_EVENTUALLY(screen->findChild<HelpView*>() == nullptr);
    // A newly opened view starts on the help page, although the last one was closed on the log
    // page.
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->showsLog());
    EXPECT_EQ(textOf(view, "help-title"), QStringLiteral("Help"));
}

} // namespace
