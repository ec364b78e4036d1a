// Orlix's start-up, as the host runs it (the same library, plug-in modules and window),
// ended right after the frame being measured:
//   splash      the window's first frame on screen (the splash)
//   calculator  the calculator screen built behind the splash, then brought up at once
//               and drawn into the window, as the switch does
//   switch      prints the milliseconds from the splash going away to the calculator's
//               first frame on screen
#include "host/plugins/modules.h"
#include "host/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class Watcher : public QObject {
public:
    explicit Watcher(const char* mode)
        : _mode(mode)
    {
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || _done)
            return false;
        const QString name = widget->objectName();
        if (_mode == "splash" && event->type() == QEvent::Paint && widget->isWindow() && widget->isVisible()) {
            finish();
        } else if (_mode == "calculator") {
            if (event->type() == QEvent::Polish && name == QStringLiteral("calculator-screen") && !_switched) {
                // Built behind the splash: bring it up as the switch does, without waiting
                // for the splash's time, and end once it is drawn into the window.
                _switched = true;
                QTimer::singleShot(0, qApp, [widget = QPointer<QWidget>(widget)] {
                    auto* stack = widget && widget->parentWidget()
                        ? qobject_cast<QStackedLayout*>(widget->parentWidget()->layout())
                        : nullptr;
                    if (!stack) {
                        std::fprintf(stderr, "startup_probe: the calculator screen is not in a stack\n");
                        std::_Exit(1);
                    }
                    stack->setCurrentWidget(widget);
                });
            } else if (event->type() == QEvent::Paint && name == QStringLiteral("calculator-screen") && _switched &&
                       widget->isVisible()) {
                finish();
            }
        } else if (_mode == "switch") {
            if (event->type() == QEvent::Hide && name == QStringLiteral("splash-screen"))
                _clock.start();
            else if (event->type() == QEvent::Paint && name == QStringLiteral("calculator-screen") &&
                     _clock.isValid() && widget->isVisible()) {
                _done = true;
                QTimer::singleShot(0, qApp, [this] {
                    std::printf("%.2f\n", static_cast<double>(_clock.nsecsElapsed()) / 1e6);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

private:
    // Ends the process as soon as the frame is out, before any work queued behind it
    // (such as building the calculator behind the splash) can run.
    void finish()
    {
        _done = true;
        QTimer::singleShot(0, qApp, [] {
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

    std::string _mode;
    bool _done = false;
    bool _switched = false;
    QElapsedTimer _clock;
};

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "splash";
    QApplication app(argc, argv);
    Watcher watcher(mode);
    app.installEventFilter(&watcher);
    return orlix::host::runHost(QStringLiteral(ORLIX_APP_LIBRARY), orlix::host::defaultPluginModules());
}
