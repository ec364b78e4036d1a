#pragma once
// Protected secret store: the operating system's (Secret Service on Linux, Credential Manager
// on Windows) through QtKeychain. Never falls back to plain text.
// Built as the module orlix_secrets_plugin, which the host loads on first use (module_proxies.h).

#include "platform/platform.h"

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

} // namespace orlix::host
