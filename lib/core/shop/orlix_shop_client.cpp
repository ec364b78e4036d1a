#include "shop/orlix_shop_client.h"

#include "services/https_request.h"
#include "shop/shop_lines.h"

#include <QPointer>
#include <QSettings>

#include <sodium.h>

namespace orlix {

namespace {

const char* const notPairedMessage = "This app is not paired with a OrlixShop.";

OrlixShopException notPaired()
{
    return OrlixShopException("not_paired", notPairedMessage);
}

OrlixShopException wrongType(const std::string& what)
{
    return OrlixShopException("bad_answer", "The shop's answer holds a " + what + " of the wrong type.");
}

} // namespace

// One pairing handshake over the two REST bases.
struct PairRun {
    std::string site;
    std::string host;
    std::string scheme;
    QByteArray seed;
    std::string body;
    std::vector<std::string> bases;
    std::optional<OrlixShopException> last;
    OrlixShopClient::Reply<ShopPairing> done;
    ~PairRun()
    {
        if (!seed.isEmpty())
            sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
    }
};

// One signed request and its attempts.
struct OrlixShopClient::Attempt {
    std::string path;
    ShopPairing pairing;
    QByteArray seed;
    std::string payload;
    std::string hash;
    bool envelope = false;
    int used = 0;
    Reply<AnswerJson> done;
    ~Attempt()
    {
        if (!seed.isEmpty())
            sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
    }
};

OrlixShopClient::OrlixShopClient(ShopClientConfig config, QObject* parent)
    : QObject(parent)
    , _config(std::move(config))
    , _vault(_config.secretStore)
    , _network(_config.networkAccess)
{
}

OrlixShopClient::~OrlixShopClient() = default;

qint64 OrlixShopClient::nowSeconds() const
{
    const Clock& clock = _config.clock ? *_config.clock : _systemClock;
    return clock.now().toSecsSinceEpoch();
}

QByteArray OrlixShopClient::randomBytes(int count) const
{
    return _config.random ? _config.random(count) : secureRandomBytes(count);
}

std::optional<ShopPairing> OrlixShopClient::loadPairing() const
{
    const Preferences::Text stored = _config.preferences.readText(QString::fromLatin1(shopPairingKey));
    if (!stored.value)
        return std::nullopt;
    return ShopPairing::fromText(stored.value->toStdString());
}

QString OrlixShopClient::savePairing(const std::optional<ShopPairing>& pairing)
{
    const QString key = QString::fromLatin1(shopPairingKey);
    if (!pairing) {
        // The store has no removal of its own; its file, opened as the store opens it.
        QSettings store(_config.preferences.location(), QSettings::NativeFormat);
        store.remove(key);
        store.sync();
        return store.status() == QSettings::NoError
            ? QString()
            : QStringLiteral("The preferences file %1 cannot be written.").arg(store.fileName());
    }
    return _config.preferences.writeText(key, QString::fromStdString(pairing->toJson().dump()));
}

void OrlixShopClient::post(const QUrl& url, const QByteArray& body, const Headers& headers, Reply<Answer> done)
{
    const HttpsOptions options {_config.caCertificates.isEmpty() ? buildCaCertificates() : _config.caCertificates,
                                _config.timeLimit, _config.maxAnswerBytes, false, true};
    HttpsPost post {QByteArrayLiteral("application/json"), body, {}};
    for (const auto& header : headers)
        post.headers.append({header.first, header.second});
    new HttpsRequest(_network.manager(), url, post, options, this, [done = std::move(done)](HttpsOutcome& outcome) {
        if (outcome.failure) {
            if (outcome.failure->cause == HttpsFailure::Cause::NoAnswerInTime)
                done(OrlixShopException("offline", "The shop did not answer in time."));
            else
                done(OrlixShopException(
                    "offline", "The shop could not be reached (" + outcome.failure->text.toStdString() + ")."));
            return;
        }
        done(Answer {outcome.status, answerText(outcome.body, outcome.contentType)});
    });
}

void OrlixShopClient::pair(const std::string& site, const std::string& code, Reply<ShopPairing> done)
{
    auto run = std::make_shared<PairRun>();
    run->done = std::move(done);
    try {
        run->site = normalizeSite(site);
        const std::string digits = pairingDigits(code);
        run->seed = randomBytes(seedBytes);
        if (run->seed.size() != seedBytes)
            throw OrlixShopException("no_random", "No secure random bytes for the device key.");
        run->body = pairRequestText(digits, publicKeyOf(run->seed));
    } catch (const OrlixShopException& error) {
        run->done(error);
        return;
    }
    const QUrl siteUrl(QString::fromStdString(run->site));
    run->host = siteUrl.host().toStdString();
    run->scheme = siteUrl.scheme().toStdString();
    run->bases = {run->site + "/wp-json/", run->site + "/?rest_route=/"};
    tryPairBase(run, 0);
}

void OrlixShopClient::tryPairBase(std::shared_ptr<PairRun> run, std::size_t base)
{
    if (base >= run->bases.size()) {
        const OrlixShopException& last = *run->last;
        run->done(OrlixShopException(last.code(),
                                     "No OrlixShop answered at " + run->site +
                                         ". Check the address, and that the shop has BKL-ORLIXSHOP 1.19 or later.",
                                     last.status()));
        return;
    }
    const QUrl url(QString::fromStdString(endpoint(run->bases[base], "device/pair")));
    post(url, QByteArray::fromStdString(run->body), {}, [this, run, base](const ShopOutcome<Answer>& outcome) {
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            run->done(*error);
            return;
        }
        const Answer& answer = std::get<Answer>(outcome);
        const AnswerJson json = decodeAnswer(answer.text);
        const auto keyId = json.find("key_id");
        const auto ok = json.find("ok");
        if (answer.status == 200 && ok != json.end() && ok->is_boolean() && ok->get<bool>() && keyId != json.end() &&
            keyId->is_string()) {
            ShopPairing pairing {run->site, run->bases[base], keyId->get<std::string>(), std::string()};
            if (const auto url = json.find("url"); url != json.end() && !url->is_null()) {
                if (!url->is_string()) {
                    run->done(wrongType("url"));
                    return;
                }
                const QUrl named(QString::fromStdString(url->get<std::string>()), QUrl::StrictMode);
                // Same host, and never a step down from https to plain http.
                if (named.isValid() && !named.host().isEmpty() && named.host().toStdString() == run->host &&
                    named.scheme().toLower().toStdString() == run->scheme)
                    pairing.root = named.toString().toStdString();
            }
            if (const auto shop = json.find("shop"); shop != json.end() && shop->is_object()) {
                if (const auto name = shop->find("name"); name != shop->end() && !name->is_null()) {
                    if (!name->is_string()) {
                        run->done(wrongType("shop name"));
                        return;
                    }
                    pairing.shopName = name->get<std::string>();
                }
            }
            // The seed first: a pairing without its seed would be no pairing at all.
            _vault.writeSeed(run->seed, [self = QPointer<OrlixShopClient>(this), run, pairing](const QString& error) {
                if (!self)
                    return;
                if (!error.isEmpty()) {
                    run->done(OrlixShopException("secret_store",
                                                 "The device key could not be kept in the secret "
                                                 "store (" +
                                                     error.toStdString() + ")."));
                    return;
                }
                const QString saved = self->savePairing(pairing);
                if (!saved.isEmpty()) {
                    run->done(OrlixShopException("preferences", saved.toStdString()));
                    return;
                }
                run->done(pairing);
            });
            return;
        }
        const OrlixShopException failure = failFromAnswer(answer.status, json);
        if (json.contains("code") && answer.status != 404) {
            run->done(failure);
            return;
        }
        run->last = failure;
        tryPairBase(run, base + 1);
    });
}

