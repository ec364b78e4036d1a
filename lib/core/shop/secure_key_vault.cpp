#include "shop/secure_key_vault.h"

#include "platform/platform.h"
#include "shop/shop_protocol.h"

#include <sodium.h>

namespace orlix {

namespace {

QString seedKey()
{
    return QString::fromLatin1(shopSeedKey);
}

// Overwrites the bytes of a secret before its buffer is given back.
void wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
}

} // namespace

SecureKeyVault::SecureKeyVault(platform::SecretStore* store)
    : _store(store)
{
}

void SecureKeyVault::readSeed(Seed done) const
{
    if (!_store) {
        done(std::nullopt);
        return;
    }
    _store->read(seedKey(), [done = std::move(done)](const std::optional<QByteArray>& stored, const QString& error) {
        // A store that failed counts as one without a seed; the error text may name the
        // entry but never holds its value, and is not passed on.
        if (!stored || !error.isEmpty() || stored->size() != 43) {
            done(std::nullopt);
            return;
        }
        std::optional<QByteArray> seed = fromB64url(stored->toStdString());
        if (!seed || seed->size() != seedBytes) {
            if (seed)
                wipe(*seed);
            done(std::nullopt);
            return;
        }
        done(seed);
        wipe(*seed);
    });
}

void SecureKeyVault::writeSeed(const QByteArray& seed, std::function<void(const QString& error)> done)
{
    if (!_store) {
        done(QStringLiteral("This desktop has no secret store."));
        return;
    }
    std::string text = b64url(seed);
    QByteArray stored = QByteArray::fromStdString(text);
    sodium_memzero(text.data(), text.size());
    _store->write(seedKey(), stored, std::move(done));
    wipe(stored);
}

void SecureKeyVault::deleteSeed(std::function<void(const QString& error)> done)
{
    if (!_store) {
        done(QString());
        return;
    }
    _store->remove(seedKey(), std::move(done));
}

} // namespace orlix
