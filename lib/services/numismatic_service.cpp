/*
 * Loads the numismatic catalogue once for the whole application and serves its types, grade labels
 * and dates. Loading first sends two requests at the same time, one for the types and one for the
 * metadata, each through a self-deleting CatalogueRequest. If either request fails, the service
 * reads a bundled JSON file instead and caches it. Callers of load are queued with a context
 * object; after any outcome they are run, except those whose context has been destroyed, and then
 * loadFinished is emitted. The dates of each type are fetched on first use and cached on the type
 * itself, from the API while live and from the bundle otherwise.
 */
#include "services/numismatic_service.h"

#include "api_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace orlix {

namespace {

QString secondsText(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
    // For example, 1000 ms gives "1 second", 2000 ms gives "2 seconds" and 1500 ms gives "1.5
    // seconds".
    if (ms == 1000)
        return QStringLiteral("1 second");
    return (ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(static_cast<double>(ms) / 1000.0)) +
           QStringLiteral(" seconds");
}

QString sizeText(qint64 bytes)
{
    // 1 << 20 is 1048576. So 2097152 bytes gives "2 MiB", while 1000000 bytes gives "1000000
    // bytes".
    constexpr qint64 mebibyte = qint64(1) << 20;
    return bytes % mebibyte == 0 ? QString::number(bytes / mebibyte) + QStringLiteral(" MiB")
                                 : QString::number(bytes) + QStringLiteral(" bytes");
}

// When failure is set, no usable HTTP answer came and status stays 0. Otherwise status holds the
// server's code.
struct RawAnswer {
    int status = 0;
    QByteArray body; // read only with status 200
    std::optional<std::string> failure;
};

// One GET on a client of its own, a child of the service: the service going away aborts
// it. The body of an answer other than 200 is not read, and a body beyond the limit is
// refused as it arrives.
class CatalogueRequest : public QObject {
public:
    // The request starts inside the constructor and the object is owned by owner through the
    // parent link. Callers keep no pointer to it, and it deletes itself in end().
    CatalogueRequest(const NumismaticConfig& config, const QUrl& url, QObject* owner,
                     std::function<void(RawAnswer&)> done)
        : QObject(owner)
        , _manager(new QNetworkAccessManager(this))
        , _done(std::move(done))
        , _maxBody(config.maxBodyBytes)
    {
        QNetworkRequest request(url);
        // Redirects are answers other than 200: the catalogue is asked only where configured.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!config.caCertificates.isEmpty())
            tls.setCaCertificates(config.caCertificates);
        request.setSslConfiguration(tls);
        _reply = _manager->get(request);
        // A 64 KiB read buffer limits how much Qt holds before onData drains it, so the size check
        // runs on bounded chunks.
        _reply->setReadBufferSize(64 * 1024);
        connect(_reply, &QNetworkReply::metaDataChanged, this, &CatalogueRequest::onHeaders);
        connect(_reply, &QNetworkReply::readyRead, this, &CatalogueRequest::onData);
        connect(_reply, &QNetworkReply::finished, this, &CatalogueRequest::onFinished);
        _deadline.setSingleShot(true);
        connect(&_deadline, &QTimer::timeout, this,
                [this, limit = config.timeLimit] { fail(QStringLiteral("No answer within ") + secondsText(limit)); });
        // One single-shot deadline covers the whole exchange, headers and body together, and end()
        // stops it.
        _deadline.start(config.timeLimit);
    }

private:
    void onHeaders()
    {
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A status other than 200 ends the request at once with no failure text, so the caller
        // reports it as a status; a redirect 302 becomes "HTTP 302 for <path>".
        if (status.isValid() && status.toInt() != 200) {
            _answer.status = status.toInt();
            end();
            return;
        }
        const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit fails before any body is read. An answer with no length
        // header is checked in onData as the body arrives.
        if (length.isValid() && length.toLongLong() > _maxBody)
            fail(QStringLiteral("The answer is larger than ") + sizeText(_maxBody));
    }

    void onData()
    {
        if (_ended)
            return;
        // The check runs before reading. With a 1 MiB limit, 1040000 bytes held plus 10000
        // available gives 1050000, which is over 1048576, so the request fails.
        if (_body.size() + _reply->bytesAvailable() > _maxBody) {
            fail(QStringLiteral("The answer is larger than ") + sizeText(_maxBody));
            return;
        }
        _body += _reply->readAll();
    }

