#pragma once
// Loads the application library and starts its engine.

#include "platform/engine_api.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace orlix::host {

struct LoadedEngine {
    std::unique_ptr<engine::Engine> engine; // null when the library could not start one
    QString error;                          // why not, fit for one line on stderr
};

// Loads libraryPath, resolves its entry and creates the engine with arguments (UTF-8, without
// the program's path). The library is never unloaded: widgets made by its code live on in the
// host's window after the engine is gone.
LoadedEngine loadEngine(const QString& libraryPath, const std::vector<std::string>& arguments);

} // namespace orlix::host
