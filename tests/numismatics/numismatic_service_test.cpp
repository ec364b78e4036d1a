// The catalogue service against the sample server over HTTPS on 127.0.0.1: the live
// load, every fallback with its log entry, and the dates of a type; and on a fake network
// where a failure is simpler to show without a server.
#include "sample_server_process.h"
#include "services/api_log.h"
#include "services/numismatic_service.h"
#include "support/fake_network.h"
#include "support/settable_clock.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace orlix;
using namespace orlix::testing;

namespace {

// The generated text of the shipped catalogue. The sample server sends the same text, so the live
// and bundled sources differ only in their prefix.
const std::string shippedEdition = "sample estimates, not market prices; Orlix shipped catalogue, gold at $2,650/oz, "
                                   "December 2026";

// Collects the messages in order and fails for any entry not tagged NUMISMATIC, so comparing
// messages also proves that every entry came from the catalogue service.
std::vector<std::string> numismaticMessages(const ApiLog& log)
{
    std::vector<std::string> messages;
    for (const LogEntry& entry : log.entries()) {
        EXPECT_EQ(entry.tag, "NUMISMATIC");
        messages.push_back(entry.message);
    }
    return messages;
}

// One sample server process serves the whole suite, started once and kept between tests. Its
// request counts span every test so far, which is why AFinishedCatalogueNeverLoadsAgain compares
// against a count taken first.
class NumismaticServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<SampleServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }
    // If the server failed to start, each test stops here and prints the server's output.
    void SetUp() override { ASSERT_TRUE(server->started()) << server->output().toStdString(); }

    static NumismaticConfig config(const QString& scenario = QString())
    {
        NumismaticConfig config;
        config.baseUrl = server->baseUrl(scenario);
        config.caCertificates = SampleServerProcess::testAuthority();
        return config;
    }

    // A loaded service logging to log; the load has logged what it logs.
    static std::unique_ptr<NumismaticService> loaded(const NumismaticConfig& config, ApiLog& log)
    {
        // Waits up to 15 seconds on loaded. On a time-out, the failure is recorded and the
        // unfinished service is still returned.
        auto service = std::make_unique<NumismaticService>(log, config);
        service->load();
        EXPECT_TRUE(ORLIX_WAIT_FOR(service->loaded, 15000)) << "the load did not finish";
        return service;
    }

    static std::vector<NumismaticDate> datesOf(NumismaticService& service, const std::shared_ptr<NumismaticType>& type)
    {
        // Asks for a type's dates and waits up to 10 seconds for the callback to fill the
        // optional. Without an answer it gives an empty list, so the comparison after it fails
        // too.
        std::optional<std::vector<NumismaticDate>> dates;
        QObject context;
        service.datesFor(type, &context, [&](const std::vector<NumismaticDate>& list) { dates = list; });
        EXPECT_TRUE(ORLIX_WAIT_FOR(dates.has_value(), 10000));
        return dates.value_or(std::vector<NumismaticDate> {});
    }

    static std::shared_ptr<NumismaticType> typeWithKey(const NumismaticService& service, const std::string& key)
    {
        for (const auto& type : service.types) {
            if (type->key == key)
                return type;
        }
        // On a missing key, the failure is recorded and an empty type is returned, so callers go
        // on without a null pointer.
        ADD_FAILURE() << "no type " << key;
        return std::make_shared<NumismaticType>();
    }

    // The shipped catalogue's dates of a key (loaded with a log of its own).
    static std::vector<NumismaticDate> shippedDates(const std::string& key)
    {
        NumismaticConfig offline;
        // Port 1 of the loopback address is the base URL, so the live load is expected to fail and
        // the types to come from the shipped catalogue, whose types carry their dates.
        offline.baseUrl = QStringLiteral("https://127.0.0.1:1");
        SettableClock clock;
        ApiLog ownLog(clock);
        auto bundled = loaded(offline, ownLog);
        return *typeWithKey(*bundled, key)->dates;
    }

    std::vector<std::string> numismaticLog() const { return numismaticMessages(log); }

    static inline std::unique_ptr<SampleServerProcess> server;
    SettableClock clock;
    ApiLog log {clock}; // what the services under test log, empty at the start of each test
};

} // namespace