    void onFinished()
    {
        if (_ended)
            return;
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A valid status means an HTTP answer arrived. onData then drains the last bytes, and that
        // may itself end the request on size.
        if (status.isValid()) {
            onData();
            if (_ended)
                return;
            _answer.status = status.toInt();
            _answer.body = std::move(_body);
            end();
        } else {
            // No status means a transport error, such as a failed connection or TLS handshake, and
            // the reply's error text becomes the failure.
            fail(_reply->errorString());
        }
    }

    void fail(const QString& text)
    {
        // The first ending wins, whether deadline, size or network, and later failures are
        // dropped.
        if (_ended)
            return;
        _answer.failure = text.toStdString();
        end();
    }

    // Hands the answer over on a later turn, so the caller may do anything from it.
    void end()
    {
        if (_ended)
            return;
        // The order matters: the flag and the disconnect stop further handlers, and done and the
        // answer are moved into the queued call so they outlive this object's deletion.
        _ended = true;
        _deadline.stop();
        _reply->disconnect(this);
        QObject* owner = parent();
        deleteLater(); // deleting the client aborts a reply still running
        // The queued call is bound to owner, so it runs on a later turn of the event loop and not
        // at all if owner is destroyed first.
        QMetaObject::invokeMethod(
            owner, [done = std::move(_done), answer = std::move(_answer)]() mutable { done(answer); },
            Qt::QueuedConnection);
    }

    QNetworkAccessManager* _manager;
    QNetworkReply* _reply = nullptr;
    QTimer _deadline;
    std::function<void(RawAnswer&)> _done;
    qint64 _maxBody;
    QByteArray _body;
    RawAnswer _answer;
    bool _ended = false;
};

} // namespace

// hadDates runs parallel to coins, index for index, and records the file's dates before any later
// caching can change the shared types.
struct NumismaticService::Bundle {
    std::string generated;
    GradeLabels gradeLabels;
    NumismaticTypes coins;       // in the file's order
    std::vector<bool> hadDates;  // per coin: the file gave its dates
};

NumismaticConfig NumismaticConfig::fromBuildSettings()
{
    NumismaticConfig config;
    config.baseUrl = QStringLiteral(ORLIX_CATALOGUE_BASE_URL);
    // A demo build adds the sample servers' test authority to the system's trust.
    const QString extraAuthorities = QStringLiteral(ORLIX_TRUSTED_CA_FILE);
    // Without an extra authority file, caCertificates stays empty, and each request then keeps the
    // default TLS configuration.
    if (!extraAuthorities.isEmpty()) {
        config.caCertificates = QSslConfiguration::systemCaCertificates() +
                                QSslCertificate::fromPath(extraAuthorities, QSsl::Pem);
    }
    return config;
}

std::string catalogueDatesPath(const std::string& key)
{
    // The key is percent-encoded, so "a/b c" becomes "/api/numismatic/a%2Fb%20c/dates" and cannot
    // add path segments.
    return "/api/numismatic/" + QUrl::toPercentEncoding(QString::fromStdString(key)).toStdString() + "/dates";
}

NumismaticService::NumismaticService(NumismaticConfig config, QObject* parent)
    : QObject(parent)
    , _config(std::move(config))
{
}

NumismaticService::~NumismaticService() = default;

NumismaticService& NumismaticService::instance()
{
    // The QPointer lets a destroyed instance be made again on the next call.
    static QPointer<NumismaticService> shared;
    if (!shared)
        shared = new NumismaticService(NumismaticConfig::fromBuildSettings(), QCoreApplication::instance());
    return *shared;
}

std::string NumismaticService::gradeLabel(const std::string& code) const
{
    const auto found = gradeLabels.find(code);
    // An unknown code is returned as it is, so the view shows the raw code.
    return found == gradeLabels.end() ? code : found->second;
}

void NumismaticService::load(QObject* context, std::function<void()> done)
{
    // done never runs inside load, even when loading is already finished. A null context binds it
    // to the service, and the queued entry is skipped later if its context is destroyed.
    if (done) {
        if (loaded) {
            QMetaObject::invokeMethod(
                context ? context : this, [done = std::move(done)] { done(); }, Qt::QueuedConnection);
        } else {
            _waiting.emplace_back(context ? QPointer<QObject>(context) : QPointer<QObject>(this), std::move(done));
        }
    }
    // A finished catalogue never loads again (also one a test marks as loaded).
    if (_loadStarted || loaded)
        return;
    _loadStarted = true;
    _load();
}

