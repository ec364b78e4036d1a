// The update banner on the calculator screen and the update tile in the setup view, driven
// through their real widgets against the sample update channel over HTTPS on 127.0.0.1.
#include "screens/calculator_screen.h"
#include "services/update_service.h"
#include "support/recording_launcher.h"
#include "support/sample_requests.h"
#include "support/screen_services.h"
#include "support/wait.h"
#include "theme.h"
#include "ui/ui_support.h"
#include "views/setup_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Drives the update banner on the calculator screen and the update tile in the setup view through
// real widgets, against one sample HTTPS server started for the whole suite and shared by every
// test. Each test gets its own temporary preferences folder and a recording launcher in place of
// the platform's URL opener. It also gets a window built by start(), which a test can call again
// to act as an application restart on the same preferences file. use() picks which form of
// latest.json the channel serves, and checkAndWait() blocks until the status leaves checking.
// Widgets are found by object name, so renaming one breaks these tests.
class UpdateViewsTest : public ::testing::Test {
protected:
    // The server is static, so it is created once before the first SetUp and destroyed after the
    // last test.
    static void SetUpTestSuite() { server = std::make_unique<SampleServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        theme::apply(*qApp);
        // The server's output goes into the failure message, so a server that did not start shows
        // why; an ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(server->started()) << server->output().toStdString();
        ASSERT_TRUE(dir.isValid());
        // With the recording launcher in place, opened URLs are collected in launcher.opened,
        // which the tests count and inspect.
        platform.launcher = &launcher;
        // Every test begins on the "upd-newer" form, which offers 1.2.4 over the installed 1.2.3.
        use(QStringLiteral("upd-newer"));
        start();
    }

    // The application starting (again): a new checker on the same preferences, a new screen.
    void start()
    {
        // The window goes first: it owns the screen, and the screen holds a raw pointer to the
        // current update service.
        window.reset();
        updates.reset();
        UpdateConfig config;
        config.host = server->baseUrl().mid(QStringLiteral("https://").size());
        config.caCertificates = SampleServerProcess::testAuthority();
        updates = std::make_unique<AppUpdateService>(
            services.clock, Preferences(dir.filePath(QStringLiteral("Orlix.conf"))),
            [this](const QUrl& url) { launcher.openUrl(url, [](const QString&) {}); }, config);
        window = std::make_unique<QWidget>();
        window->resize(1000, 720);
        // The service and the screen each open their own Preferences on the same file, so a choice
        // stored by one is read by the next start.
        CalculatorServices forScreen = services.forScreen(Preferences(dir.filePath(QStringLiteral("Orlix.conf"))));
        forScreen.updates = updates.get();
        // The window is the Qt parent and deletes the screen, which is why this pointer is raw.
        screen = new CalculatorScreen(platform, std::move(forScreen), window.get());
        screen->resize(window->size());
        window->show();
        // Visibility checks in the tests only mean something once the window is actually on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Switches the form of latest.json the channel serves.
    static void use(const QString& form) { useUpdateForm(*server, form); }

    void checkAndWait()
    {
        updates->check();
        // The status leaves checking on success and on failure alike; 30 seconds bounds a hung
        // request.
        ASSERT_TRUE(ORLIX_WAIT_FOR(updates->status() != UpdateStatus::checking, 30000));
    }

    // Looked up on each call rather than cached, because start() replaces the screen.
    QWidget* banner() const { return screen->findChild<QWidget*>(QStringLiteral("update-banner")); }

    QWidget* openSetup()
    {
        QTest::mouseClick(find<QPushButton>(screen, "header-setup"), Qt::LeftButton);
        auto* view = screen->findChild<SetupView*>();
        // EXPECT rather than ASSERT, since an ASSERT cannot return a value; callers assert on the
        // result.
        EXPECT_NE(view, nullptr);
        return view;
    }

    static inline std::unique_ptr<SampleServerProcess> server;
    QTemporaryDir dir;
    ScreenServices services;
    RecordingLauncher launcher;
    platform::Platform platform;
    std::unique_ptr<AppUpdateService> updates;
    std::unique_ptr<QWidget> window; // after the checker: the screen goes first
    CalculatorScreen* screen = nullptr;
};

TEST_F(UpdateViewsTest, TheBannerTakesNoRoomUntilAnOfferAndOpensTheDownload)
{
    QWidget* header = find<QWidget>(screen, "app-header");
    QWidget* scroll = find<QWidget>(screen, "page-scroll");
    ASSERT_TRUE(header && scroll && banner());
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(scroll->y(), header->geometry().bottom() + 1) << "the hidden banner leaves no gap";

    // The calculator's start runs the day's check.
    screen->initState();
    // The check is already under way when initState() returns.
    EXPECT_EQ(updates->status(), UpdateStatus::checking);
    ASSERT_TRUE(ORLIX_WAIT_FOR(banner()->isVisible(), 30000));
    EXPECT_EQ(textOf(banner(), "update-banner-text"), QStringLiteral("BKL Orlix 1.2.4 is available"));
    // Eventual, because the layout moves the scroll area below the banner only after the banner is
    // shown.
    EXPECT_EVENTUALLY(banner()->y() == header->geometry().bottom() + 1 &&
                      scroll->y() == banner()->geometry().bottom() + 1);

    // The start's price refresh asks a closed port and says so; its alert goes first.
    ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
    // Closes the price alert with its first button before the banner's button is clicked.
    screen->openDialog()->press(0);
    QTest::mouseClick(find<QPushButton>(banner(), "update-banner-open"), Qt::LeftButton);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl(server->baseUrl() + QStringLiteral("/orlix/Orlix-1.2.4-windows.zip")));
}

