/*
 * Tests the application root and the loadable engine library from outside, driving real widgets
 * through the Qt test event loop. The first tests build an AppRoot, either through OrlixApp::build
 * into a window or directly, then watch the splash give way to the calculator and time the switch
 * against SplashScreen::durationMs. They also check that a missing or undecodable logo file falls
 * back to a square, and that the compiled-in logo matches the shipped PNG. The last test loads the
 * app as a shared library through its single C entry point, registers a plug-in and asks for a
 * frame while the window is hidden. Each test makes its own Platform and window, so no state
 * passes between tests.
 */
#include "main.h"
#include "platform/engine_api.h"
#include "screens/calculator_screen.h"
#include "screens/splash_screen.h"
#include "support/wait.h"
#include "ui_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace orlix;
using namespace orlix::testing;

TEST(AppRoot, SplashShowsForItsTimeThenTheCalculatorTakesOverForGood)
{
    platform::Platform platform;
    QWidget window;
    window.resize(1280, 720);
    // The test keeps only a raw pointer to the root and never deletes it; the title check right
    // after shows that build sets the window title before the window is shown.
    AppRoot* root = OrlixApp::build(platform, &window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ORLIX"));
    EXPECT_EQ(OrlixApp::windowTitle(true), QStringLiteral("ORLIX — sample prices"));
    // The clock starts just before show. The later bounds allow 50 ms early and 1000 ms late
    // against SplashScreen::durationMs, so the splash timer's start and window exposure need not
    // line up exactly.
    QElapsedTimer clock;
    clock.start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_TRUE(root->showsSplash());
    EXPECT_TRUE(root->splash()->isVisible());
    EXPECT_FALSE(root->splash()->showsFallbackLogo());
    EXPECT_EQ(textOf(root, "splash-maker"), QStringLiteral("Brackenlow"));
    EXPECT_EQ(textOf(root, "splash-tagline"), QStringLiteral("PRECIOUS ORLIX and PAWNSHOP Calculator"));
    EXPECT_EQ(textOf(root, "splash-version"), QStringLiteral("V1.2.3"));
    // The calculator is built behind the splash, but stays out of sight until the switch.
    EXPECT_EVENTUALLY(root->calculator() != nullptr);
    EXPECT_FALSE(root->calculator()->isVisible());
    // If the calculator only appeared after the switch, the message reports how long the splash
    // had been up.
    EXPECT_TRUE(root->showsSplash()) << "switched after " << clock.elapsed() << " ms";

    // The wait allows 5000 ms, well past the upper bound checked below, so a late switch fails on
    // the timing check with its number rather than on this wait.
    ASSERT_EVENTUALLY_WITHIN(!root->showsSplash(), 5000);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, SplashScreen::durationMs - 50);
    EXPECT_LE(elapsed, SplashScreen::durationMs + 1000);
    EXPECT_TRUE(root->calculator()->isVisible());
    // The splash is removed some time after the switch rather than at once, so this waits until
    // splash() returns null.
    EXPECT_EVENTUALLY(root->splash() == nullptr);
}

TEST(AppRoot, AMissingLogoShowsTheBklSquare)
{
    platform::Platform platform;
    // The root is built without a window, with the logo path as the third argument; the path names
    // no file, so loading fails before any decoding.
    AppRoot root(platform, nullptr, QStringLiteral("/nonexistent/BKLLogo.png"));
    EXPECT_TRUE(root.splash()->showsFallbackLogo());
    const QPixmap logo = find<QLabel>(&root, "splash-logo")->pixmap();
    EXPECT_EQ(logo.size(), QSize(120, 120));
    EXPECT_EQ(textOf(&root, "splash-maker"), QStringLiteral("Brackenlow")); // the rest is unchanged

    QTemporaryFile broken;
    ASSERT_TRUE(broken.open());
    // The file exists and opens, but its bytes are text, so loading fails at decoding rather than
    // at opening.
    broken.write("not a picture");
    broken.close();
    AppRoot second(platform, nullptr, broken.fileName());
    EXPECT_TRUE(second.splash()->showsFallbackLogo());
}

