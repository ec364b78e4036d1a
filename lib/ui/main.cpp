#include "main.h"

#include "base/clock.h"
#include "platform/engine_api.h"
#include "screens/calculator_screen.h"
#include "screens/splash_screen.h"
#include "services/api_log.h"
#include "services/document_journal.h"
#include "services/journal_export.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"
#include "services/update_service.h"
#include "theme.h"
#include "widgets/buttons.h"

#include <QApplication>
#include <QLayout>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <memory>

namespace orlix {

// The single instances the whole application shares: the screens reach them only through
// what they are handed here.
struct AppRoot::Services {
    SystemClock clock;
    ApiLog apiLog {clock};
    NumismaticService numismatic {apiLog}; // the build settings' catalogue server
    std::shared_ptr<const OrlixApi> orlixApi = std::make_shared<const OrlixApi>(); // the build settings' feed
    std::unique_ptr<AppUpdateService> updates; // the build settings' update host; opens downloads in the browser
    SqliteJournal journal;                     // the user's data folder; opened when the first document is made
};

AppRoot::AppRoot(platform::Platform& platform, QWidget* parent, const QString& logoPath)
    : QWidget(parent)
    , _platform(platform)
    , _stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("app-root"));
    QPointer<AppRoot> self(this);
    auto onDone = [self] {
        if (self) // the root may be gone when a late timer fires
            self->onSplashDone();
    };
    _splash = logoPath.isEmpty() ? new SplashScreen(onDone) : new SplashScreen(onDone, logoPath);
    _splash->setOnFirstFrame([self] {
        if (self && self->_showSplash)
            self->buildCalculator();
    });
    _stack->addWidget(_splash);
}

AppRoot::~AppRoot()
{
    delete _calculator; // before the services it was given
}

void AppRoot::buildCalculator()
{
    if (_calculator)
        return;
    _services = std::make_unique<Services>();
    _services->updates = std::make_unique<AppUpdateService>(
        _services->clock, Preferences(), [self = QPointer<AppRoot>(this)](const QUrl& url) {
            if (self && self->_calculator) // the download is offered on the calculator screen only
                self->_calculator->openInBrowser(url);
        });
    // Made under this root, its final parent: a screen re-parented later would be polished
    // again, widget by widget.
    CalculatorServices services {_services->clock, _services->apiLog, _services->numismatic, _services->orlixApi,
                                 _services->updates.get()};
    services.shop.secretStore = _platform.secretStore; // the user's store and the build's trust otherwise
    services.journal = &_services->journal;
    _calculator = new CalculatorScreen(_platform, std::move(services), this);
    _stack->addWidget(_calculator);
    // Lay out and polish it now, while the splash is up.
    _calculator->resize(size());
    _calculator->ensurePolished();
    if (_calculator->layout())
        _calculator->layout()->activate();
}

void AppRoot::onSplashDone()
{
    if (!_showSplash)
        return;
    _showSplash = false;
    buildCalculator();
    _stack->setCurrentWidget(_calculator);
    _calculator->setFocus();
    if (_splash)
        _splash->deleteLater();
    // The start-up work (settings, catalogue, prices) begins right after the calculator's
    // first frame, so the switch itself stays within a frame or two.
    QTimer::singleShot(0, _calculator, [calculator = _calculator] { calculator->initState(); });
    Q_EMIT calculatorShown();
}

QString OrlixApp::windowTitle(bool samplePrices)
{
    const QString plain = QString::fromLatin1(title);
    return samplePrices ? plain + QStringLiteral(" — sample prices") : plain;
}

AppRoot* OrlixApp::build(platform::Platform& platform, QWidget* parent)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    // The window's orientation is fixed on a desktop; nothing to request.
    theme::apply(*app);
    pressButtonsOnEnter(*app);
    if (parent)
        parent->window()->setWindowTitle(windowTitle(ORLIX_SAMPLE_PRICES != 0));
    auto* root = new AppRoot(platform, parent);
    if (parent) {
        auto* layout = parent->layout() ? parent->layout() : new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(root);
    }
    return root;
}

namespace {

class AppRegistrar : public platform::Registrar {
public:
    AppRegistrar(const char* name, platform::Platform& platform)
        : _name(name)
        , _platform(platform)
    {
    }
    const char* name() const override { return _name; }
    bool registerPlugin(platform::Plugin* plugin) override
    {
        return plugin && std::strcmp(plugin->kind(), _name) == 0 && _platform.install(plugin);
    }

private:
    const char* _name;
    platform::Platform& _platform;
};

class AppEngine : public engine::Engine {
public:
    explicit AppEngine(std::vector<std::string> arguments)
        : _arguments(std::move(arguments))
    {
        for (const char* kind :
             {platform::kinds::fileChooser, platform::kinds::secretStore, platform::kinds::permissions,
              platform::kinds::printing, platform::kinds::share, platform::kinds::launcher, platform::kinds::camera})
            _registrars.push_back(std::make_unique<AppRegistrar>(kind, _platform));
    }

    ~AppEngine() override { delete _root.data(); }

    platform::Registrar* registrar(const char* name) override
    {
        for (auto& registrar : _registrars) {
            if (name && std::strcmp(registrar->name(), name) == 0)
                return registrar.get();
        }
        return nullptr;
    }

    QWidget* createView(QWidget* parent) override
    {
        if (_root)
            return nullptr;
        _root = OrlixApp::build(_platform, parent);
        return _root;
    }

    void onNextFrame(std::function<void()> callback) override { _frameCallbacks.push_back(std::move(callback)); }

    void requestFrame() override
    {
        QTimer::singleShot(0, &_context, [this] {
            // Lay out and polish the view while its window is hidden, so that showing it
            // only has to paint: its first frame is drawn straight into the window, not
            // into a throw-away picture of it first.
            if (_root) {
                _root->ensurePolished();
                if (QLayout* layout = _root->layout())
                    layout->activate();
            }
            for (auto& callback : std::exchange(_frameCallbacks, {}))
                callback();
        });
    }

    const std::vector<std::string>& arguments() const override { return _arguments; }

    int runTask() override
    {
        const auto print = [](FILE* stream, const QByteArray& bytes) {
            std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
            std::fflush(stream);
        };
        const DayExportRequest asked = dayExportFromArguments(_arguments);
        if (!asked.request) {
            print(stderr,
                  (asked.refusal.isEmpty() ? QStringLiteral("no task was asked for") : asked.refusal).toUtf8() + '\n');
            return 2;
        }
        // A scheduled job on a computer that never made a document finds no journal: said,
        // never answered with an empty day from a journal made for the purpose.
        const QString path = SqliteJournal::defaultPath();
        if (!QFileInfo::exists(path)) {
            print(stderr, QStringLiteral("There is no journal of documents at %1.\n").arg(path).toUtf8());
            return 1;
        }
        SqliteJournal journal(path);
        QByteArray output;
        const QString error = writeDayExport(journal, *asked.request, output);
        if (!error.isEmpty()) {
            print(stderr, error.toUtf8() + '\n');
            return 1;
        }
        print(stdout, output);
        return 0;
    }

private:
    QObject _context; // timers of this engine end with it
    platform::Platform _platform;
    std::vector<std::unique_ptr<AppRegistrar>> _registrars;
    std::vector<std::string> _arguments;
    QPointer<AppRoot> _root;
    std::vector<std::function<void()>> _frameCallbacks;
};

} // namespace

} // namespace orlix

extern "C" Q_DECL_EXPORT orlix::engine::Engine* orlix_engine_create(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return new orlix::AppEngine(std::move(arguments));
}