void OrlixShopClient::send(const std::string& path, const AnswerJson& body, const std::optional<ShopPairing>& given,
                           Reply<AnswerJson> done)
{
    const std::optional<ShopPairing> pairing = given ? given : loadPairing();
    if (!pairing) {
        done(notPaired());
        return;
    }
    auto run = std::make_shared<Attempt>();
    run->path = path;
    run->pairing = *pairing;
    run->done = std::move(done);
    try {
        run->payload = payloadText(body);
    } catch (const OrlixShopException& error) {
        run->done(error);
        return;
    }
    run->hash = bodyHash(run->payload);
    QPointer<OrlixShopClient> self(this);
    _vault.readSeed([self, run](const std::optional<QByteArray>& seed) {
        if (!self)
            return;
        if (!seed) {
            run->done(notPaired());
            return;
        }
        run->seed = *seed;
        run->seed.detach();
        self->attempt(run);
    });
}

void OrlixShopClient::attempt(std::shared_ptr<Attempt> run)
{
    if (run->used >= 3) {
        run->done(OrlixShopException("offline", "The shop did not accept the request."));
        return;
    }
    ++run->used;
    const std::string ts = std::to_string(nowSeconds() + _clockOffset);
    const std::string nonce = hexText(randomBytes(12));
    const std::string canonical = canonicalText(run->path, run->pairing.keyId, ts, nonce, run->hash);
    const std::string device = deviceValue(run->pairing.keyId, ts, nonce, b64url(signText(run->seed, canonical)));
    const QUrl url(QString::fromStdString(endpoint(run->pairing.root, run->path)));
    Headers headers;
    QByteArray body;
    if (run->envelope) {
        body = QByteArray::fromStdString(envelopeText(device, run->payload));
    } else {
        body = QByteArray::fromStdString(run->payload);
        headers.emplace_back(QByteArray(deviceHeader), QByteArray::fromStdString(device));
    }
    post(url, body, headers, [this, run](const ShopOutcome<Answer>& outcome) {
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            run->done(*error);
            return;
        }
        const Answer& answer = std::get<Answer>(outcome);
        const AnswerJson json = decodeAnswer(answer.text);
        const auto code = json.find("code");
        if (answer.status == 200 && (code == json.end() || code->is_null())) {
            run->done(json);
            return;
        }
        const std::string codeText = code != json.end() && code->is_string() ? code->get<std::string>() : "";
        if (codeText == "drs_clock_skew") {
            const auto data = json.find("data");
            if (data != json.end() && data->is_object()) {
                const auto serverTime = data->find("server_time");
                if (serverTime != data->end() && serverTime->is_number_integer()) {
                    _clockOffset = serverTime->get<qint64>() - nowSeconds();
                    attempt(run);
                    return;
                }
            }
        } else if (codeText == "drs_device_no_header" && !run->envelope) {
            run->envelope = true;
            attempt(run);
            return;
        }
        run->done(failFromAnswer(answer.status, json));
    });
}

