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

} // namespace
