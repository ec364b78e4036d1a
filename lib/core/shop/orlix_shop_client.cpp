/*
 * Talks to the paired shop website over HTTPS and signs each request with a device key. Pairing
 * makes a fresh seed and posts the code with the seed's public key to two REST base forms in turn.
 * On success it keeps the seed in the secret store and the pairing in preferences, both or
 * neither. A signed request loads the pairing and the seed, then attempt() signs the path,
 * timestamp, nonce and body hash. It posts at most three times, retrying after a dropped
 * connection, a clock-skew answer, a replay after a drop, or a shop that wants the signature in
 * the body. Each asynchronous flow keeps its state in a shared PairRun or Attempt so it outlives
 * the callbacks.
 */
#include "shop/orlix_shop_client.h"

#include "services/https_request.h"
#include "shop/shop_lines.h"

#include <QPointer>
#include <QSettings>

#include <sodium.h>

namespace orlix {

namespace {

const char* const notPairedMessage = "This app is not paired with a OrlixShop.";

// Used both when no pairing is stored and when the store holds no usable seed, so the caller sees
// one code for either half missing.
OrlixShopException notPaired()
{
    return OrlixShopException("not_paired", notPairedMessage);
}

// The secret store would not give the seed (locked, or its prompt cancelled): the pairing
// stands, the request waits for the store.
OrlixShopException storeLocked()
{
    return OrlixShopException("secret_store_locked",
                              "The secret store is locked, so this app cannot sign for the shop. Unlock it and try "
                              "again.");
}

// A drop after the request went out: the shop may or may not have it.
bool droppedAfterSending(const HttpsFailure& failure)
{
    // Only these two closes count as a drop after sending; a timeout or a refused connection goes
    // straight to transportFailure without a retry.
    return failure.cause == HttpsFailure::Cause::Transport &&
        (failure.error == QNetworkReply::RemoteHostClosedError || failure.error == QNetworkReply::ContentReSendError);
}

// The shop's word for a request it has seen before (the sample shop's older word too).
bool isReplay(const std::string& code)
{
    // A replay code is retried only after a dropped transmission; otherwise it ends the request as
    // a failure.
    return code == "drs_device_replay" || code == "drs_nonce_replay";
}

} // namespace

// One pairing handshake over the two REST bases.
struct PairRun {
    std::string site;
    QByteArray seed;
    std::optional<QByteArray> oldSeed; // the entry before, put back when the pairing cannot be kept
    std::string body;
    // The two REST base URLs, tried in order; a base is left for the next only on a 404 or an
    // answer without a code.
    std::vector<std::string> bases;
    // The failure from the base tried last, reported with its code and status once every base has
    // failed.
    std::optional<OrlixShopException> last;
    OrlixShopClient::Reply<ShopPairing> done;
    // Runs when the last callback lets go of the shared run, so both seeds are wiped whether the
    // pairing was kept or failed.
    ~PairRun()
    {
        if (!seed.isEmpty())
            sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
        if (oldSeed && !oldSeed->isEmpty())
            sodium_memzero(oldSeed->data(), static_cast<size_t>(oldSeed->size()));
    }
};

// One signed request and its attempts.
struct OrlixShopClient::Attempt {
    std::string path;
    ShopPairing pairing;
    QByteArray seed;
    std::string payload;
    // Computed once in send; each attempt signs this same hash again with a new timestamp and
    // nonce.
    std::string hash;
    // Set once the shop answers drs_device_no_header; from then on the device value travels inside
    // the body, not in a header.
    bool envelope = false;
    bool dropped = false; // an earlier transmission was cut off: its outcome is unknown
    // Transmissions made so far, counting every kind of retry; attempt stops at three.
    int used = 0;
    Reply<AnswerJson> done;
    ~Attempt()
    {
        if (!seed.isEmpty())
            sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
    }
};

// The vault borrows the secret store pointer from the config; the network access is the shared one
// when given, else a new one made by networkAccess.
OrlixShopClient::OrlixShopClient(ShopClientConfig config, QObject* parent)
    : QObject(parent)
    , _config(std::move(config))
    , _vault(_config.secretStore)
    , _network(_config.network ? _config.network : std::make_shared<NetworkAccess>(_config.networkAccess))
{
}

OrlixShopClient::~OrlixShopClient() = default;

qint64 OrlixShopClient::nowSeconds() const
{
    // A clock from the config takes precedence over the system clock; the offset learned from
    // clock-skew answers is added later, in attempt.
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
    // An absent entry gives no pairing without any parsing.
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
        // Empty on success, matching the empty-means-success result that writeText gives in the
        // other branch.
        return store.status() == QSettings::NoError
            ? QString()
            : QStringLiteral("The preferences file %1 cannot be written.").arg(store.fileName());
    }
    // Stored as JSON text, which loadPairing reads back through fromText.
    return _config.preferences.writeText(key, QString::fromStdString(pairing->toJson().dump()));
}

