// The feed's two requests against the sample server over HTTPS on 127.0.0.1, and on a
// fake network where a failure is simpler to show without a server.
#include "price_history.h"
#include "sample_server_process.h"
#include "services/orlix_api.h"
#include "support/fake_network.h"
#include "support/wait.h"

#include <QPointer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Fixture for the tests that talk to the sample server: one server process is shared by every test
// in the suite, and each test builds its own configuration from it.
class FeedClientTest : public ::testing::Test {
protected:
    // The server is started once for the whole suite and destroyed after its last test.
    static void SetUpTestSuite() { server = std::make_unique<SampleServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }
    // A server that failed to start fails every test here, and prints the server's own output so
    // the cause can be seen.
    void SetUp() override { ASSERT_TRUE(server->started()) << server->output().toStdString(); }

    static OrlixApiConfig config(const QString& scenario = QString())
    {
        OrlixApiConfig config;
        config.baseUrl = server->baseUrl(scenario);
        config.caCertificates = SampleServerProcess::testAuthority();
        return config;
    }

    // Runs the wait until the callback has filled the outcome or the time runs out. A timed-out
    // wait hands back an empty optional, and each caller asserts on that.
    template <typename Reply>
    static std::optional<Outcome<Reply>> wait(std::optional<Outcome<Reply>>& outcome, int ms = 10000)
    {
        (void)ORLIX_WAIT_FOR(outcome.has_value(), ms); // the caller checks the outcome
        return outcome;
    }

    // The outcome and the context live only in this frame, and the callback captures them by
    // reference. When the context is destroyed on return, a request still pending is abandoned, as
    // EndingTheContextAbandonsTheRequest shows, so the callback never writes to a dead outcome.
    static std::optional<Outcome<FeedReply>> postFeed(const OrlixApiConfig& config)
    {
        std::optional<Outcome<FeedReply>> outcome;
        QObject context;
        // The service is a temporary that ends with this statement. The outcome still arrives
        // afterwards, so the request does not depend on the OrlixApi object staying alive.
        OrlixApi(config).postFeed(&context, [&](const Outcome<FeedReply>& o) { outcome = o; });
        return wait(outcome);
    }

    static std::optional<Outcome<TrendsReply>> fetchTrends(const OrlixApiConfig& config)
    {
        std::optional<Outcome<TrendsReply>> outcome;
        QObject context;
        OrlixApi(config).fetchTrends(&context, [&](const Outcome<TrendsReply>& o) { outcome = o; });
        return wait(outcome);
    }

    // Inline static, so the fixture can hold the shared server without a definition outside the
    // class.
    static inline std::unique_ptr<SampleServerProcess> server;
};

} // namespace

// The feed request hands back every HTTP answer as a FeedReply with its raw status and body. A 500
// carrying JSON, a 502 HTML page and a 200 with a header line in the body are all replies, not
// errors.
TEST_F(FeedClientTest, FeedAnswersComeBackWhateverTheirStatus)
{
    struct Case {
        const char* scenario;
        int status;
        const char* bodyStart;
    };
    const Case cases[] = {
        {"", 200, "{\"status\":\"ok\""},
        {"status-500-json", 500, "{\"status\":\"ok\""},
        {"error-page", 502, "<!DOCTYPE html>"},
        {"html", 200, "Content-type: text/html"},
    };
    for (const Case& c : cases) {
        const auto outcome = postFeed(config(QString::fromLatin1(c.scenario)));
        ASSERT_TRUE(outcome) << c.scenario;
        // The error's text is printed when the outcome is a FeedError, so a failed case says why.
        const auto* reply = std::get_if<FeedReply>(&*outcome);
        ASSERT_NE(reply, nullptr) << c.scenario << ": " << std::get<FeedError>(*outcome).what();
        EXPECT_EQ(reply->status, c.status) << c.scenario;
        // rfind with position 0 only matches at the start, so this is a starts-with check. The
        // first 60 characters are printed when it fails.
        EXPECT_EQ(reply->body.rfind(c.bodyStart, 0), 0u) << c.scenario << ": " << reply->body.substr(0, 60);
    }
    // The server's default answer carries today's gold price from the shared fixtures, which is
    // read here through unwrapJson.
    const auto outcome = postFeed(config());
    const AnswerJson answer = unwrapJson(std::get<FeedReply>(*outcome).body);
    EXPECT_EQ(answer["metals"]["gold"], fixtures::pricesOn(QDate::currentDate()).price(BaseMetal::Gold));
}