TEST_F(NumismaticServiceTest, LiveLoadAsksBothAtOnceAndFetchesDatesOncePerType)
{
    // Two loads made before any answer share one: the meta request goes out once and both
    // callbacks run. The live result lists its 22 United States types first, takes its source from
    // the generated text, and logs one entry.
    auto service = std::make_unique<NumismaticService>(log, config());
    bool first = false;
    bool second = false;
    QObject context;
    service->load(&context, [&] { first = true; });
    service->load(&context, [&] { second = true; });
    EXPECT_FALSE(service->loaded) << "the load answers later";
    ASSERT_EVENTUALLY(service->loaded);
    EXPECT_EVENTUALLY(first && second);
    EXPECT_EQ(server->count(QStringLiteral("GET /cgi-bin/mintledge_api.py/api/meta fields= -> 200")), 1);

    EXPECT_TRUE(service->live);
    EXPECT_EQ(service->generated, shippedEdition);
    EXPECT_EQ(service->source, "MINTLEDGE database (NGC values " + shippedEdition + ")");
    EXPECT_EQ(numismaticLog(), std::vector<std::string> {"live: 59 types"});
    ASSERT_EQ(service->types.size(), 59u);
    EXPECT_EQ(service->types.front()->country, "United States");
    EXPECT_EQ(service->types[22]->country, "Austria") << "22 US types, then by country";
    EXPECT_EQ(service->gradeLabel("MS65"), "MS 65");
    // An unknown grade is its own label.
    EXPECT_EQ(service->gradeLabel("XYZ"), "XYZ");

    // A later load shares the finished one.
    bool later = false;
    // A load made after the catalogue has finished still calls back.
    service->load(&context, [&] { later = true; });
    EXPECT_EVENTUALLY(later);

    const auto eagle = typeWithKey(*service, "us-20-saint-gaudens-motto");
    // Server types come without dates. The first datesFor fetches them, stores them on the type,
    // and they match the shipped catalogue's dates for the same key. The second is answered from
    // the stored list, so the server sees one request.
    EXPECT_FALSE(eagle->dates) << "the server sends types without dates";
    const std::vector<NumismaticDate> dates = datesOf(*service, eagle);
    EXPECT_EQ(dates, shippedDates("us-20-saint-gaudens-motto"));
    ASSERT_TRUE(eagle->dates);
    EXPECT_EQ(datesOf(*service, eagle), dates);
    EXPECT_EQ(server->count(QStringLiteral("/api/numismatic/us-20-saint-gaudens-motto/dates fields= -> 200")), 1)
        << "stored after the first answer";
}

TEST_F(NumismaticServiceTest, EveryServerFailureFallsBackToTheShippedCatalogueWithItsLogEntry)
{
    // Each failing scenario must end in the shipped catalogue with exactly one log entry. The 300
    // ms limit shows in the message as 0.3 seconds, and an error field in the answer becomes the
    // message itself. Both oversized scenarios report the 8 MiB limit.
    struct Case {
        const char* scenario;
        std::string logged;
        int timeLimitMs;
    };
    const Case cases[] = {
        {"cat-500", "api failed: HTTP 500 for /api/numismatic?limit=500", 8000},
        {"cat-items-500", "api failed: HTTP 500 for /api/numismatic?limit=500", 8000},
        {"cat-error", "api failed: catalogue closed for maintenance", 8000},
        {"cat-bad-json", "api failed: bad JSON for /api/numismatic?limit=500", 8000},
        {"cat-not-object", "api failed: bad JSON for /api/numismatic?limit=500", 8000},
        {"cat-wrong-types", "api failed: \"grades\" is not an array for /api/numismatic?limit=500", 8000},
        {"cat-no-keys", "api failed: no numismatic types returned", 8000},
        {"cat-huge", "api failed: The answer is larger than 8 MiB", 8000},
        {"cat-huge-unsized", "api failed: The answer is larger than 8 MiB", 8000},
        {"slow-3000", "api failed: No answer within 0.3 seconds", 300},
    };
    for (const Case& c : cases) {
        // log serves every case of the test, so it is emptied before each load.
        log.clear();
        NumismaticConfig used = config(QString::fromLatin1(c.scenario));
        used.timeLimit = std::chrono::milliseconds(c.timeLimitMs);
        const auto service = loaded(used, log);
        EXPECT_EQ(numismaticLog(), std::vector<std::string> {c.logged}) << c.scenario;
        EXPECT_FALSE(service->live) << c.scenario;
        EXPECT_EQ(service->source, "bundled data (NGC values " + shippedEdition + ")") << c.scenario;
        ASSERT_EQ(service->types.size(), 59u) << c.scenario;
        EXPECT_TRUE(service->types.front()->dates) << c.scenario << ": shipped types carry their dates";
        EXPECT_EQ(service->gradeLabel("PF65"), "PF 65");
    }
}

