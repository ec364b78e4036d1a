/*
 * Loads the coin catalogue once and serves the dates of each coin type. load calls startLoad,
 * which sends the types request and the meta request together through getJson. When both have
 * answered, the public state is filled from the server, or else from the shipped file, which
 * bundleJson parses once and keeps in _bundle. finishLoad then runs the waiting callbacks whose
 * contexts still exist and emits loadFinished. datesFor takes a type's dates from the type itself,
 * from the server after a live load, or from the shipped file, and stores them in the type. The
 * trust list is worked out on the first request and then reused.
 */
#include "services/numismatic_service.h"

#include "services/api_log.h"
#include "services/https_request.h"

#include <QFile>
#include <QUrl>

#include <stdexcept>

namespace orlix {

namespace {

// Redirects and other answers than 200 end at their headers: the catalogue is asked
// only where configured, and a body beyond the limit is refused as it arrives.
HttpsOptions requestOptions(const NumismaticConfig& config, const QList<QSslCertificate>& trust)
{
    return HttpsOptions {trust, config.timeLimit, config.maxBodyBytes, true, false};
}

} // namespace

// hadDates[i] belongs to coins[i] and records whether the file itself gave that coin dates,
// whatever is later stored in the coin.
struct NumismaticService::Bundle {
    std::string generated;
    GradeLabels gradeLabels;
    NumismaticTypes coins;      // in the file's order
    std::vector<bool> hadDates; // per coin: the file gave its dates
};

// The address comes from a compile-time setting. With buildTrust set and no caCertificates given,
// the first request reads the build's authorities.
NumismaticConfig NumismaticConfig::fromBuildSettings()
{
    NumismaticConfig config;
    config.baseUrl = QStringLiteral(ORLIX_CATALOGUE_BASE_URL);
    config.buildTrust = true;
    return config;
}

std::string catalogueDatesPath(const std::string& key)
{
    // Percent-encoding turns a slash in the key into %2F, so the key "a/b" gives
    // "/api/numismatic/a%2Fb/dates", one path segment rather than two.
    return "/api/numismatic/" + QUrl::toPercentEncoding(QString::fromStdString(key)).toStdString() + "/dates";
}

NumismaticService::NumismaticService(ApiLog& log, NumismaticConfig config, QObject* parent)
    : QObject(parent)
    , _config(std::move(config))
    , _log(log)
    , _network(_config.networkAccess)
{
}

NumismaticService::~NumismaticService() = default;

std::string NumismaticService::gradeLabel(const std::string& code) const
{
    const auto found = gradeLabels.find(code);
    return found == gradeLabels.end() ? code : found->second;
}

void NumismaticService::load(QObject* context, std::function<void()> done)
{
    // When the load has already finished, done is queued to context, or to the service when
    // context is null, so it still runs on a later turn. Otherwise it waits in _waiting behind a
    // QPointer, which turns null if context is destroyed.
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
    // The flag is set before starting, so calls made while the requests are under way only add
    // waiters and never send a second pair of requests.
    _loadStarted = true;
    startLoad();
}

void NumismaticService::startLoad()
{
    // finishLoad runs whatever the outcome, so every waiter is called. When both the server and
    // the file fail, types, gradeLabels and generated keep what they held, and only source records
    // the failure.
    loadFromApi([this](std::optional<std::string> failure) {
        if (!failure) {
            live = true;
            source = "MINTLEDGE database (NGC values " + generated + ")";
            _log.add("NUMISMATIC", "live: " + std::to_string(types.size()) + " types");
        } else {
            _log.add("NUMISMATIC", "api failed: " + *failure);
            if (const auto bundleFailure = loadFromBundle()) {
                _log.add("NUMISMATIC", "bundle failed: " + *bundleFailure);
                source = "numismatic data unavailable";
            } else {
                live = false;
                source = "bundled data (NGC values " + generated + ")";
            }
        }
        finishLoad();
    });
}

void NumismaticService::finishLoad()
{
    loaded = true;
    // Taking the list out first means a callback that calls load again cannot touch the vector
    // being walked; clear leaves the moved-from member certainly empty.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& [context, done] : waiting) {
        // A waiter whose context has been destroyed is dropped without being called.
        if (context)
            done();
    }
    Q_EMIT loadFinished();
}

void NumismaticService::loadFromApi(std::function<void(std::optional<std::string>)> done)
{
    // Both requests at once; the step decides when both have answered.
    struct Pair {
        std::optional<Fetched> items;
        std::optional<Fetched> meta;
        std::function<void(std::optional<std::string>)> done;
    };
    // Pair is shared by both answer callbacks, and whichever arrives second finds both filled and
    // finishes the step. A failed types answer is reported before a failed meta answer.
    auto pair = std::make_shared<Pair>();
    pair->done = std::move(done);
    const auto settle = [this, pair] {
        if (!pair->items || !pair->meta)
            return;
        if (pair->items->failure)
            return pair->done(pair->items->failure);
        if (pair->meta->failure)
            return pair->done(pair->meta->failure);
        NumismaticTypes kept;
        // Types without a key are dropped here, unlike in the shipped file. If none remain, the
        // server counts as failed and the file is tried.
        for (NumismaticType& type : pair->items->read.types) {
            if (!type.key.empty())
                kept.push_back(std::make_shared<NumismaticType>(std::move(type)));
        }
        if (kept.empty())
            return pair->done(std::string("no numismatic types returned"));
        // The service's state changes only after both answers have succeeded and kept is
        // non-empty.
        gradeLabels = std::move(pair->meta->read.gradeLabels);
        generated = std::move(pair->meta->read.generated);
        types = sortedTypes(std::move(kept));
        pair->done(std::nullopt);
    };
    getJson(catalogueTypesPath, CatalogueShape::Items, [pair, settle](Fetched& fetched) {
        pair->items = std::move(fetched);
        settle();
    });
    getJson(catalogueMetaPath, CatalogueShape::Meta, [pair, settle](Fetched& fetched) {
        pair->meta = std::move(fetched);
        settle();
    });
}