void NumismaticService::_load()
{
    // If both the API and the bundle fail, the earlier types, grade labels and live flag stay as
    // they were, and only source changes.
    _loadFromApi([this](std::optional<std::string> failure) {
        if (!failure) {
            live = true;
            source = "MINTLEDGE database (NGC values " + generated + ")";
            addLog("NUMISMATIC", "live: " + std::to_string(types.size()) + " types");
        } else {
            addLog("NUMISMATIC", "api failed: " + *failure);
            if (const auto bundleFailure = _loadFromBundle()) {
                addLog("NUMISMATIC", "bundle failed: " + *bundleFailure);
                source = "numismatic data unavailable";
            } else {
                live = false;
                source = "bundled data (NGC values " + generated + ")";
            }
        }
        // This runs on every outcome, so waiting callers are always called, even when no data
        // loaded.
        _finishLoad();
    });
}

void NumismaticService::_finishLoad()
{
    // loaded is set before the callbacks run, so a callback that calls load is queued with
    // invokeMethod rather than added to the list being walked.
    loaded = true;
    // Moving the list out and clearing it protects the loop from callbacks that change _waiting.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& [context, done] : waiting) {
        if (context)
            done();
    }
    Q_EMIT loadFinished();
}

void NumismaticService::_loadFromApi(std::function<void(std::optional<std::string>)> done)
{
    // Both requests at once; the step decides when both have answered.
    struct Pair {
        std::optional<Fetched> items;
        std::optional<Fetched> meta;
        std::function<void(std::optional<std::string>)> done;
    };
    // The Pair is shared by both answer handlers and lives until both have answered.
    auto pair = std::make_shared<Pair>();
    pair->done = std::move(done);
    const auto settle = [this, pair] {
        // The first answer only records itself. The second settles, and a failure of the types
        // request is reported before one of the metadata request.
        if (!pair->items || !pair->meta)
            return;
        if (pair->items->failure)
            return pair->done(pair->items->failure);
        if (pair->meta->failure)
            return pair->done(pair->meta->failure);
        NumismaticTypes kept;
        for (NumismaticType& type : pair->items->read.types) {
            if (!type.key.empty())
                kept.push_back(std::make_shared<NumismaticType>(std::move(type)));
        }
        // Types with an empty key are dropped. If none remain, that counts as a failure, so the
        // bundle is used instead.
        if (kept.empty())
            return pair->done(std::string("no numismatic types returned"));
        // Members are assigned only after both answers succeed, so a failed API load changes no
        // state.
        gradeLabels = std::move(pair->meta->read.gradeLabels);
        generated = std::move(pair->meta->read.generated);
        types = _sorted(std::move(kept));
        pair->done(std::nullopt);
    };
    _getJson(catalogueTypesPath, CatalogueShape::Items, [pair, settle](Fetched& fetched) {
        pair->items = std::move(fetched);
        settle();
    });
    _getJson(catalogueMetaPath, CatalogueShape::Meta, [pair, settle](Fetched& fetched) {
        pair->meta = std::move(fetched);
        settle();
    });
}

std::optional<std::string> NumismaticService::_loadFromBundle()
{
    try {
        const Bundle& bundle = _bundleJson();
        gradeLabels = bundle.gradeLabels;
        generated = bundle.generated;
        types = _sorted(bundle.coins); // empty keys stay here
        return std::nullopt;
    } catch (const std::exception& failure) {
        return std::string(failure.what());
    }
}

const NumismaticService::Bundle& NumismaticService::_bundleJson()
{
    // Only a successful read is cached. A failed read throws, and the next call tries the file
    // again.
    if (_bundle)
        return *_bundle;
    // Used only in messages: ":/data/coins.json" is named "data/coins.json".
    const std::string name = _config.bundlePath.startsWith(QLatin1Char(':'))
                                 ? _config.bundlePath.mid(2).toStdString()
                                 : _config.bundlePath.toStdString();
    QFile file(_config.bundlePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + name);
    const QByteArray text = file.readAll(); // one bulk read
    CatalogueRead read = readCatalogue(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                       CatalogueShape::Bundle);
    if (!read.object)
        throw std::runtime_error("bad JSON in " + name);
    if (read.problem)
        throw std::runtime_error(*read.problem + " in " + name);
    auto bundle = std::make_shared<Bundle>();
    bundle->generated = std::move(read.generated);
    bundle->gradeLabels = std::move(read.gradeLabels);
    bundle->coins.reserve(read.types.size());
    bundle->hadDates.reserve(read.types.size());
    for (NumismaticType& type : read.types) {
        // The coins are shared with the service's types, and datesFor writes dates onto them.
        // hadDates keeps what the file itself gave, so those written dates are not taken as
        // bundled ones.
        bundle->hadDates.push_back(type.dates.has_value());
        bundle->coins.push_back(std::make_shared<NumismaticType>(std::move(type)));
    }
    _bundle = std::move(bundle);
    return *_bundle;
}

