#pragma once
// The calculator screen as the application shows it, for tests that drive its widgets: made
// in a window with the application's look, on the shared services, with a preferences store
// of the test's own in a temporary folder. A test puts its recording plug-ins on platform (and
// sets the clock) before it makes the screen.

#include "screens/calculator_screen.h"
#include "support/screen_services.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/view_layer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace orlix::testing {

// The alert on screen as "title|message", closed again; empty when there is none.
inline std::string takeAlert(const CalculatorScreen& screen)
{
    DialogLayer* dialog = screen.openDialog();
    if (!dialog)
        return {};
    const std::string text = (dialog->title() + QLatin1Char('|') + dialog->message()).toStdString();
    dialog->press(0);
    return text;
}

class ScreenFixture : public ::testing::Test {
protected:
    // The screen goes first: the plug-ins a test declares in its own class are gone before
    // this class's window. A fixture with a TearDown of its own calls this one.
    void TearDown() override
    {
        delete screen;
        screen = nullptr;
    }

    // Makes the screen, not shown yet, in the window at size.
    void makeScreen(QSize size = {1280, 720})
    {
        theme::apply(*qApp);
        pressButtonsOnEnter(*qApp); // as the application frame does
        ASSERT_TRUE(dir.isValid());
        window.resize(size);
        ShopClientConfig config = shop;
        if (!config.secretStore) // as the application does: the platform's store
            config.secretStore = platform.secretStore;
        CalculatorServices made = services.forScreen(prefs(), std::move(config));
        made.journal = journal; // none unless the test keeps one
        screen = new CalculatorScreen(platform, std::move(made), &window);
        screen->resize(window.size());
    }
    // Shows the window and waits until it is drawn, or with active until it has the keyboard.
    void showScreen(bool active = false)
    {
        window.show();
        if (active) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        } else {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
    }
    // Both, for a test that sets nothing between them.
    void openScreen(QSize size = {1280, 720})
    {
        ASSERT_NO_FATAL_FAILURE(makeScreen(size));
        ASSERT_NO_FATAL_FAILURE(showScreen());
    }

    // The store becomes a folder: nothing can be read from it or written to it.
    void putFolderInTheStoresWay() const
    {
        QFile::remove(storePath());
        ASSERT_TRUE(QDir().mkpath(storePath()));
    }
    QString storePath() const { return dir.filePath(QStringLiteral("Orlix.conf")); }
    Preferences prefs() const { return Preferences(storePath()); }
    CalculatorController& controller() const { return screen->controller(); }
    // Main Street Gold with one line of 10 ozt of gold at $2,000: enough for a document.
    void addGoldLine() const
    {
        controller().applySettings({{"companyName", "Main Street Gold"}});
        controller().applyPrices({{"Gold", 2000}}, std::nullopt, std::nullopt);
        controller().setFieldText(CalculatorField::CcWeight, "10");
        controller().addComboItem();
    }
    const CalculatorState& state() const { return screen->state(); }
    std::string takeAlert() const { return orlix::testing::takeAlert(*screen); }

    // Presses the header's button and returns the view of type View it opened, once shown.
    template <class View> View* openFromHeader(const char* button)
    {
        auto* press = screen->findChild<QPushButton*>(QString::fromLatin1(button));
        EXPECT_TRUE(press && press->isEnabled()) << button;
        if (!press)
            return nullptr;
        QTest::mouseClick(press, Qt::LeftButton);
        auto* view = screen->findChild<View*>();
        EXPECT_NE(view, nullptr) << button << " opened no view";
        if (view) {
            EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 5000)) << button;
        }
        return view;
    }

    QTemporaryDir dir;
    ScreenServices services;
    platform::Platform platform;
    ShopClientConfig shop;              // what the screen's shop clients are made with, set before makeScreen
    DocumentJournal* journal = nullptr; // the journal of documents, set before makeScreen
    QWidget window;
    CalculatorScreen* screen = nullptr;
};

} // namespace orlix::testing
