#include "host/engine_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <exception>

namespace orlix::host {

LoadedEngine loadEngine(const QString& libraryPath, const std::vector<std::string>& arguments)
{
    const QString shownPath = QDir::toNativeSeparators(libraryPath);
    const auto cannotLoad = [&shownPath](const QString& reason) {
        return LoadedEngine {nullptr,
                             QStringLiteral("cannot load the application library %1: %2").arg(shownPath, reason)};
    };
    const auto cannotStart = [&shownPath](const QString& reason) {
        return LoadedEngine {nullptr,
                             QStringLiteral("the application library %1 could not create its engine%2")
                                 .arg(shownPath, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)};
    };

    // QLibrary would also try other names and suffixes; only this file is the application.
    if (!QFileInfo(libraryPath).isFile())
        return cannotLoad(QStringLiteral("the file does not exist"));

    // Symbols are bound when first called: binding all of the library's calls into Qt at
    // load time costs start-up time for functions most runs never call. The library is
    // built and shipped together with this program, so nothing is missing.
    QLibrary library(libraryPath);
    if (!library.load())
        return cannotLoad(library.errorString());

    const auto create = reinterpret_cast<OrlixEngineCreate>(library.resolve(orlixEngineEntry));
    if (!create)
        return cannotLoad(QStringLiteral("it has no entry %1").arg(QLatin1String(orlixEngineEntry)));

    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());

    engine::Engine* created = nullptr;
    try {
        created = create(static_cast<int>(argv.size()), argv.data());
    } catch (const std::exception& error) {
        return cannotStart(QString::fromUtf8(error.what()));
    } catch (...) {
        return cannotStart(QStringLiteral("unknown error"));
    }
    if (!created)
        return cannotStart({});
    return {std::unique_ptr<engine::Engine>(created), {}};
}

} // namespace orlix::host