// A catalogue that has grown tenfold, every type with its dates, is still read live.
TEST_F(NumismaticServiceTest, ACatalogueTenTimesTodaysIsReadLive)
{
    const auto service = loaded(config(QStringLiteral("cat-tenfold")), log);
    EXPECT_TRUE(service->live);
    EXPECT_EQ(numismaticLog(), std::vector<std::string> {"live: 590 types"});
    EXPECT_EQ(service->types.size(), 590u);
}

TEST_F(NumismaticServiceTest, ServerTypesWithoutKeyAreDropped)
{
    // Server types with an empty key are dropped, leaving 22 live types, all from the United
    // States. A shipped type without a key is kept instead, as
    // WithoutServerAndShippedFileTheCatalogueIsEmpty shows.
    const auto service = loaded(config(QStringLiteral("cat-empty-keys")), log);
    EXPECT_TRUE(service->live);
    EXPECT_EQ(numismaticLog(), std::vector<std::string> {"live: 22 types"});
    for (const auto& type : service->types) {
        EXPECT_FALSE(type->key.empty());
        EXPECT_EQ(type->country, "United States");
    }
}

TEST_F(NumismaticServiceTest, FailedDatesAfterALiveLoadComeFromTheShippedCatalogue)
{
    // After a live load, a failed dates request falls back to the dates that the file at
    // bundlePath holds for that key. A key absent from the file gives an empty list, and an
    // unreadable file adds a second log entry. The result is stored on the type in every case.
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString bundle;
        std::string key;
        bool expectShipped;
        std::string logged;
    };
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    const Case cases[] = {
        {"shipped coin", QString::fromLatin1(catalogueAsset), "at-1-ducat", true,
         "dates at-1-ducat failed: HTTP 500 for /api/numismatic/at-1-ducat/dates"},
        {"coin not shipped", QString::fromLatin1(catalogueAsset), "xx-unshipped", false,
         "dates xx-unshipped failed: HTTP 500 for /api/numismatic/xx-unshipped/dates"},
        {"no shipped catalogue", missing, "at-1-ducat", false,
         "dates at-1-ducat failed: HTTP 500 for /api/numismatic/at-1-ducat/dates"},
    };
    for (const Case& c : cases) {
        NumismaticConfig used = config(QStringLiteral("cat-dates-fail"));
        used.bundlePath = c.bundle;
        const auto service = loaded(used, log);
        ASSERT_TRUE(service->live) << c.name;
        const auto type = typeWithKey(*service, c.key);
        // Emptied after the load, so only the dates request's entries are compared.
        log.clear();
        const std::vector<NumismaticDate> dates = datesOf(*service, type);
        std::vector<std::string> logged {c.logged};
        if (c.bundle == missing)
            logged.push_back("bundled dates at-1-ducat failed: cannot read " + missing.toStdString());
        EXPECT_EQ(numismaticLog(), logged) << c.name;
        // shippedDates loads with the default bundlePath, which is the expected source in the one
        // case where shipped dates come back.
        EXPECT_EQ(dates, c.expectShipped ? shippedDates(c.key) : std::vector<NumismaticDate> {}) << c.name;
        ASSERT_TRUE(type->dates) << c.name << ": stored, even when empty";
        EXPECT_EQ(*type->dates, dates) << c.name;
    }
}

