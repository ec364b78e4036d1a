#pragma once
// The client of the paired shop website: pairing with a 9-digit code, the device key that
// signs every later request, and the requests themselves. Every failure comes back as an
// OrlixShopException. The pairing lives in the preferences store, the key's seed only in the
// secret store (SecureKeyVault).

#include "base/clock.h"
#include "services/network_access.h"
#include "services/preferences.h"
#include "shop/secure_key_vault.h"
#include "shop/shop_protocol.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace orlix {

struct HttpsOutcome;
struct PairRun;

struct ShopInvoiceResult {
    std::string number; // empty when the shop gave none
};

template <class T> using ShopOutcome = std::variant<T, OrlixShopException>;

struct ShopClientConfig {
    platform::SecretStore* secretStore = nullptr; // null: never paired
    Preferences preferences;
    const Clock* clock = nullptr;          // null: the machine's clock
    RandomBytes random;                    // empty: libsodium's generator
    QList<QSslCertificate> caCertificates; // empty: the build's trust
    NetworkAccessMaker networkAccess;
    // The manager several clients share (those of successive openings of the invoice view),
    // so that the connection to the shop and its TLS session outlive one client. Null: the
    // client makes its own with networkAccess.
    std::shared_ptr<NetworkAccess> network;
    std::chrono::milliseconds timeLimit {25000};
    // Shop answers are small JSON objects; a larger one is refused, not read.
    qint64 maxAnswerBytes = qint64(1) << 20;
};

class OrlixShopClient : public QObject {
public:
    explicit OrlixShopClient(ShopClientConfig config, QObject* parent = nullptr);
    ~OrlixShopClient() override;

    template <class T> using Reply = std::function<void(const ShopOutcome<T>&)>;
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;
    struct Answer {
        int status = 0;
        QString text;
    };

    std::optional<ShopPairing> loadPairing() const;
    // Stores the pairing, or removes it when absent; empty on success, else why not.
    QString savePairing(const std::optional<ShopPairing>& pairing);

    void pair(const std::string& site, const std::string& code, Reply<ShopPairing> done);
    void hello(Reply<std::optional<ShopPairing>> done);
    // Always completes: the shop is told when it can be reached, then the seed and the
    // pairing are removed.
    void unpair(std::function<void()> done);
    void createInvoice(const AnswerJson& body, Reply<ShopInvoiceResult> done);
    // The signed request under the pairing (the stored one when none is given).
    void send(const std::string& path, const AnswerJson& body, const std::optional<ShopPairing>& pairing,
              Reply<AnswerJson> done);
    void post(const QUrl& url, const QByteArray& body, const Headers& headers, Reply<Answer> done);

    // Whole seconds added to the local clock, as the shop's last clock-skew answer set it.
    qint64 clockOffset() const { return _clockOffset; }

private:
    struct Attempt;
    void tryPairBase(std::shared_ptr<PairRun> run, std::size_t base);
    void keepPairing(std::shared_ptr<PairRun> run, const ShopPairing& pairing);
    void attempt(std::shared_ptr<Attempt> run);
    void postRaw(const QUrl& url, const QByteArray& body, const Headers& headers,
                 std::function<void(HttpsOutcome&)> done);
    qint64 nowSeconds() const;
    QByteArray randomBytes(int count) const;

    ShopClientConfig _config;
    SystemClock _systemClock;
    SecureKeyVault _vault;
    std::shared_ptr<NetworkAccess> _network;
    qint64 _clockOffset = 0;
};

} // namespace orlix
