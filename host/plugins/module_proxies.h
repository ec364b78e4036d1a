#pragma once
// The print preview, the secret store and the camera bring large libraries into the process
// (QtPdf and QtPrintSupport; QtKeychain with QtDBus; Qt Multimedia with GStreamer) that the application needs long
// after start-up, if at all. Each lives in a module library of its own in the folder "plugins" beside the program; the
// host registers these stand-ins, which load the module on the first call and forward every call to the plug-in it
// creates.

#include "host/plugin_modules.h"
#include "host/plugins/module_entries.h"

#include <QFunctionPointer>

#include <memory>

namespace orlix::host {

// Loads each module the program would load on first use (without creating its plug-in) and
// returns one line per module: "<file>: loaded" or "<file>: <why not>". ok is false when any
// could not be loaded.
QStringList checkModules(bool& ok);

// Loads the module at path and resolves entry; null with the reason in error when it cannot.
// The module is never unloaded.
QFunctionPointer loadModuleEntry(const QString& path, const char* entry, QString& error);

// One module's plug-in, created on the first call of get(). The outcome of that first attempt
// stands for the life of the object: a module that could not be loaded is not tried again on
// every call, and error() keeps saying why.
template <class Interface> class ModulePlugin {
public:
    ModulePlugin(QString path, const char* entry)
        : _path(std::move(path))
        , _entry(entry)
    {
    }

    Interface* get()
    {
        if (!_tried) {
            _tried = true;
            if (const QFunctionPointer create = loadModuleEntry(_path, _entry, _error)) {
                _plugin.reset(reinterpret_cast<Interface* (*)()>(create)());
                if (!_plugin)
                    _error = QStringLiteral("its module could not create it");
            }
        }
        return _plugin.get();
    }

    const QString& error() const { return _error; }

private:
    QString _path;
    const char* _entry;
    bool _tried = false;
    std::unique_ptr<Interface> _plugin;
    QString _error;
};

class PrintPreviewProxy : public platform::PrintPreview {
public:
    explicit PrintPreviewProxy(const QString& modulePath);

    void showPdf(QWidget* parent, const QByteArray& pdf, const QString& jobName, platform::Done done) override;

private:
    ModulePlugin<platform::PrintPreview> _module;
};

class SecretStoreProxy : public platform::SecretStore {
public:
    explicit SecretStoreProxy(const QString& modulePath);

    void write(const QString& key, const QByteArray& secret, platform::Done done) override;
    void read(const QString& key, Read done) override;
    void remove(const QString& key, platform::Done done) override;

private:
    // The text every call answers with while the store cannot be loaded.
    QString unavailable() const;

    ModulePlugin<platform::SecretStore> _module;
};

class CameraProxy : public platform::Camera {
public:
    explicit CameraProxy(const QString& modulePath);

    QList<platform::CameraDevice> cameras(QString& error) override;
    std::unique_ptr<platform::CameraSession> open(const QString& id, QString& error) override;

private:
    QString unavailable() const;

    ModulePlugin<platform::Camera> _module;
};

// Register the stand-ins for the modules in plugins/ beside the program.
QString registerPrintingModule(platform::Registrar* registrar, PluginObjects& owned);
QString registerSecretStoreModule(platform::Registrar* registrar, PluginObjects& owned);
QString registerCameraModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
