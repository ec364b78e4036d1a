// orlix_host: opens the window, starts the application from its library with the platform
// plug-ins and runs until the window is closed.

#include "host/command_line.h"
#include "host/install_layout.h"
#include "host/plugins/module_proxies.h"
#include "host/plugins/modules.h"
#include "host/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace orlix::host {
extern const char buildName[];
}

int main(int argc, char** argv)
{
    orlix::host::attachConsole();
    // Answered before the window system is reached, so that they work on a terminal without a
    // display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("orlix");
    const orlix::host::CommandLine line = orlix::host::readCommandLine(arguments);
    const bool check = line.action == orlix::host::CommandLine::Action::Check;
    if (line.action == orlix::host::CommandLine::Action::Task) {
        // No window system: a scheduled job runs it on a computer nobody is logged in to.
        QCoreApplication application(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Brackenlow"));
        QCoreApplication::setApplicationName(QStringLiteral("Orlix"));
        return orlix::host::runTask(orlix::host::applicationLibraryPath());
    }
    if (line.action != orlix::host::CommandLine::Action::Run && !check)
        return orlix::host::answerCommandLine(line, program, QStringLiteral(ORLIX_VERSION),
                                              QString::fromLatin1(orlix::host::buildName));

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brackenlow"));
    QApplication::setApplicationName(QStringLiteral("Orlix"));
    QApplication::setApplicationVersion(QStringLiteral(ORLIX_VERSION));
    // The window's class on X11 is the application's name, "Orlix", as the desktop entry's
    // StartupWMClass says; on Wayland the window names the desktop entry itself.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORLIX_DESKTOP_ID));
    if (!check)
        return orlix::host::runHost(orlix::host::applicationLibraryPath(), orlix::host::defaultPluginModules());

    // The installation check: where everything was found, whether it loads, and a first frame.
    bool modulesLoaded = false;
    QStringList report {
        QStringLiteral("application library: %1").arg(QDir::toNativeSeparators(orlix::host::applicationLibraryPath()))};
    report << orlix::host::checkModules(modulesLoaded);
    const QByteArray text = (report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
    const int started =
        orlix::host::runHost(orlix::host::applicationLibraryPath(), orlix::host::defaultPluginModules(), true);
    if (started == 0 && modulesLoaded)
        std::fputs("first frame drawn: the installation is complete\n", stdout);
    return started != 0 ? started : (modulesLoaded ? 0 : 1);
}