TEST_F(NumismaticServiceTest, WithoutServerAndShippedFileTheCatalogueIsEmpty)
{
    // With the server failing and the shipped file missing, not an object, or holding coins of the
    // wrong shape, the catalogue is empty and its source says so. Both failures are logged, the
    // bundle's with its path.
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    struct Case {
        QString bundle;
        std::string failure;
    };
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    const QString array = write("array.json", "[1]");
    const QString coins = write("coins.json", "{\"coins\":{}}");
    const Case cases[] = {
        {missing, "cannot read " + missing.toStdString()},
        {array, "bad JSON in " + array.toStdString()},
        {coins, "\"coins\" is not an array in " + coins.toStdString()},
    };
    for (const Case& c : cases) {
        log.clear();
        NumismaticConfig used = config(QStringLiteral("cat-500"));
        used.bundlePath = c.bundle;
        const auto service = loaded(used, log);
        EXPECT_EQ(numismaticLog(),
                  (std::vector<std::string> {"api failed: HTTP 500 for /api/numismatic?limit=500",
                                             "bundle failed: " + c.failure}));
        EXPECT_EQ(service->source, "numismatic data unavailable");
        EXPECT_TRUE(service->types.empty());
        EXPECT_FALSE(service->live);
    }

    // A shipped type without a key stays; one without dates gets none.
    log.clear();
    NumismaticConfig used = config(QStringLiteral("cat-500"));
    used.bundlePath = write("keys.json", R"({"generated":"test","coins":[{"key":"","name":"No key","country":"Canada"},
        {"key":"k","name":"Keyed","country":"United States","type_values":{"XF":10}}]})");
    const auto service = loaded(used, log);
    ASSERT_EQ(service->types.size(), 2u);
    EXPECT_EQ(service->types[0]->name, "Keyed");
    EXPECT_EQ(service->types[1]->key, "");
    EXPECT_EQ(service->source, "bundled data (NGC values test)");
    EXPECT_TRUE(datesOf(*service, service->types[0]).empty());
    EXPECT_EQ(numismaticLog().size(), 1u) << "a missing dates list is no failure";
}

TEST_F(NumismaticServiceTest, AFinishedCatalogueNeverLoadsAgain)
{
    // The server's count includes every earlier test, so the check compares against this starting
    // count.
    const int asked = server->count(QStringLiteral("/api/meta"));
    NumismaticService service(log, config());
    // With loaded already set, load only answers: no request reaches the server and nothing is
    // logged.
    service.loaded = true; // as a test puts a catalogue of its own in a screen
    bool done = false;
    QObject context;
    service.load(&context, [&] { done = true; });
    EXPECT_EVENTUALLY(done);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(server->count(QStringLiteral("/api/meta")), asked);
}

TEST(NumismaticServicePaths, TheKeyIsOnePercentEncodedSegment)
{
    // The key becomes one path segment. Letters, digits, - and _ stay as they are, while / and the
    // blank are percent-encoded, so a key cannot add a segment.
    EXPECT_EQ(catalogueDatesPath("us-20_saint9"), "/api/numismatic/us-20_saint9/dates");
    EXPECT_EQ(catalogueDatesPath("a/b c"), "/api/numismatic/a%2Fb%20c/dates");
}

