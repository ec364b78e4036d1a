/*
 * Picks the library and modules folder from the program's folder alone, and caches the answer for
 * the running program.
 */
#include "host/install_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef ORLIX_PRIVATE_DIR_FROM_BINDIR
#define ORLIX_PRIVATE_DIR_FROM_BINDIR "../lib/orlix"
#endif

namespace orlix::host {

EngineFiles engineFilesFor(const QString& programFolder, const QString& privateFolderFromProgram)
{
    const QDir beside(programFolder);
    if (QFileInfo(beside.filePath(QStringLiteral("data"))).isDir())
        return {beside.filePath(QStringLiteral("data/app.so")), beside.filePath(QStringLiteral("plugins"))};
    // cleanPath folds the relative part, so "/usr/bin" with "../lib/orlix" gives "/usr/lib/orlix".
    const QDir installed(QDir::cleanPath(beside.filePath(privateFolderFromProgram)));
    return {installed.filePath(QStringLiteral("app.so")), installed.filePath(QStringLiteral("plugins"))};
}

const EngineFiles& engineFiles()
{
    // Computed once, at the first call. That call must follow the application object's creation,
    // since applicationDirPath needs it.
    static const EngineFiles files =
        engineFilesFor(QCoreApplication::applicationDirPath(), QStringLiteral(ORLIX_PRIVATE_DIR_FROM_BINDIR));
    return files;
}

} // namespace orlix::host