// Unlike the feed, the trends request decodes the body only on status 200. Any other status leaves
// the answer as an empty object.
TEST_F(FeedClientTest, TrendsAnswerIsDecodedOnlyWithStatus200)
{
    const auto ok = fetchTrends(config());
    ASSERT_TRUE(ok && std::holds_alternative<TrendsReply>(*ok));
    const TrendsReply& reply = std::get<TrendsReply>(*ok);
    EXPECT_EQ(reply.status, 200);
    // 360 daily records ending today: the first is 359 days earlier, so both ends are counted.
    const std::vector<AnswerJson> records = readTrendRecords(reply.answer);
    ASSERT_EQ(records.size(), 360u);
    EXPECT_EQ(records.back()["date"], QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    EXPECT_EQ(records.front()["date"],
              QDate::currentDate().addDays(-359).toString(QStringLiteral("yyyy-MM-dd")).toStdString());

    // The html scenario wraps the same JSON in a page. Equal answers show that the trends body
    // goes through the page unwrapping before decoding.
    const auto wrapped = fetchTrends(config(QStringLiteral("html")));
    EXPECT_EQ(std::get<TrendsReply>(*wrapped).answer, reply.answer);

    // Even the 500 answer, whose body is valid JSON, leaves the answer empty, because only the
    // status decides whether the body is read.
    for (const char* scenario : {"status-500-json", "error-page"}) {
        const auto failed = fetchTrends(config(QString::fromLatin1(scenario)));
        ASSERT_TRUE(failed && std::holds_alternative<TrendsReply>(*failed)) << scenario;
        EXPECT_NE(std::get<TrendsReply>(*failed).status, 200);
        EXPECT_EQ(std::get<TrendsReply>(*failed).answer, AnswerJson::object()) << "the body is not read";
    }
}

// Each way a request can fail, run through both the feed and the trends request. Offline and
// Failed must be told apart, and each message must contain its expected text.
TEST_F(FeedClientTest, FailuresAreOfflineOrFailedWithTheirText)
{
    // Listening and then closing gives a local port that nothing serves, so connecting to it is
    // refused.
    QTcpServer closedPort; // a port that was free a moment ago refuses connections
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = closedPort.serverPort();
    closedPort.close();

    struct Case {
        const char* name;
        OrlixApiConfig config;
        FeedError::Kind kind;
        const char* text;
    };
    // The server waits 3000 ms in this scenario while the limit is 400 ms. The message shows the
    // limit in seconds, so 400 ms reads as 0.4.
    OrlixApiConfig slow = config(QStringLiteral("slow-3000"));
    slow.timeLimit = std::chrono::milliseconds(400);
    OrlixApiConfig refused = config();
    refused.baseUrl = QStringLiteral("https://127.0.0.1:%1").arg(refusedPort);
    // With no CA certificates in the configuration, the server's certificate cannot be verified,
    // so the handshake fails as Failed, not Offline.
    OrlixApiConfig untrusted = config(); // the system's trust does not hold the test authority
    untrusted.caCertificates.clear();
    // In the huge scenarios the default configuration gives a message naming 1 MiB. Setting the
    // limit to 100 bytes changes the message to match.
    OrlixApiConfig small = config();
    small.maxBodyBytes = 100;
    // The closed case's empty text matches any message, since find of "" returns 0, so only its
    // kind and a non-empty message are checked.
    const Case cases[] = {
        {"time-out", slow, FeedError::Kind::Offline, "No answer within 0.4 seconds"},
        {"refused", refused, FeedError::Kind::Offline, "Connection refused"},
        {"closed", config(QStringLiteral("close")), FeedError::Kind::Failed, ""},
        {"untrusted", untrusted, FeedError::Kind::Failed, "SSL handshake failed"},
        {"huge", config(QStringLiteral("huge")), FeedError::Kind::Failed, "The answer is larger than 1 MiB"},
        {"huge-unsized", config(QStringLiteral("huge-unsized")), FeedError::Kind::Failed,
         "The answer is larger than 1 MiB"},
        {"small limit", small, FeedError::Kind::Failed, "The answer is larger than 100 bytes"},
    };
    for (const Case& c : cases) {
        // The same failure must come out alike whichever request ran into it.
        for (const bool trends : {false, true}) {
            std::optional<FeedError> failure;
            if (trends) {
                const auto outcome = fetchTrends(c.config);
                ASSERT_TRUE(outcome) << c.name;
                if (const auto* error = std::get_if<FeedError>(&*outcome))
                    failure = *error;
            } else {
                const auto outcome = postFeed(c.config);
                ASSERT_TRUE(outcome) << c.name;
                if (const auto* error = std::get_if<FeedError>(&*outcome))
                    failure = *error;
            }
            ASSERT_TRUE(failure) << c.name << (trends ? " (trends)" : " (feed)");
            EXPECT_EQ(failure->kind(), c.kind) << c.name;
            EXPECT_NE(std::string(failure->what()).find(c.text), std::string::npos)
                << c.name << ": " << failure->what();
            // No failure may leave the user with an empty message, even where the case names no
            // particular text.
            EXPECT_FALSE(std::string(failure->what()).empty()) << c.name;
        }
    }
}

// A trends body that is JSON but an array, not an object, fails instead of giving an answer.
TEST_F(FeedClientTest, AnUndecodableTrendsAnswerFails)
{
    const auto outcome = fetchTrends(config(QStringLiteral("array")));
    ASSERT_TRUE(outcome && std::holds_alternative<FeedError>(*outcome));
    EXPECT_STREQ(std::get<FeedError>(*outcome).what(), "The answer is not a JSON object");
}

// Destroying the context before the answer comes means the callback is never called.
TEST_F(FeedClientTest, EndingTheContextAbandonsTheRequest)
{
    bool called = false;
    auto context = std::make_unique<QObject>();
    OrlixApi(config(QStringLiteral("slow-300"))).postFeed(context.get(), [&](const auto&) { called = true; });
    // The server logs each request under its scenario path and the field names of the body.
    // Counting this line shows how far the server has got with the request.
    const QString line = QStringLiteral("/slow-300/cgi-bin/orlix_feed.py fields=currency,unit -> ");
    // A count of 1 means the request has reached the server, which is still holding it.
    ASSERT_EVENTUALLY(server->count(line) == 1); // the server holds the request
    // The context ends while the server is still holding the request.
    context.reset();
    // It answers after 300 ms, to a client that has gone.
    ASSERT_EVENTUALLY(server->count(line) == 2);
    // A complete second request keeps events flowing long enough for any late delivery of the
    // first answer, so the check on called that follows means something.
    std::optional<Outcome<FeedReply>> later = postFeed(config());
    EXPECT_TRUE(later);
    EXPECT_FALSE(called);
}

// A server started with a credentials form accepts only requests whose body carries those fields.
// The same configuration is run once with credentials and once without.
TEST(FeedCredentials, AreSentFirstAndTheServerAcceptsThem)
{
    SampleServerProcess server({QStringLiteral("--credentials"), QStringLiteral("user=shop 7&key=s3cret")});
    ASSERT_TRUE(server.started());
    OrlixApiConfig config;
    config.baseUrl = server.baseUrl();
    config.caCertificates = SampleServerProcess::testAuthority();
    // The space in "shop 7" must survive the form encoding for the server to match the value it
    // was given.
    config.credentials = {{"user", "shop 7"}, {"key", "s3cret"}};

    for (const bool withCredentials : {true, false}) {
        OrlixApiConfig used = config;
        if (!withCredentials)
            used.credentials.clear();
        std::optional<Outcome<FeedReply>> outcome;
        QObject context;
        OrlixApi(used).postFeed(&context, [&](const Outcome<FeedReply>& o) { outcome = o; });
        ASSERT_EVENTUALLY(outcome.has_value());
        ASSERT_TRUE(std::holds_alternative<FeedReply>(*outcome));
        // Without credentials the server answers 403, which still arrives as a FeedReply and not
        // as an error.
        EXPECT_EQ(std::get<FeedReply>(*outcome).status, withCredentials ? 200 : 403);
    }
    // Only the request with credentials got a 200, and the server saw the credential fields ahead
    // of the fixed ones.
    EXPECT_EQ(server.count(QStringLiteral("POST /cgi-bin/orlix_feed.py fields=user,key,currency,unit -> 200")), 1);
}

// One service sends all its requests through one manager, which keeps the TLS connection
// open: the server sees one connection for three requests, and a second service opens
// its own.
TEST(FeedConnections, OneServiceReusesItsConnection)
{
    // The server is started so that it keeps connections open between requests.
    SampleServerProcess server({QStringLiteral("--keep-alive")});
    ASSERT_TRUE(server.started()) << server.output().toStdString();
    OrlixApiConfig config;
    config.baseUrl = server.baseUrl();
    config.caCertificates = SampleServerProcess::testAuthority();
    const QString connection = QStringLiteral("new connection ");

    // Each service sends a feed, a trends and a feed request. Both request kinds must share the
    // one connection.
    for (const int service : {1, 2}) {
        OrlixApi api(config);
        for (int request = 1; request <= 3; ++request) {
            std::optional<Outcome<FeedReply>> feed;
            std::optional<Outcome<TrendsReply>> trends;
            // A fresh context for each request, so every callback's references are to this
            // iteration's variables.
            QObject context;
            if (request == 2)
                api.fetchTrends(&context, [&](const Outcome<TrendsReply>& o) { trends = o; });
            else
                api.postFeed(&context, [&](const Outcome<FeedReply>& o) { feed = o; });
            // Only the callback of the request just sent can fill anything, so exactly one of the
            // two outcomes ends up set.
            ASSERT_EVENTUALLY_WITHIN(feed || trends, 10000);
            if (feed) {
                ASSERT_TRUE(std::holds_alternative<FeedReply>(*feed));
                EXPECT_EQ(std::get<FeedReply>(*feed).status, 200);
            } else {
                ASSERT_TRUE(std::holds_alternative<TrendsReply>(*trends));
                EXPECT_EQ(std::get<TrendsReply>(*trends).status, 200);
            }
        }
        // The server reports a connection before its first request.
        ASSERT_EVENTUALLY(server.count(QStringLiteral(" -> 200")) == 3 * service);
        // The count of new connections grows by exactly one per service: one for service 1 and two
        // in total after service 2.
        EXPECT_EQ(server.count(connection), service) << server.output().toStdString();
    }
}

// ---- On a fake network ---------------------------------------------------------------

namespace {

// The .invalid host name cannot resolve, so every request must go through the fake network's
// manager maker.
OrlixApiConfig fakeConfig(const FakeNetwork& network)
{
    OrlixApiConfig config;
    config.baseUrl = QStringLiteral("https://prices.invalid");
    config.networkAccess = network.maker();
    return config;
}

} // namespace

// Both feed requests and the trends request must go through a single manager, and that manager is
// made lazily.
TEST(FeedOnAFakeNetwork, EveryRequestOfAServiceGoesThroughItsOneManager)
{
    FakeNetwork network([](const QNetworkRequest& request, QObject* parent) {
        return new CannedReply(request, 200, QByteArrayLiteral("{\"metals\":{\"gold\":2000}}"), parent);
    });
    const OrlixApi api(fakeConfig(network));
    // Constructing the service makes no manager at all.
    EXPECT_EQ(network.managersMade(), 0) << "made on the first request, not with the service";
    for (int i = 0; i < 2; ++i) {
        std::optional<Outcome<FeedReply>> outcome;
        QObject context;
        api.postFeed(&context, [&](const Outcome<FeedReply>& o) { outcome = o; });
        ASSERT_EVENTUALLY(outcome.has_value());
        ASSERT_TRUE(std::holds_alternative<FeedReply>(*outcome));
        EXPECT_EQ(std::get<FeedReply>(*outcome).body, "{\"metals\":{\"gold\":2000}}");
    }
    std::optional<Outcome<TrendsReply>> trends;
    QObject context;
    api.fetchTrends(&context, [&](const Outcome<TrendsReply>& o) { trends = o; });
    ASSERT_EVENTUALLY(trends.has_value());
    EXPECT_EQ(network.managersMade(), 1);
    // The fake network records the URL of each request in the order it was made.
    EXPECT_EQ(network.asked(), (std::vector<QUrl> {QUrl(api.feedUrl()), QUrl(api.feedUrl()), QUrl(api.trendsUrl())}));
    // Each recorded reply becomes null once its object is deleted, so every request deletes its
    // reply when it ends.
    for (const auto& reply : network.replies())
        EXPECT_EVENTUALLY(reply.isNull()) << "each reply is closed when its request ends";
}

// A reply that never finishes ends at the time limit, and the request closes it.
TEST(FeedOnAFakeNetwork, AnAnswerThatNeverComesEndsAtTheTimeLimit)
{
    // Every reply from this network hangs and never finishes, so only the time limit can end a
    // request.
    FakeNetwork network(
        [](const QNetworkRequest& request, QObject* parent) { return new HangingReply(request, parent); });
    OrlixApiConfig config = fakeConfig(network);
    // A 50 ms limit reads as 0.05 seconds in the message.
    config.timeLimit = std::chrono::milliseconds(50);
    const OrlixApi api(config);
    for (const bool trends : {false, true}) {
        std::optional<FeedError> failure;
        QObject context;
        // One generic callback serves both outcome types. A success is turned into a Failed error,
        // so the Offline check below catches it.
        const auto failed = [&](const auto& outcome) {
            if (const auto* error = std::get_if<FeedError>(&outcome))
                failure = *error;
            else
                failure = FeedError(FeedError::Kind::Failed, "(answered)");
        };
        if (trends)
            api.fetchTrends(&context, failed);
        else
            api.postFeed(&context, failed);
        ASSERT_EVENTUALLY(failure.has_value());
        EXPECT_EQ(failure->kind(), FeedError::Kind::Offline) << trends;
        EXPECT_STREQ(failure->what(), "No answer within 0.05 seconds");
        // The last reply recorded is the one made by this iteration's request.
        ASSERT_FALSE(network.replies().empty());
        EXPECT_EVENTUALLY(network.replies().back().isNull()) << "the request closes its reply";
    }
}

// A failure before any answer: the user is told "offline" only when nothing reached the server.
TEST(FeedOnAFakeNetwork, TransportErrorsAreOfflineOnlyWhenNothingReachedTheServer)
{
    // Maps each transport error the network can report to the kind the user sees. It is Offline
    // only where the request cannot have reached the server; a host that closed, a failed
    // handshake, a protocol failure and an unknown proxy error are Failed.
    struct Case {
        QNetworkReply::NetworkError error;
        FeedError::Kind kind;
    };
    const Case cases[] = {
        {QNetworkReply::ConnectionRefusedError, FeedError::Kind::Offline},
        {QNetworkReply::HostNotFoundError, FeedError::Kind::Offline},
        {QNetworkReply::TimeoutError, FeedError::Kind::Offline},
        {QNetworkReply::TemporaryNetworkFailureError, FeedError::Kind::Offline},
        {QNetworkReply::NetworkSessionFailedError, FeedError::Kind::Offline},
        {QNetworkReply::UnknownNetworkError, FeedError::Kind::Offline},
        {QNetworkReply::ProxyConnectionRefusedError, FeedError::Kind::Offline},
        {QNetworkReply::ProxyNotFoundError, FeedError::Kind::Offline},
        {QNetworkReply::ProxyTimeoutError, FeedError::Kind::Offline},
        {QNetworkReply::RemoteHostClosedError, FeedError::Kind::Failed},
        {QNetworkReply::SslHandshakeFailedError, FeedError::Kind::Failed},
        {QNetworkReply::ProtocolFailure, FeedError::Kind::Failed},
        {QNetworkReply::UnknownProxyError, FeedError::Kind::Failed},
    };
    for (const Case& c : cases) {
        // The text carries the error's number so that each case's message is unique. The failure
        // must pass it through unchanged.
        const QString text = QStringLiteral("failure %1").arg(c.error);
        // A new fake network for each case. Its callback captures the case and the text by
        // reference, and both live until the loop iteration ends.
        FakeNetwork network([&](const QNetworkRequest& request, QObject* parent) {
            return new ErrorReply(request, c.error, text, parent);
        });
        std::optional<Outcome<FeedReply>> outcome;
        QObject context;
        OrlixApi(fakeConfig(network)).postFeed(&context, [&](const Outcome<FeedReply>& o) { outcome = o; });
        ASSERT_EVENTUALLY(outcome.has_value());
        const auto* failure = std::get_if<FeedError>(&*outcome);
        ASSERT_NE(failure, nullptr) << c.error;
        EXPECT_EQ(failure->kind(), c.kind) << c.error;
        EXPECT_EQ(failure->what(), text.toStdString());
    }
}
