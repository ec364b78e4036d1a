// The host's window, in this process.

#include "host/engine_window.h"
#include "tests/support/qt_printers.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using orlix::host::EngineWindow;

QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

// The view fills the client area at once, while the window is still hidden, whether or not the
// application has already put it into a layout of the window (the real one does).
TEST(EngineWindow, ContentFillsTheClientAreaBeforeTheWindowIsShown)
{
    for (const bool inLayoutAlready : {false, true}) {
        EngineWindow window;
        auto* view = new QWidget(&window);
        view->setFocusPolicy(Qt::StrongFocus);
        if (inLayoutAlready)
            (new QVBoxLayout(&window))->addWidget(view); // with the default margins
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);

        window.attachContent(view);

        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, QStringList()) << "in layout already: " << inLayoutAlready;
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), EngineWindow::initialSize)) << inLayoutAlready;
        EXPECT_EQ(window.layout()->count(), 1);
        EXPECT_EQ(window.focusWidget(), view);
    }
}

// A saved place opens on the screen that holds most of it, whole; one off every screen (a
// monitor since unplugged) or none at all gives no place, and the window opens at its default.
TEST(EngineWindow, ASavedPlaceOpensWholeOnAScreenOrNotAtAll)
{
    const QList<QRect> screens {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}}; // available areas, side by side
    struct Case {
        const char* name;
        QRect saved;
        QRect restored;
    };
    const Case cases[] = {
        {"on the first screen", {200, 150, 1000, 600}, {200, 150, 1000, 600}},
        {"on the second screen", {2000, 100, 1000, 700}, {2000, 100, 1000, 700}},
        {"mostly on the second screen", {1800, 50, 1000, 600}, {1920, 50, 1000, 600}},
        {"taller than its screen", {100, 100, 1200, 1400}, {100, 0, 1200, 1040}},
        {"partly below the bottom", {300, 900, 800, 600}, {300, 440, 800, 600}},
        {"above every screen", {100, -800, 800, 600}, {}},
        {"right of every screen", {3300, 100, 800, 600}, {}},
        {"nothing saved", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineWindow::restoredGeometry(c.saved, screens), c.restored) << c.name;
}

} // namespace