namespace {

OrlixShopException transportFailure(const HttpsFailure& failure)
{
    // Both kinds of transport failure carry the code offline; only the message differs.
    if (failure.cause == HttpsFailure::Cause::NoAnswerInTime)
        return OrlixShopException("offline", "The shop did not answer in time.");
    return OrlixShopException("offline", "The shop could not be reached (" + failure.text.toStdString() + ").");
}

} // namespace

void OrlixShopClient::post(const QUrl& url, const QByteArray& body, const Headers& headers, Reply<Answer> done)
{
    // Only transport failures become exceptions; any HTTP status, an error status included,
    // reaches done as an Answer for the caller to judge.
    postRaw(url, body, headers, [done = std::move(done)](HttpsOutcome& outcome) {
        if (outcome.failure)
            done(transportFailure(*outcome.failure));
        else
            done(Answer {outcome.status, answerText(outcome.body, outcome.contentType)});
    });
}

void OrlixShopClient::postRaw(const QUrl& url, const QByteArray& body, const Headers& headers,
                              std::function<void(HttpsOutcome&)> done)
{
    // An explicit CA list takes precedence; an empty one falls back to the certificates built into
    // the program.
    HttpsOptions options {_config.caCertificates.isEmpty() ? buildCaCertificates() : _config.caCertificates,
                          _config.timeLimit, _config.maxAnswerBytes, false, true};
    // A signed request carries a nonce the shop accepts once, and a pairing a code it accepts
    // once: a copy Qt sent again by itself would only be refused, and would hide the answer.
    options.sendOnce = true;
    HttpsPost post {QByteArrayLiteral("application/json"), body, {}};
    for (const auto& header : headers)
        post.headers.append({header.first, header.second});
    // Nothing here holds the request object; its outcome arrives only through done.
    new HttpsRequest(_network->manager(), url, post, options, this, std::move(done));
}

void OrlixShopClient::pair(const std::string& site, const std::string& code, Reply<ShopPairing> done)
{
    // The run is shared by the callbacks of every base tried and by keepPairing, so the seed
    // outlives this call.
    auto run = std::make_shared<PairRun>();
    run->done = std::move(done);
    try {
        run->site = normalizeSite(site);
        const std::string digits = pairingDigits(code);
        // A buffer of any other length than seedBytes fails the pairing instead of being used as a
        // key.
        run->seed = randomBytes(seedBytes);
        if (run->seed.size() != seedBytes)
            throw OrlixShopException("no_random", "No secure random bytes for the device key.");
        run->body = pairRequestText(digits, publicKeyOf(run->seed));
    } catch (const OrlixShopException& error) {
        run->done(error);
        return;
    }
    const QUrl siteUrl(QString::fromStdString(run->site));
    run->bases = {run->site + "/wp-json/", run->site + "/?rest_route=/"};
    tryPairBase(run, 0);
}

void OrlixShopClient::tryPairBase(std::shared_ptr<PairRun> run, std::size_t base)
{
    // Reached only after each base has fallen through, and each fall-through sets last, so it
    // holds the final base's failure.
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
        // A transport failure ends the pairing at once rather than trying the other base.
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            run->done(*error);
            return;
        }
        const Answer& answer = std::get<Answer>(outcome);
        const AnswerJson json = decodeAnswer(answer.text);
        std::optional<ShopPairing> pairing;
        try {
            // A throw here ends the run; a result with no pairing leaves the decision to the
            // checks below.
            pairing = readPairAnswer(answer.status, json, run->site, run->bases[base]);
        } catch (const OrlixShopException& error) {
            run->done(error);
            return;
        }
        if (pairing) {
            keepPairing(run, *pairing);
            return;
        }
        const OrlixShopException failure = failFromAnswer(answer.status, json);
        // An answer with a code and a status other than 404 is final; a 404, or a page without a
        // code, moves on to the next base.
        if (json.contains("code") && answer.status != 404) {
            run->done(failure);
            return;
        }
        run->last = failure;
        tryPairBase(run, base + 1);
    });
}

