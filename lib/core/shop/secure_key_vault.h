#pragma once
// The device key's seed in the desktop's protected secret store, and only there: one entry,
// "bkl_orlixshop_seed", holding the 32 seed bytes as 43 characters of unpadded base64url.
// Without a store nothing is kept anywhere else.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace orlix {

namespace platform {
class SecretStore;
}

class SecureKeyVault {
public:
    // store may be null (no secret store on this desktop): reads give no seed, writes fail.
    explicit SecureKeyVault(platform::SecretStore* store);

    // The seed, or nothing when there is none, it cannot be read, or it is not a seed.
    // storeFailed tells a store that refused (locked, or its prompt cancelled) from one
    // that holds no seed: the first is no reason to think the pairing gone.
    using Seed = std::function<void(const std::optional<QByteArray>& seed, bool storeFailed)>;
    void readSeed(Seed done) const;
    // done gets an empty text on success, otherwise why the store refused.
    void writeSeed(const QByteArray& seed, std::function<void(const QString& error)> done);
    void deleteSeed(std::function<void(const QString& error)> done);

    // The entry as it is stored, whatever it holds (absent when there is none), so that it
    // can be put back exactly; storeFailed when the store would not give it.
    using Stored = std::function<void(const std::optional<QByteArray>& stored, bool storeFailed)>;
    void backup(Stored done) const;
    // Puts back what backup gave: that entry, or none.
    void restore(const std::optional<QByteArray>& stored, std::function<void(const QString& error)> done);

private:
    platform::SecretStore* _store;
};

} // namespace orlix
