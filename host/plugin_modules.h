#pragma once
// The platform modules the host starts for the application, and their registration.

#include "platform/engine_api.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orlix::host {

// The plug-in objects the host keeps alive; it frees them only after the engine is gone.
using PluginObjects = std::vector<std::unique_ptr<platform::Plugin>>;

// One platform module: the name of its registrar (one of platform::kinds) and the function
// that creates its plug-in, hands it to the registrar and keeps it in the host's list. The
// function returns an error text when the module cannot start.
struct PluginModule {
    const char* name;
    std::function<QString(platform::Registrar* registrar, PluginObjects& owned)> start;
};

// Starts the modules in the given order. A module that fails is reported on stderr and the
// others still start; the lines reported are returned.
QStringList registerPlugInModules(engine::Engine& engine, const std::vector<PluginModule>& modules,
                                  PluginObjects& owned);

// Hands plugin to registrar and keeps it in owned; the error text when that is not possible.
QString handOver(platform::Registrar* registrar, std::unique_ptr<platform::Plugin> plugin, PluginObjects& owned);

// Writes "orlix_host: <message>" as one line on stderr.
void reportError(const QString& message);

} // namespace orlix::host