std::vector<NumismaticDate> NumismaticService::_bundledDates(const std::string& key)
{
    const Bundle& bundle = _bundleJson();
    // The search is linear and the first coin with the key wins. A missing key, or a coin the file
    // gave no dates, yields an empty list.
    for (std::size_t i = 0; i < bundle.coins.size(); ++i) {
        if (bundle.coins[i]->key == key)
            return bundle.hadDates[i] && bundle.coins[i]->dates ? *bundle.coins[i]->dates : std::vector<NumismaticDate>{};
    }
    return {};
}

void NumismaticService::_getJson(const std::string& path, CatalogueShape shape, FetchDone done)
{
    QString base = _config.baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url = QUrl::fromEncoded((base + QString::fromLatin1(catalogueScript)).toUtf8() +
                                           QByteArray::fromStdString(path),
                                       QUrl::StrictMode);
    // The pointer is not kept, because the request deletes itself after answering.
    new CatalogueRequest(_config, url, this, [path, shape, done = std::move(done)](RawAnswer& answer) {
        Fetched fetched;
        // The checks run in order: transport failure, then a status other than 200 (404 gives
        // "HTTP 404 for <path>"), then unreadable JSON, then an error the body reports, then a
        // shape problem.
        if (answer.failure) {
            fetched.failure = answer.failure;
        } else if (answer.status != 200) {
            fetched.failure = "HTTP " + std::to_string(answer.status) + " for " + path;
        } else {
            fetched.read = readCatalogue(
                std::string_view(answer.body.constData(), static_cast<std::size_t>(answer.body.size())), shape);
            if (!fetched.read.object)
                fetched.failure = "bad JSON for " + path;
            else if (fetched.read.error)
                fetched.failure = *fetched.read.error;
            else if (fetched.read.problem)
                fetched.failure = *fetched.read.problem + " for " + path;
        }
        done(fetched);
    });
}

void NumismaticService::datesFor(const std::shared_ptr<NumismaticType>& type, QObject* context,
                                 std::function<void(const std::vector<NumismaticDate>&)> done)
{
    QPointer<QObject> receiver(context);
    // Every delivery is queued onto the service and checks the receiver when it runs, so done
    // never runs during datesFor and never after its context is gone.
    const auto deliver = [this, receiver, done](const std::vector<NumismaticDate>& dates) {
        QMetaObject::invokeMethod(
            this,
            [receiver, done, dates] {
                if (receiver)
                    done(dates);
            },
            Qt::QueuedConnection);
    };
    // Dates already on the type answer at once, including an empty list cached by an earlier
    // fallback, so that type is never fetched again.
    if (type->dates) {
        deliver(*type->dates);
        return;
    }
    // Steps 3 and 4: the shipped catalogue's dates of the same key, or none.
    const auto fromBundle = [this, type, deliver] {
        std::vector<NumismaticDate> dates;
        try {
            // If the bundle cannot be read, dates stays empty and that empty list is still cached
            // on the type, so the read is not retried for this type.
            dates = _bundledDates(type->key);
        } catch (const std::exception& failure) {
            addLog("NUMISMATIC", "bundled dates " + type->key + " failed: " + failure.what());
        }
        type->dates = dates;
        deliver(dates);
    };
    // When the catalogue is not live, the dates come from the bundle without any request.
    if (!live) {
        fromBundle();
        return;
    }
    _getJson(catalogueDatesPath(type->key), CatalogueShape::Dates, [type, fromBundle, receiver, done](Fetched& fetched) {
        if (fetched.failure) {
            addLog("NUMISMATIC", "dates " + type->key + " failed: " + *fetched.failure);
            fromBundle();
            return;
        }
        // On success the dates are cached, and done runs directly. That run is already on a later
        // turn of the event loop, because CatalogueRequest queues its answer.
        type->dates = fetched.read.dates;
        if (receiver)
            done(*type->dates);
    });
}

} // namespace orlix