// The catalogue's requests share the service's one manager: the dates of two types, asked
// after the load, come over a connection the load opened.
TEST(NumismaticConnections, DatesReuseAConnectionOfTheLoad)
{
    // The keep-alive server logs each connection it opens. The load opens one or two. Each dates
    // request waits for the server to count its answer before the next one goes out, and the
    // connection count must not grow.
    SampleServerProcess server({QStringLiteral("--keep-alive")});
    ASSERT_TRUE(server.started()) << server.output().toStdString();
    SettableClock clock;
    ApiLog log(clock);
    NumismaticConfig config;
    config.baseUrl = server.baseUrl();
    config.caCertificates = SampleServerProcess::testAuthority();
    NumismaticService service(log, config);
    service.load();
    ASSERT_EVENTUALLY_WITHIN(service.loaded, 15000);
    ASSERT_TRUE(service.live);
    const QString connection = QStringLiteral("new connection ");
    const int opened = server.count(connection);
    EXPECT_GE(opened, 1);
    EXPECT_LE(opened, 2) << "one for each of the two requests at once, at most";

    int answered = 0;
    for (const char* key : {"us-20-saint-gaudens-motto", "at-1-ducat"}) {
        const auto type = *std::find_if(service.types.begin(), service.types.end(),
                                        [&](const auto& candidate) { return candidate->key == key; });
        bool done = false;
        QObject context;
        service.datesFor(type, &context, [&](const std::vector<NumismaticDate>&) { done = true; });
        ASSERT_EVENTUALLY(done);
        ++answered;
        ASSERT_EVENTUALLY(server.count(QStringLiteral("/dates fields= -> 200")) == answered);
    }
    EXPECT_EQ(server.count(connection), opened) << server.output().toStdString();
}

// ---- On a fake network ---------------------------------------------------------------

namespace {

NumismaticConfig fakeConfig(const FakeNetwork& network)
{
    // Every request goes through the fake network's manager maker, so the .invalid host is never
    // looked up and each reply comes from the factory given to FakeNetwork.
    NumismaticConfig config;
    config.baseUrl = QStringLiteral("https://catalogue.invalid");
    config.networkAccess = network.maker();
    return config;
}

} // namespace

// A server that never answers: both requests are out at once, both end at the time limit
// (closed by the service), and the shipped catalogue takes over.
TEST(NumismaticOnAFakeNetwork, NoAnswerInTimeFallsBackToTheShippedCatalogue)
{
    // Every reply hangs. Both requests are out before load returns, the 50 ms limit ends them, and
    // the message shows the limit as 0.05 seconds. The service makes one network manager, and the
    // recorded replies end as null.
    FakeNetwork network(
        [](const QNetworkRequest& request, QObject* parent) { return new HangingReply(request, parent); });
    SettableClock clock;
    ApiLog log(clock);
    NumismaticConfig config = fakeConfig(network);
    config.timeLimit = std::chrono::milliseconds(50);
    NumismaticService service(log, config);
    service.load();
    EXPECT_EQ(network.asked().size(), 2u) << "both requests before any answer";
    ASSERT_EVENTUALLY(service.loaded);
    EXPECT_EQ(numismaticMessages(log), std::vector<std::string> {"api failed: No answer within 0.05 seconds"});
    EXPECT_FALSE(service.live);
    EXPECT_EQ(service.types.size(), 59u);
    EXPECT_EQ(network.managersMade(), 1);
    for (const auto& reply : network.replies())
        EXPECT_EVENTUALLY(reply.isNull()) << "closed at the time limit";
}

TEST(NumismaticOnAFakeNetwork, ATransportErrorIsLoggedWithItsText)
{
    // Every reply fails with a host-not-found error. Its text becomes the logged failure, stamped
    // with the time the settable clock was given, and the shipped catalogue takes over.
    FakeNetwork network([](const QNetworkRequest& request, QObject* parent) {
        return new ErrorReply(request, QNetworkReply::HostNotFoundError,
                              QStringLiteral("Host catalogue.invalid not found"), parent);
    });
    SettableClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    ApiLog log(clock);
    NumismaticService service(log, fakeConfig(network));
    service.load();
    ASSERT_EVENTUALLY(service.loaded);
    const std::vector<LogEntry> entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "api failed: Host catalogue.invalid not found");
    EXPECT_EQ(entries[0].time, "2026-12-15 09:30:00") << "stamped by the log's clock";
    EXPECT_EQ(service.source, "bundled data (NGC values " + shippedEdition + ")");
}