void OrlixShopClient::hello(Reply<std::optional<ShopPairing>> done)
{
    const std::optional<ShopPairing> pairing = loadPairing();
    if (!pairing) {
        done(std::optional<ShopPairing>());
        return;
    }
    send("device/hello", AnswerJson::object(), pairing, [this, pairing, done](const ShopOutcome<AnswerJson>& outcome) {
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            done(*error);
            return;
        }
        const AnswerJson& answer = std::get<AnswerJson>(outcome);
        ShopPairing refreshed = *pairing;
        if (const auto shop = answer.find("shop"); shop != answer.end() && !shop->is_null()) {
            if (!shop->is_string()) {
                done(wrongType("shop name"));
                return;
            }
            refreshed = pairing->withName(shop->get<std::string>());
        }
        const QString saved = savePairing(refreshed);
        if (!saved.isEmpty()) {
            done(OrlixShopException("preferences", saved.toStdString()));
            return;
        }
        done(std::optional<ShopPairing>(refreshed));
    });
}

void OrlixShopClient::unpair(std::function<void()> done)
{
    send("device/unpair", AnswerJson::object(), std::nullopt, [this, done](const ShopOutcome<AnswerJson>&) {
        // The shop may be gone: the device forgets the pairing whatever it answered.
        _vault.deleteSeed([self = QPointer<OrlixShopClient>(this), done](const QString&) {
            if (!self)
                return;
            self->savePairing(std::nullopt);
            done();
        });
    });
}

void OrlixShopClient::createInvoice(const AnswerJson& body, Reply<ShopInvoiceResult> done)
{
    send("app/invoices/create", invoiceRequest(body), std::nullopt, [done](const ShopOutcome<AnswerJson>& outcome) {
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            done(*error);
            return;
        }
        const AnswerJson& answer = std::get<AnswerJson>(outcome);
        for (const char* key : {"id", "total"}) {
            if (const auto value = answer.find(key); value != answer.end() && !value->is_number()) {
                done(wrongType(std::string("\"") + key + "\""));
                return;
            }
        }
        ShopInvoiceResult result;
        if (const auto number = answer.find("number"); number != answer.end()) {
            if (number->is_string())
                result.number = number->get<std::string>();
            else if (number->is_number())
                result.number = number->dump();
        }
        done(result);
    });
}

} // namespace orlix
