#pragma once
// A secret store in memory for unit-level tests: answers on a later turn of the event loop
// as a real one does, records which keys were written, and can play a locked store.

#include "platform/platform.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <map>
#include <utility>
#include <vector>

namespace orlix::testing {

class RecordingSecretStore : public platform::SecretStore {
public:
    void write(const QString& key, const QByteArray& secret, platform::Done done) override
    {
        writes.push_back(key);
        later([this, key, secret, done] {
            if (locked) {
                done(QStringLiteral("The keyring is locked."));
                return;
            }
            entries[key] = secret;
            done(QString());
        });
    }
    void read(const QString& key, Read done) override
    {
        later([this, key, done] {
            if (locked) {
                done(std::nullopt, QStringLiteral("The keyring is locked."));
                return;
            }
            const auto it = entries.find(key);
            done(it == entries.end() ? std::nullopt : std::optional<QByteArray>(it->second), QString());
        });
    }
    void remove(const QString& key, platform::Done done) override
    {
        later([this, key, done] {
            if (locked) {
                done(QStringLiteral("The keyring is locked."));
                return;
            }
            entries.erase(key);
            done(QString());
        });
    }

    std::map<QString, QByteArray> entries;
    std::vector<QString> writes;
    bool locked = false;

private:
    template <class F> void later(F f) { QTimer::singleShot(0, &_context, std::move(f)); }
    QObject _context;
};

} // namespace orlix::testing
