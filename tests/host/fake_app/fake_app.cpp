// A stand-in for data/app.so. It writes on stdout, one event a line, what the host hands it and
// when, so that the start-up tests can watch the real host program from outside. It closes the
// window soon after the window is shown.
//
// ORLIX_FAKE_NO_ENGINE makes the entry return no engine, ORLIX_FAKE_NO_VIEW makes createView
// return null. ORLIX_FAKE_STAY keeps the window: it is minimized once revealed and closes
// when something restores it. ORLIX_FAKE_MOVE ("x,y,width,height": the frame's corner and the
// client area's size) moves and sizes the window, as a user would, before it is closed.

#include "platform/engine_api.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

using orlix::platform::Plugin;
using orlix::platform::Registrar;

void say(const QString& line)
{
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
}

QString hidden(const QWidget* widget)
{
    return widget->window()->isVisible() ? QStringLiteral("0") : QStringLiteral("1");
}

// Accepts only a plug-in of its own kind, as the real registrars do.
class FakeRegistrar : public Registrar {
public:
    FakeRegistrar(const char* name, std::vector<Plugin*>& plugins)
        : _name(name)
        , _plugins(plugins)
    {
    }
    const char* name() const override { return _name; }
    bool registerPlugin(Plugin* plugin) override
    {
        const bool fits = plugin && std::strcmp(plugin->kind(), _name) == 0;
        say(QStringLiteral("registered: %1 %2")
                .arg(QString::fromUtf8(_name), fits ? QStringLiteral("ok") : QStringLiteral("refused")));
        if (fits)
            _plugins.push_back(plugin);
        return fits;
    }

private:
    const char* _name;
    std::vector<Plugin*>& _plugins;
};

// Closes the window once something restores it from minimized.
class RestoreWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && event->type() == QEvent::WindowStateChange && !window->isMinimized()) {
            say(QStringLiteral("restored"));
            QTimer::singleShot(0, window, &QWidget::close);
        }
        return false;
    }
};

class FakeEngine : public orlix::engine::Engine {
public:
    FakeEngine(int argc, const char* const* argv)
    {
        for (int i = 0; i < argc; ++i)
            _arguments.emplace_back(argv[i]);
        namespace kinds = orlix::platform::kinds;
        for (const char* kind : {kinds::fileChooser, kinds::secretStore, kinds::permissions, kinds::printing,
                                 kinds::share, kinds::launcher, kinds::camera})
            _registrars.push_back(std::make_unique<FakeRegistrar>(kind, _plugins));
    }

    ~FakeEngine() override
    {
        // Asks every plug-in its kind: one the host had already freed would crash here.
        QStringList alive;
        for (Plugin* plugin : _plugins)
            alive << QString::fromUtf8(plugin->kind());
        say(QStringLiteral("engine destroyed: plug-ins %1").arg(alive.join(u',')));
        delete _view.data();
    }

    Registrar* registrar(const char* name) override
    {
        say(QStringLiteral("registrar: %1").arg(QString::fromUtf8(name)));
        for (const auto& registrar : _registrars) {
            if (std::strcmp(registrar->name(), name) == 0)
                return registrar.get();
        }
        return nullptr;
    }

    QWidget* createView(QWidget* parent) override
    {
        say(QStringLiteral("view: hidden=%1 title=%2").arg(hidden(parent), parent->window()->windowTitle()));
        if (qEnvironmentVariableIsSet("ORLIX_FAKE_NO_VIEW"))
            return nullptr;
        _view = new QWidget(parent);
        _view->setObjectName(QStringLiteral("fakeView"));
        _view->setFocusPolicy(Qt::StrongFocus);
        parent->window()->setWindowTitle(QStringLiteral("ORLIX"));
        return _view;
    }

    void onNextFrame(std::function<void()> callback) override { _nextFrame = std::move(callback); }

    void requestFrame() override
    {
        const QWidget* focus = _view->window()->focusWidget();
        say(QStringLiteral("frame requested: hidden=%1 view=%2x%3 focus=%4")
                .arg(hidden(_view))
                .arg(_view->width())
                .arg(_view->height())
                .arg(focus ? focus->objectName() : QStringLiteral("none")));
        // Like a real engine, the frame is drawn on a later turn of the event loop.
        QTimer::singleShot(0, _view, [this] { drawFrame(); });
    }

    const std::vector<std::string>& arguments() const override { return _arguments; }

private:
    void drawFrame()
    {
        const QSize drawn = _view->grab().deviceIndependentSize().toSize();
        say(QStringLiteral("frame drawn: hidden=%1 view=%2x%3")
                .arg(hidden(_view))
                .arg(drawn.width())
                .arg(drawn.height()));
        if (auto callback = std::exchange(_nextFrame, nullptr))
            callback();
        QTimer::singleShot(0, _view, [this] { reportRevealed(); });
    }

    void reportRevealed()
    {
        QWidget* window = _view->window();
        const QRect frame = window->frameGeometry();
        const QSize client = window->size();
        // The window's own pixels: what the platform holds for it at its device pixel ratio.
        const QSize device = window->grab().size();
        say(QStringLiteral("revealed: visible=%1 title=%2 frame=%3,%4 client=%5x%6 dpr=%7 device=%8x%9")
                .arg(window->isVisible() ? 1 : 0)
                .arg(window->windowTitle())
                .arg(frame.x())
                .arg(frame.y())
                .arg(client.width())
                .arg(client.height())
                .arg(window->devicePixelRatioF())
                .arg(device.width())
                .arg(device.height()));
        if (!qEnvironmentVariableIsSet("ORLIX_FAKE_STAY")) {
            const QStringList place = qEnvironmentVariable("ORLIX_FAKE_MOVE").split(u',');
            if (place.size() == 4) { // as a user drags the frame and its corner
                window->move(place[0].toInt(), place[1].toInt());
                window->resize(place[2].toInt(), place[3].toInt());
            }
            window->close();
            return;
        }
        window->installEventFilter(new RestoreWatch(window));
        window->showMinimized();
        say(QStringLiteral("minimized"));
    }

    std::vector<std::string> _arguments;
    std::vector<Plugin*> _plugins;
    std::vector<std::unique_ptr<FakeRegistrar>> _registrars;
    QPointer<QWidget> _view;
    std::function<void()> _nextFrame;
};

} // namespace

extern "C" Q_DECL_EXPORT orlix::engine::Engine* orlix_engine_create(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i)
        say(QStringLiteral("argument: %1").arg(QString::fromUtf8(argv[i])));
    if (qEnvironmentVariableIsSet("ORLIX_FAKE_NO_ENGINE"))
        return nullptr;
    return new FakeEngine(argc, argv);
}

static_assert(std::is_same_v<decltype(&orlix_engine_create), OrlixEngineCreate>);
