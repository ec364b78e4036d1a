/*
 * Runs each module's start function with the registrar the engine names for it, gathers and prints
 * every failure, and keeps each plug-in that a registrar accepts alive in the host's list.
 */
#include "host/plugin_modules.h"

#include <cstdio>

namespace orlix::host {

void reportError(const QString& message)
{
    // Written as one UTF-8 block and flushed at once.
    const QByteArray line = QStringLiteral("orlix_host: %1\n").arg(message).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

QString handOver(platform::Registrar* registrar, std::unique_ptr<platform::Plugin> plugin, PluginObjects& owned)
{
    if (!registrar)
        return QStringLiteral("the application has no registrar for it");
    // A refused plug-in is not kept: its unique_ptr frees it when this returns.
    if (!registrar->registerPlugin(plugin.get()))
        return QStringLiteral("the application refused the plug-in");
    owned.push_back(std::move(plugin));
    return {};
}

QStringList registerPlugInModules(engine::Engine& engine, const std::vector<PluginModule>& modules,
                                  PluginObjects& owned)
{
    QStringList failures;
    for (const PluginModule& module : modules) {
        platform::Registrar* registrar = engine.registrar(module.name);
        // Checked here as well, so start never receives a null registrar.
        const QString error =
            registrar ? module.start(registrar, owned) : QStringLiteral("the application has no registrar for it");
        if (error.isEmpty())
            continue;
        failures << QStringLiteral("plug-in %1 failed to start: %2").arg(QString::fromUtf8(module.name), error);
        reportError(failures.last());
    }
    return failures;
}

} // namespace orlix::host