TEST_F(UpdateViewsTest, NotNowLastsAcrossRestartsUntilAHigherBuild)
{
    // No initState here: the check is started directly on the service.
    checkAndWait();
    ASSERT_TRUE(banner()->isVisible());
    QTest::mouseClick(find<QPushButton>(banner(), "update-banner-dismiss"), Qt::LeftButton);
    EXPECT_FALSE(banner()->isVisible());

    // The tile still offers the download of the same build.
    QWidget* setup = openSetup();
    ASSERT_NE(setup, nullptr);
    // Dismissing the banner leaves the tile's download button in place.
    EXPECT_TRUE(ORLIX_WAIT_FOR(find<QPushButton>(setup, "update-store")->isVisible(), 5000));

    start();
    updates->init();
    checkAndWait();
    EXPECT_FALSE(banner()->isVisible()) << "dismissed before the restart";

    // A higher build than the one dismissed brings the banner back.
    use(QStringLiteral("upd-higher"));
    checkAndWait();
    EXPECT_TRUE(banner()->isVisible());
    EXPECT_EQ(textOf(banner(), "update-banner-text"), QStringLiteral("BKL Orlix 1.2.5 is available"));
}

TEST_F(UpdateViewsTest, TheTileChecksShowsItsStatusAndKeepsTheOfferAfterAFailure)
{
    updates->init();
    QWidget* setup = openSetup();
    ASSERT_NE(setup, nullptr);
    auto* tile = find<QWidget>(setup, "setup-updates");
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(find<QWidget>(tile, "settings-update"), nullptr);
    auto* check = find<QPushButton>(tile, "update-check");
    auto* busy = find<QProgressBar>(tile, "update-busy");
    auto* store = find<QPushButton>(tile, "update-store");
    auto* daily = find<QCheckBox>(tile, "pref-update-auto");
    ASSERT_TRUE(check && busy && store && daily);
    // Every status line starts with the installed version and build.
    const QString installed = QStringLiteral("Installed: 1.2.3 (build 10)  -  ");
    EXPECT_EQ(textOf(tile, "update-status"), installed + QStringLiteral("Tap Check to look for a newer version"));
    EXPECT_FALSE(store->isVisible());
    EXPECT_TRUE(daily->isChecked());

    // Switched off, a manual check still offers the download, but no banner.
    daily->click();
    EXPECT_FALSE(updates->autoCheck());
    QTest::mouseClick(check, Qt::LeftButton);
    // The check button is hidden and the busy bar shown until the status settles.
    EXPECT_FALSE(check->isVisible()) << "no second check while one runs";
    EXPECT_TRUE(busy->isVisible());
    ASSERT_TRUE(ORLIX_WAIT_FOR(updates->status() == UpdateStatus::available, 30000));
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(store->isVisible());
    EXPECT_EQ(textOf(tile, "update-status"),
              installed + QStringLiteral("Version 1.2.4 available (released 2025-03-01, 14.2 MB)"));
    EXPECT_FALSE(banner()->isVisible());
    // Turning the daily switch back on shows the offer already found without a new check, and
    // turning it off hides it again.
    daily->click();
    EXPECT_TRUE(banner()->isVisible()) << "switched on again, the offer shows";
    daily->click();
    EXPECT_FALSE(banner()->isVisible());

    // A later failure: the message in red, and the offer found earlier stays.
    use(QStringLiteral("upd-500"));
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(ORLIX_WAIT_FOR(updates->status() == UpdateStatus::error, 30000));
    auto* status = find<QLabel>(tile, "update-status");
    EXPECT_EQ(status->text(), installed + QStringLiteral("The update server answered 500. Try again later."));
    // The "error" tone is what gives the label the theme's red text.
    EXPECT_EQ(status->property("tone").toString(), QStringLiteral("error"));
    EXPECT_EQ(status->palette().color(QPalette::WindowText), theme::red);
    EXPECT_TRUE(store->isVisible());
    QTest::mouseClick(store, Qt::LeftButton);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].path(), QStringLiteral("/orlix/Orlix-1.2.4-windows.zip"));

    // The switch's choice outlives the application.
    start();
    updates->init();
    // The switch was left off before the restart, so the new service reads it back as off.
    EXPECT_FALSE(updates->autoCheck());
}

} // namespace