std::optional<std::string> NumismaticService::loadFromBundle()
{
    try {
        const Bundle& bundle = bundleJson();
        gradeLabels = bundle.gradeLabels;
        generated = bundle.generated;
        types = sortedTypes(bundle.coins); // empty keys stay here
        return std::nullopt;
    } catch (const std::exception& failure) {
        // The runtime_error texts of bundleJson, such as "cannot read assets/numismatic.json",
        // become the failure that startLoad logs.
        return std::string(failure.what());
    }
}

const NumismaticService::Bundle& NumismaticService::bundleJson()
{
    if (_bundle)
        return *_bundle;
    // Names in messages drop the first two characters of a resource path, so
    // ":/assets/numismatic.json" gives "assets/numismatic.json". A plain file path stays whole.
    const std::string name = _config.bundlePath.startsWith(QLatin1Char(':')) ? _config.bundlePath.mid(2).toStdString()
                                                                             : _config.bundlePath.toStdString();
    QFile file(_config.bundlePath);
    // A throw leaves _bundle empty, so the next call reads the file again.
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
        bundle->hadDates.push_back(type.dates.has_value());
        bundle->coins.push_back(std::make_shared<NumismaticType>(std::move(type)));
    }
    // The bundle is kept only once every check has passed.
    _bundle = std::move(bundle);
    return *_bundle;
}

std::vector<NumismaticDate> NumismaticService::bundledDates(const std::string& key)
{
    const Bundle& bundle = bundleJson();
    // The first coin with the key answers. A key not in the file, or a coin the file gave no
    // dates, yields an empty list.
    for (std::size_t i = 0; i < bundle.coins.size(); ++i) {
        if (bundle.coins[i]->key == key)
            return bundle.hadDates[i] && bundle.coins[i]->dates ? *bundle.coins[i]->dates
                                                                : std::vector<NumismaticDate> {};
    }
    return {};
}

void NumismaticService::getJson(const std::string& path, CatalogueShape shape, FetchDone done)
{
    QString base = _config.baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url = QUrl::fromEncoded(
        (base + QString::fromLatin1(catalogueScript)).toUtf8() + QByteArray::fromStdString(path), QUrl::StrictMode);
    // The outcome becomes a Fetched. A transport failure gives its text, and any status other than
    // 200 gives, for example, "HTTP 404 for /api/meta". Otherwise the body is parsed, and a
    // missing object, a read error or a shape problem each becomes the failure.
    auto settle = [path, shape, done = std::move(done)](HttpsOutcome& answer) {
        Fetched fetched;
        if (answer.failure) {
            fetched.failure = answer.failure->text.toStdString();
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
    };
    // The trust list is worked out once. Given certificates win; without them, buildTrust selects
    // the build's list; otherwise the list is the empty given one.
    if (!_trust)
        _trust =
            _config.caCertificates.isEmpty() && _config.buildTrust ? buildCaCertificates() : _config.caCertificates;
    new HttpsRequest(_network.manager(), url, std::nullopt, requestOptions(_config, *_trust), this, std::move(settle));
}

void NumismaticService::datesFor(const std::shared_ptr<NumismaticType>& type, QObject* context,
                                 std::function<void(const std::vector<NumismaticDate>&)> done)
{
    // deliver queues done to a later turn of the event loop and checks receiver there, so done
    // never runs inside datesFor and never after context is gone.
    QPointer<QObject> receiver(context);
    const auto deliver = [this, receiver, done](const std::vector<NumismaticDate>& dates) {
        QMetaObject::invokeMethod(
            this,
            [receiver, done, dates] {
                if (receiver)
                    done(dates);
            },
            Qt::QueuedConnection);
    };
    // Dates already on the type are handed back without a request.
    if (type->dates) {
        deliver(*type->dates);
        return;
    }
    // Steps 3 and 4: the shipped catalogue's dates of the same key, or none.
    const auto fromBundle = [this, type, deliver] {
        // A failing file is logged and treated as having no dates. The list is stored in the type
        // even when empty, so later calls for this type are answered from the type.
        std::vector<NumismaticDate> dates;
        try {
            dates = bundledDates(type->key);
        } catch (const std::exception& failure) {
            _log.add("NUMISMATIC", "bundled dates " + type->key + " failed: " + failure.what());
        }
        type->dates = dates;
        deliver(dates);
    };
    // After a load from the file, or before any live load, the server is not asked.
    if (!live) {
        fromBundle();
        return;
    }
    getJson(catalogueDatesPath(type->key), CatalogueShape::Dates,
            [this, type, fromBundle, receiver, done](Fetched& fetched) {
                // A failed request falls back to the file, which also stores the dates and
                // delivers them.
                if (fetched.failure) {
                    _log.add("NUMISMATIC", "dates " + type->key + " failed: " + *fetched.failure);
                    fromBundle();
                    return;
                }
                // A successful answer is stored in the type and passed straight to done if context
                // still exists.
                type->dates = fetched.read.dates;
                if (receiver)
                    done(*type->dates);
            });
}

} // namespace orlix