// The new seed and the new pairing are kept both or neither: the seed first (a pairing
// without its seed would be no pairing at all), and when the pairing then cannot be stored
// the earlier seed is put back (or the new one removed), so the earlier pairing still works.
void OrlixShopClient::keepPairing(std::shared_ptr<PairRun> run, const ShopPairing& pairing)
{
    // self lets each store callback do nothing once the client is destroyed; run keeps the seed
    // alive either way.
    const QPointer<OrlixShopClient> self(this);
    _vault.backup([self, run, pairing](const std::optional<QByteArray>& old, bool storeFailed) {
        if (!self)
            return;
        // A store that will not give the old entry stops the pairing before anything is written,
        // so nothing is left to put back.
        if (storeFailed) {
            run->done(OrlixShopException("secret_store",
                                         "The device key could not be kept in the secret store (it is locked or "
                                         "refused access)."));
            return;
        }
        // Held so that a failed save restores exactly what was there before, an absent entry
        // included.
        run->oldSeed = old;
        self->_vault.writeSeed(run->seed, [self, run, pairing](const QString& error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                run->done(OrlixShopException("secret_store",
                                             "The device key could not be kept in the secret store (" +
                                                 error.toStdString() + ")."));
                return;
            }
            const QString saved = self->savePairing(pairing);
            if (saved.isEmpty()) {
                run->done(pairing);
                return;
            }
            // The caller gets the preferences error once restore has called back.
            const auto failed = [run, saved](const QString&) {
                run->done(OrlixShopException("preferences", saved.toStdString()));
            };
            // restore deletes the entry when there was none before, or writes the old bytes back.
            self->_vault.restore(run->oldSeed, failed);
        });
    });
}

void OrlixShopClient::send(const std::string& path, const AnswerJson& body, const std::optional<ShopPairing>& given,
                           Reply<AnswerJson> done)
{
    // An explicit pairing, as hello passes, is used as given; otherwise the stored one is read.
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
        // payloadText may reject the body, and then nothing is read from the store or sent.
        run->payload = payloadText(body);
    } catch (const OrlixShopException& error) {
        run->done(error);
        return;
    }
    run->hash = bodyHash(run->payload);
    QPointer<OrlixShopClient> self(this);
    _vault.readSeed([self, run](const std::optional<QByteArray>& seed, bool storeFailed) {
        if (!self)
            return;
        if (storeFailed) {
            run->done(storeLocked());
            return;
        }
        if (!seed) {
            run->done(notPaired());
            return;
        }
        run->seed = *seed;
        // Gives run its own buffer now, so the vault's wipe right after this callback clears the
        // original bytes in place instead of detaching and wiping a copy.
        run->seed.detach();
        self->attempt(run);
    });
}

