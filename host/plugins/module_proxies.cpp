/*
 * Loads the print preview, secret store and camera module libraries on demand and forwards every
 * call to the plug-in each one creates. Each proxy holds a ModulePlugin whose first get() runs
 * loadModuleEntry and the module's create entry; if that yields no plug-in, every later call
 * answers with a text built from the recorded error. The asynchronous calls answer through
 * replyLater on a later event-loop turn, and the camera's synchronous calls answer through their
 * error argument. checkModules runs the same loading step for all three without creating plug-ins.
 */
#include "host/plugins/module_proxies.h"

#include "host/install_layout.h"
#include "host/plugins/reply_later.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace orlix::host {

namespace {

QString moduleFile(const char* fileName)
{
    return QDir(engineFiles().modulesFolder).filePath(QString::fromUtf8(fileName));
}

} // namespace

QFunctionPointer loadModuleEntry(const QString& path, const char* entry, QString& error)
{
    // The native form is only for messages; the path as given is what gets loaded.
    const QString shownPath = QDir::toNativeSeparators(path);
    // QLibrary would also try other names and suffixes; only this file is the module.
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("its module %1 is missing").arg(shownPath);
        return nullptr;
    }
    // Symbols are bound when first called, as for any library: the module is built and
    // shipped with this program.
    QLibrary library(path);
    // The local QLibrary going out of scope does not unload the library, so the resolved pointer
    // stays valid after this function returns.
    if (!library.load()) {
        error = QStringLiteral("its module could not be loaded: %1").arg(library.errorString());
        return nullptr;
    }
    const QFunctionPointer resolved = library.resolve(entry);
    // The library stays loaded even when the entry is missing; only the null result and the error
    // tell the caller.
    if (!resolved)
        error = QStringLiteral("its module %1 has no entry %2").arg(shownPath, QLatin1String(entry));
    return resolved;
}

PrintPreviewProxy::PrintPreviewProxy(const QString& modulePath)
    : _module(modulePath, orlixPrintPluginEntry)
{
}

void PrintPreviewProxy::showPdf(QWidget* parent, const QByteArray& pdf, const QString& jobName, platform::Done done)
{
    // get() attempts loading only on its first call, so a module that failed once answers every
    // later call with the same error.
    if (platform::PrintPreview* preview = _module.get())
        preview->showPdf(parent, pdf, jobName, std::move(done));
    else
        replyLater(std::move(done), QStringLiteral("The print preview is not available: %1").arg(_module.error()));
}

SecretStoreProxy::SecretStoreProxy(const QString& modulePath)
    : _module(modulePath, orlixSecretsPluginEntry)
{
}

QString SecretStoreProxy::unavailable() const
{
    return QStringLiteral("The system's secret store is not available: %1").arg(_module.error());
}

void SecretStoreProxy::write(const QString& key, const QByteArray& secret, platform::Done done)
{
    if (platform::SecretStore* store = _module.get())
        store->write(key, secret, std::move(done));
    else
        replyLater(std::move(done), unavailable());
}

void SecretStoreProxy::read(const QString& key, Read done)
{
    if (platform::SecretStore* store = _module.get())
        store->read(key, std::move(done));
    else
        replyLater(std::move(done), std::optional<QByteArray>(), unavailable());
}

void SecretStoreProxy::remove(const QString& key, platform::Done done)
{
    if (platform::SecretStore* store = _module.get())
        store->remove(key, std::move(done));
    else
        replyLater(std::move(done), unavailable());
}

CameraProxy::CameraProxy(const QString& modulePath)
    : _module(modulePath, orlixCameraPluginEntry)
{
}

QString CameraProxy::unavailable() const
{
    return QStringLiteral("The camera is not available: %1").arg(_module.error());
}

QList<platform::CameraDevice> CameraProxy::cameras(QString& error)
{
    // Unlike the other proxies this answers synchronously: the reason goes into error and the list
    // comes back empty.
    if (platform::Camera* camera = _module.get())
        return camera->cameras(error);
    error = unavailable();
    return {};
}

std::unique_ptr<platform::CameraSession> CameraProxy::open(const QString& id, QString& error)
{
    if (platform::Camera* camera = _module.get())
        return camera->open(id, error);
    error = unavailable();
    return nullptr;
}

QStringList checkModules(bool& ok)
{
    // ok starts true and stays false after the first module that fails; one missing file among
    // three still gives three lines and ok false.
    ok = true;
    QStringList lines;
    // Each module's file name paired with the entry its proxy would resolve, so the check fails
    // exactly where first use would.
    const std::pair<const char*, const char*> modules[] = {{ORLIX_PRINT_MODULE, orlixPrintPluginEntry},
                                                           {ORLIX_SECRETS_MODULE, orlixSecretsPluginEntry},
                                                           {ORLIX_CAMERA_MODULE, orlixCameraPluginEntry}};
    for (const auto& [file, entry] : modules) {
        const QString path = moduleFile(file);
        QString error;
        // Loading here keeps the library loaded, so a later first use finds it already in the
        // process.
        const bool loaded = loadModuleEntry(path, entry, error) != nullptr;
        ok = ok && loaded;
        lines << QStringLiteral("module %1: %2")
                     .arg(QDir::toNativeSeparators(path), loaded ? QStringLiteral("loaded") : error);
    }
    return lines;
}

QString registerPrintingModule(platform::Registrar* registrar, PluginObjects& owned)
{
    // Only the proxy is created here; the module itself is not touched until the first call.
    return handOver(registrar, std::make_unique<PrintPreviewProxy>(moduleFile(ORLIX_PRINT_MODULE)), owned);
}

QString registerSecretStoreModule(platform::Registrar* registrar, PluginObjects& owned)
{
    return handOver(registrar, std::make_unique<SecretStoreProxy>(moduleFile(ORLIX_SECRETS_MODULE)), owned);
}

QString registerCameraModule(platform::Registrar* registrar, PluginObjects& owned)
{
    return handOver(registrar, std::make_unique<CameraProxy>(moduleFile(ORLIX_CAMERA_MODULE)), owned);
}

} // namespace orlix::host