// The logo compiled in is the shipped PNG as a given path shows it: decoded, premultiplied
// and scaled to the drawn size.
TEST(AppRoot, TheShippedLogoIsThePngAtItsDrawnSize)
{
    platform::Platform platform;
    AppRoot shipped(platform);
    AppRoot fromFile(platform, nullptr, QStringLiteral(ORLIX_LOGO_PNG));
    ASSERT_FALSE(shipped.splash()->showsFallbackLogo());
    ASSERT_FALSE(fromFile.splash()->showsFallbackLogo());
    const QImage compiledIn = find<QLabel>(&shipped, "splash-logo")->pixmap().toImage();
    const QImage decoded = find<QLabel>(&fromFile, "splash-logo")->pixmap().toImage();
    // The shipped logo is drawn at 140 by 140, unlike the 120 by 120 fallback square.
    EXPECT_EQ(compiledIn.size(), QSize(140, 140));
    ASSERT_EQ(decoded.size(), compiledIn.size());
    EXPECT_EQ(compiledIn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // (70, 70) is the centre of the 140 by 140 picture; an alpha of zero there would mean two
    // fully transparent images could pass the comparison above.
    EXPECT_GT(compiledIn.pixelColor(70, 70).alpha(), 0) << "not an empty picture";
}

TEST(AppRoot, ClosingDuringTheSplashIsHarmless)
{
    platform::Platform platform;
    auto window = std::make_unique<QWidget>();
    OrlixApp::build(platform, window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window.reset(); // closed while the splash timer runs
    // The timer fires after this wait; it must find no root and do nothing.
    QTest::qWait(SplashScreen::durationMs + 300);
    // Reaching this line means the splash timer fired after the window and root were gone without
    // crashing.
    SUCCEED();
}

// The library as the host loads it: one C entry, a registrar per plug-in kind, a view,
// and a first frame drawn while the window is still hidden.
TEST(Engine, TheLoadedLibraryTakesPlugInsAndDrawsItsFirstFrameHidden)
{
    QLibrary library(QStringLiteral(ORLIX_APP_LIBRARY));
    // The entry is resolved by name and cast to the create function's type; a null result means
    // the library or its symbol failed to load, and errorString says which.
    auto create = reinterpret_cast<OrlixEngineCreate>(library.resolve(orlixEngineEntry));
    ASSERT_NE(create, nullptr) << library.errorString().toStdString();
    // A non-ASCII argument checks that arguments() keeps the UTF-8 bytes exactly as given.
    const char* arguments[] = {"--one", "Zürich"};
    std::unique_ptr<engine::Engine> engine(create(2, arguments));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->arguments(), (std::vector<std::string> {"--one", "Zürich"}));

    // A chooser whose methods do nothing; it only needs the FileChooser type so that the
    // file_chooser registrar accepts it.
    struct Chooser : platform::FileChooser {
        void openFile(QWidget*, const QString&, const QStringList&, Chosen) override { }
        void saveFile(QWidget*, const QString&, const QString&, const QStringList&, Chosen) override { }
    } chooser;
    ASSERT_NE(engine->registrar("file_chooser"), nullptr);
    EXPECT_TRUE(engine->registrar("file_chooser")->registerPlugin(&chooser));
    EXPECT_FALSE(engine->registrar("secret_store")->registerPlugin(&chooser)) << "wrong kind";
    // A kind outside the known list has no registrar at all, rather than one that refuses.
    EXPECT_EQ(engine->registrar("scanner"), nullptr);
    for (const char* kind :
         {"file_chooser", "secret_store", "permissions", "printing", "share", "url_launcher", "camera"})
        EXPECT_NE(engine->registrar(kind), nullptr) << kind;

    QWidget window;
    window.resize(1280, 720);
    QWidget* view = engine->createView(&window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ORLIX"));
    bool drawn = false;
    // window.show() is never called, so drawn becomes true only if the frame is drawn while the
    // window is hidden; if no frame is drawn it stays false.
    engine->onNextFrame([&] { drawn = window.isHidden(); });
    engine->requestFrame();
    EXPECT_EVENTUALLY(drawn);
    engine.reset(); // shuts the application down before its window goes
    // With the engine gone, no AppRoot is left under the window.
    EXPECT_TRUE(window.findChildren<AppRoot*>().isEmpty());
}