void OrlixShopClient::attempt(std::shared_ptr<Attempt> run)
{
    // Three transmissions in all, whatever caused the retries; a fourth call fails as offline.
    if (run->used >= 3) {
        run->done(OrlixShopException("offline", "The shop did not accept the request."));
        return;
    }
    ++run->used;
    qint64 seconds = 0;
    // The learned offset is added with an overflow check; e.g. now 1700000000 with offset -120
    // signs ts 1699999880.
    if (__builtin_add_overflow(nowSeconds(), _clockOffset, &seconds)) {
        run->done(OrlixShopException("offline", "The shop did not accept the request."));
        return;
    }
    const std::string ts = std::to_string(seconds);
    // A fresh 12-byte nonce for each transmission, so each one carries a different signature.
    const std::string nonce = hexText(randomBytes(12));
    const std::string canonical = canonicalText(run->path, run->pairing.keyId, ts, nonce, run->hash);
    const std::string device = deviceValue(run->pairing.keyId, ts, nonce, b64url(signText(run->seed, canonical)));
    const QUrl url(QString::fromStdString(endpoint(run->pairing.root, run->path)));
    Headers headers;
    QByteArray body;
    // Envelope mode puts the device value and the payload together in the body; otherwise the
    // payload goes as is and the device value goes in deviceHeader.
    if (run->envelope) {
        body = QByteArray::fromStdString(envelopeText(device, run->payload));
    } else {
        body = QByteArray::fromStdString(run->payload);
        headers.emplace_back(QByteArray(deviceHeader), QByteArray::fromStdString(device));
    }
    postRaw(url, body, headers, [this, run](HttpsOutcome& outcome) {
        if (outcome.failure) {
            // Cut off after it went out: sent again as a new transmission, signed with a new
            // nonce; the document's idem makes the shop give back what it already stored.
            if (droppedAfterSending(*outcome.failure) && run->used < 3) {
                // dropped stays set for the rest of the run, so a later replay answer is retried
                // instead of failing.
                run->dropped = true;
                attempt(run);
                return;
            }
            // Any other transport failure, or a drop on the third transmission, ends the request.
            run->done(transportFailure(*outcome.failure));
            return;
        }
        const int status = outcome.status;
        // A body that is not a JSON object becomes an empty object, so the code checks below find
        // no code.
        const std::optional<AnswerJson> object = decodeObject(answerText(outcome.body, outcome.contentType));
        const AnswerJson json = object.value_or(AnswerJson::object());
        const auto code = json.find("code");
        // Success is a 200 with no code or a null code; any other status or any code goes on to
        // the retry checks.
        if (status == 200 && (code == json.end() || code->is_null())) {
            // A page of the website (a login, a cache's copy) is no answer of the shop's.
            if (!object)
                run->done(OrlixShopException("bad_answer", "The shop's answer is not a JSON object.", status));
            else
                run->done(json);
            return;
        }
        const std::string codeText = code != json.end() && code->is_string() ? code->get<std::string>() : "";
        // server_time sets the member offset, which later requests keep using; e.g. local 1000 and
        // server 1090 give offset 90, and the next attempt signs ts 1090.
        if (codeText == "drs_clock_skew") {
            const auto data = json.find("data");
            if (data != json.end() && data->is_object()) {
                const auto named = data->find("server_time");
                const std::optional<qint64> serverTime =
                    named != data->end() ? serverTimeOf(*named) : std::optional<qint64>();
                qint64 offset = 0;
                // A missing or unreadable server_time, or an overflow, falls through to the plain
                // failure.
                if (serverTime && !__builtin_sub_overflow(*serverTime, nowSeconds(), &offset)) {
                    _clockOffset = offset;
                    attempt(run);
                    return;
                }
            }
        } else if (isReplay(codeText) && run->dropped) {
            // After a cut-off transmission a replay says only that some copy arrived: the
            // outcome is unknown, and asking again with a new nonce and the same body finds it.
            attempt(run);
            return;
        } else if (codeText == "drs_device_no_header" && !run->envelope) {
            run->envelope = true;
            attempt(run);
            return;
        }
        run->done(failFromAnswer(status, json));
    });
}

void OrlixShopClient::hello(Reply<std::optional<ShopPairing>> done)
{
    // Not being paired is a success with no pairing, not an error.
    const std::optional<ShopPairing> pairing = loadPairing();
    if (!pairing) {
        done(std::optional<ShopPairing>());
        return;
    }
    // The loaded pairing is passed on explicitly, so send does not read preferences again.
    send("device/hello", AnswerJson::object(), pairing, [this, pairing, done](const ShopOutcome<AnswerJson>& outcome) {
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            done(*error);
            return;
        }
        ShopPairing refreshed;
        try {
            // The refreshed pairing, built from the answer and the current pairing, replaces the
            // stored one only if this succeeds.
            refreshed = readHelloAnswer(std::get<AnswerJson>(outcome), *pairing);
        } catch (const OrlixShopException& error) {
            done(error);
            return;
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
    // The answer is ignored, even notPaired, so the deletion always starts; done runs once the
    // vault calls back, unless the client is gone by then.
    send("device/unpair", AnswerJson::object(), std::nullopt, [this, done](const ShopOutcome<AnswerJson>&) {
        // The shop may be gone: the device forgets the pairing whatever it answered.
        _vault.deleteSeed([self = QPointer<OrlixShopClient>(this), done](const QString&) {
            if (!self)
                return;
            // The seed goes first, then the pairing; a failed save is not reported.
            self->savePairing(std::nullopt);
            done();
        });
    });
}

void OrlixShopClient::createInvoice(const AnswerJson& body, Reply<ShopInvoiceResult> done)
{
    // invoiceRequest adds the version field v around the caller's body before it is signed.
    send("app/invoices/create", invoiceRequest(body), std::nullopt, [done](const ShopOutcome<AnswerJson>& outcome) {
        if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
            done(*error);
            return;
        }
        try {
            // readInvoiceNumber may throw, and that becomes the reply instead of a result.
            done(ShopInvoiceResult {readInvoiceNumber(std::get<AnswerJson>(outcome))});
        } catch (const OrlixShopException& error) {
            done(error);
        }
    });
}

} // namespace orlix
