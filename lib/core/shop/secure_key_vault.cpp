/*
 * Keeps the device seed in the platform secret store as one base64url entry, wiping temporary
 * copies with sodium_memzero. readSeed decodes and checks the entry, and tells a refusing store
 * from one that holds no seed. backup and restore hand the raw entry out and put it back, so the
 * client can undo a write. With no store, reads give nothing, writes fail and deletes succeed.
 */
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
        done(std::nullopt, false);
        return;
    }
    _store->read(seedKey(), [done = std::move(done)](const std::optional<QByteArray>& stored, const QString& error) {
        // A store that failed gives no seed and says so; the error text may name the entry
        // but never holds its value, and is not passed on.
        if (!error.isEmpty()) {
            done(std::nullopt, true);
            return;
        }
        // 43 characters is the unpadded base64url length of 32 bytes, ceil(32 × 4 / 3); any other
        // length counts as no seed, without decoding.
        if (!stored || stored->size() != 43) {
            done(std::nullopt, false);
            return;
        }
        std::optional<QByteArray> seed = fromB64url(stored->toStdString());
        if (!seed || seed->size() != seedBytes) {
            if (seed)
                wipe(*seed);
            done(std::nullopt, false);
            return;
        }
        // done has to copy the seed to keep it; this buffer is wiped as soon as done returns.
        done(seed, false);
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
    // The intermediate text also held the secret, so it is wiped before it is freed.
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

void SecureKeyVault::backup(Stored done) const
{
    if (!_store) {
        done(std::nullopt, false);
        return;
    }
    _store->read(seedKey(), [done = std::move(done)](const std::optional<QByteArray>& stored, const QString& error) {
        // Raw stored bytes, not decoded or checked, so restore can write them back exactly.
        done(error.isEmpty() ? stored : std::nullopt, !error.isEmpty());
    });
}

void SecureKeyVault::restore(const std::optional<QByteArray>& stored, std::function<void(const QString& error)> done)
{
    if (!stored) {
        // When there was no entry before, restoring means deleting, which also succeeds without a
        // store.
        deleteSeed(std::move(done));
        return;
    }
    if (!_store) {
        done(QStringLiteral("This desktop has no secret store."));
        return;
    }
    _store->write(seedKey(), *stored, std::move(done));
}

} // namespace orlix
