// orlix_host: opens the window, starts the application from data/app.so with the platform
// plug-ins and runs until the window is closed.

#include "host/plugins/modules.h"
#include "host/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    orlix::host::attachConsole();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brackenlow"));
    QApplication::setApplicationName(QStringLiteral("Orlix"));
    QApplication::setApplicationVersion(QStringLiteral(ORLIX_VERSION));
    return orlix::host::runHost(orlix::host::applicationLibraryPath(), orlix::host::defaultPluginModules());
}
