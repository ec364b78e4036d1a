#include "host/startup.h"

#include "host/engine_library.h"
#include "host/engine_window.h"
#include "host/install_layout.h"
#include "host/single_instance.h"
#include "host/user_preferences.h"

#include <QApplication>
#include <QPointer>
#include <QSettings>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <cstdio>
#include <io.h>
#endif

namespace orlix::host {

void attachConsole()
{
#ifdef Q_OS_WIN
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole()))
        return; // no console: diagnostics are lost, as for any windowed program
    // Only streams the parent did not redirect (they have no descriptor yet) go to the console.
    const auto reopen = [](FILE* stream) {
        if (_fileno(stream) < 0) {
            FILE* reopened = nullptr;
            freopen_s(&reopened, "CONOUT$", "w", stream);
        }
    };
    reopen(stdout);
    reopen(stderr);
#endif
}

std::vector<std::string> programArguments()
{
    // Qt has already decoded the platform's command line (UTF-16 on Windows) and taken out its
    // own options.
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<std::string> utf8;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        utf8.push_back(arguments.at(i).toStdString());
    return utf8;
}

QString applicationLibraryPath()
{
    return engineFiles().library;
}

int runTask(const QString& libraryPath)
{
    LoadedEngine loaded = loadEngine(libraryPath, programArguments());
    if (!loaded.engine) {
        reportError(loaded.error);
        return 1;
    }
    return loaded.engine->runTask();
}

int runHost(const QString& libraryPath, const std::vector<PluginModule>& modules, bool quitAfterFirstFrame)
{
    // Destroyed in reverse order: the engine first, then the window that holds its view, then
    // the plug-ins, which the application may call until it has shut down.
    // A second start only brings the running window forward: two copies would hand out the
    // same document numbers.
    SingleInstance instance;
    if (!instance.claim()) {
        if (instance.askRunningCopyToShow()) {
            reportError(QStringLiteral("Orlix is already running; its window was brought forward"));
            return 0;
        }
        reportError(QStringLiteral("Orlix is already running for this user but does not answer"));
        return 1;
    }
    PluginObjects plugins;
    EngineWindow window;
    window.restorePlace(*openUserPreferences());
    QObject::connect(&instance, &SingleInstance::showRequested, &window, &EngineWindow::bringForward);
    LoadedEngine loaded = loadEngine(libraryPath, programArguments());
    if (!loaded.engine) {
        reportError(loaded.error);
        return 1;
    }
    engine::Engine& engine = *loaded.engine;

    registerPlugInModules(engine, modules, plugins);

    QWidget* view = engine.createView(&window);
    if (!view) {
        reportError(QStringLiteral("the application's view could not be created"));
        return 1;
    }
    window.attachContent(view);

    // Closing this window ends the program, even while a dialog of the application is open.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &EngineWindow::closed, qApp, [&window] {
        window.savePlace(*openUserPreferences());
        QCoreApplication::quit();
    });

    engine.onNextFrame([target = QPointer<EngineWindow>(&window), quitAfterFirstFrame] {
        if (target)
            target->reveal();
        if (quitAfterFirstFrame)
            QCoreApplication::quit();
    });
    engine.requestFrame();

    const int exitCode = QApplication::exec();
    loaded.engine.reset(); // shuts the application down while its window and plug-ins still exist
    return exitCode;
}

} // namespace orlix::host
