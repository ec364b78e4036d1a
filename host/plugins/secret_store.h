#pragma once
// Protected secret store: the operating system's (Secret Service on Linux, Credential Manager
// on Windows) through QtKeychain. Never falls back to plain text.

#include "host/plugin_modules.h"

#include <QObject>

namespace orlix::host {

class KeychainSecretStore : public QObject, public platform::SecretStore {
    Q_OBJECT
public:
    static constexpr const char* service = "Orlix";

    void write(const QString& key, const QByteArray& secret, platform::Done done) override;
    void read(const QString& key, Read done) override;
    void remove(const QString& key, platform::Done done) override;
};

QString registerSecretStoreModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
