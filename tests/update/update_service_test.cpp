// The update checker: the channel document's rules, the version rules, the address rule,
// and checks against the sample update channel over HTTPS on 127.0.0.1.
#include "services/update_service.h"
#include "support/sample_requests.h"
#include "support/settable_clock.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Sixty-four hex characters, the length of a SHA-256 digest written in hex; the short-digest case
// uses 63.
const std::string sha(64, 'a');

// Builds a channel document with a valid version, version code 11 and a package entry, then
// splices in members. Any added member must start with a comma, or members must be empty.
std::string doc(const std::string& members)
{
    return "{\"version\":\"1.2.4\",\"version_code\":11,\"file\":\"App-1.2.4.apk\",\"sha256\":\"" + sha +
        "\",\"bytes\":100" + members + "}";
}

// Builds the windows member. bytes is inserted as raw JSON, so passing a quoted value makes it a
// string.
std::string windows(const std::string& file, const std::string& bytes = "2048", const std::string& digest = sha)
{
    return ",\"windows\":{\"file\":\"" + file + "\",\"sha256\":\"" + digest + "\",\"bytes\":" + bytes + "}";
}

struct ParseCase {
    const char* name;
    std::string text;
    const char* error;   // the parser's message, or nullptr when the document is read
    qint64 versionCode;  // when read
    const char* windows; // the Windows file read, or nullptr when the entry is absent
};

// A bad Windows entry does not fail the parse; it only leaves windows empty. A bad version,
// version code or package instead throws UpdateFormatError, and the message names the member at
// fault. Along the way, a leading byte-order mark is skipped and the Windows name is trimmed.
// Extension and digest case are ignored, and a version code given as text or as 12.0 is accepted
// as long as it is whole and positive.
TEST(LatestInfoParse, ReadsOrRefusesEachDocumentWithItsMessage)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<ParseCase> cases = {
        {"plain", doc(windows("App-1.2.4.zip")), nullptr, 11, "App-1.2.4.zip"},
        {"byte-order mark", bom + doc(windows("App-1.2.4.zip")), nullptr, 11, "App-1.2.4.zip"},
        {"upper-case extension", doc(windows("App-1.2.4.ZIP")), nullptr, 11, "App-1.2.4.ZIP"},
        {"name trimmed", doc(windows(" App.zip ")), nullptr, 11, "App.zip"},
        {"upper-case digest", doc(windows("App.zip", "1", std::string(64, 'F'))), nullptr, 11, "App.zip"},
        {"no windows", doc(""), nullptr, 11, nullptr},
        {"windows path part", doc(windows("dir/App.zip")), nullptr, 11, nullptr},
        {"windows two dots", doc(windows("App..zip")), nullptr, 11, nullptr},
        {"windows other extension", doc(windows("App.exe")), nullptr, 11, nullptr},
        {"windows leading dot", doc(windows(".App.zip")), nullptr, 11, nullptr},
        {"windows short digest", doc(windows("App.zip", "1", std::string(63, 'a'))), nullptr, 11, nullptr},
        {"windows zero bytes", doc(windows("App.zip", "0")), nullptr, 11, nullptr},
        {"windows bytes as text", doc(windows("App.zip", "\"2048\"")), nullptr, 11, "App.zip"},
        {"windows not an object", doc(",\"windows\":\"App.zip\""), nullptr, 11, nullptr},
        {"code as text",
         R"({"version":"1.2.4","version_code":"12","file":"a.apk","sha256":")" + sha + R"(","bytes":1})", nullptr, 12,
         nullptr},
        {"code as 12.0",
         R"({"version":"1.2.4","version_code":12.0,"file":"a.apk","sha256":")" + sha + R"(","bytes":1})", nullptr, 12,
         nullptr},
        {"version as number", R"({"version":2,"version_code":12,"file":"a.apk","sha256":")" + sha + R"(","bytes":1})",
         nullptr, 12, nullptr},
        {"code 12a", R"({"version":"1.2.4","version_code":"12a","file":"a.apk","sha256":")" + sha + R"(","bytes":1})",
         "version_code", 0, nullptr},
        {"code 12.5", R"({"version":"1.2.4","version_code":12.5,"file":"a.apk","sha256":")" + sha + R"(","bytes":1})",
         "version_code", 0, nullptr},
        {"code 0", R"({"version":"1.2.4","version_code":0,"file":"a.apk","sha256":")" + sha + R"(","bytes":1})",
         "version_code", 0, nullptr},
        {"code -1", R"({"version":"1.2.4","version_code":-1,"file":"a.apk","sha256":")" + sha + R"(","bytes":1})",
         "version_code", 0, nullptr},
        {"code missing", R"({"version":"1.2.4","file":"a.apk","sha256":")" + sha + R"(","bytes":1})", "version_code", 0,
         nullptr},
        {"version with letters", R"({"version":"1.2.4-beta","version_code":11})", "version", 0, nullptr},
        {"version missing", R"({"version_code":11})", "version", 0, nullptr},
        {"package not .apk",
         R"({"version":"1.2.4","version_code":11,"file":"a.zip","sha256":")" + sha + R"(","bytes":1})",
         "file / sha256 / bytes", 0, nullptr},
        {"package missing", R"({"version":"1.2.4","version_code":11})", "file / sha256 / bytes", 0, nullptr},
        {"cut off", doc("").substr(0, 30), "not JSON", 0, nullptr},
        {"empty", "", "not JSON", 0, nullptr},
        {"array", "[1,2]", "not a JSON object", 0, nullptr},
        {"text", "\"1.2.4\"", "not a JSON object", 0, nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Error rows must throw. An exception of another type escapes and fails the test as an
        // error.
        if (c.error) {
            try {
                (void)LatestInfo::parse(c.text);
                ADD_FAILURE() << "read although it should fail with " << c.error;
            } catch (const UpdateFormatError& error) {
                EXPECT_STREQ(error.what(), c.error);
            }
            continue;
        }
        const LatestInfo info = LatestInfo::parse(c.text);
        EXPECT_EQ(info.versionCode, c.versionCode);
        // ASSERT stops the row before windows is dereferenced when its presence differs from the
        // expectation.
        ASSERT_EQ(info.windows.has_value(), c.windows != nullptr);
        if (c.windows) {
            EXPECT_EQ(info.windows->name, c.windows);
        }
    }
}

TEST(UpdateRules, VersionsCompareByTheirNumbers)
{
    const struct {
        const char* text;
        const char* installed;
        std::optional<int> order;
    } cases[] = {
        {"1.2.3", "1.2.3", 0},
        {"1.2.3.0", "1.2.3", 0},
        {"1.2.4", "1.2.3", 1},
        {"1.2.2", "1.2.3", -1},
        {"1.10", "1.9", 1},
        {"1.2.4-beta", "1.2.3", 1},
        {"1.2.3+7", "1.2.3", 0},
        {" 2 ", "1.2.3", 1},
        {"1.2", "1.2.3", -1},
        {"01.2.3", "1.2.3", 0},
        {"99999999999999999999", "1.2.3", 1},
        {"1.2.x", "1.2.3", std::nullopt},
        {"", "1.2.3", std::nullopt},
        {"1..2", "1.2.3", std::nullopt},
        {"1.2.4", "abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " against " + c.installed);
        EXPECT_EQ(compareVersions(c.text, c.installed), c.order);
        EXPECT_EQ(isNewerVersion(c.text, c.installed), c.order.value_or(0) >= 1);
    }
}

// When our build reads as a number after trimming, isNewer compares the version code with it, so
// 9.9.9 with code 10 against build 10 is not newer. When the build is no number, as with 10b or
// empty, it compares version texts instead: 1.2.4 is newer than 1.2.3, while 1.2.3 with code 99 is
// not.
TEST(UpdateRules, NewerByBuildNumberUnlessOursIsNoNumber)
{
    // One LatestInfo is reused for all rows; each row changes only version and versionCode.
    LatestInfo latest;
    const struct {
        const char* version;
        qint64 code;
        const char* build;
        bool newer;
    } cases[] = {
        {"1.2.4", 11, "10", true},  {"9.9.9", 10, "10", false},  {"1.0", 11, " 10 ", true},
        {"1.2.4", 11, "10b", true}, {"1.2.3", 99, "10b", false}, {"1.2.2", 99, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " build " + c.build);
        latest.version = c.version;
        latest.versionCode = c.code;
        EXPECT_EQ(isNewer(latest, c.build, "1.2.3"), c.newer);
    }
}

// isAllowedUpdateUrl accepts only https without user info, on the configured host compared without
// regard to case. A configured host without a port allows only the default 443, while a configured
// host:port needs exactly that port. Another name for the same machine does not match a numeric
// host.
TEST(UpdateRules, OnlyTheUpdateHostOverHttpsWithItsPort)
{
    const struct {
        const char* url;
        const char* host;
        bool allowed;
    } cases[] = {
        {"https://updates.example.com/orlix/latest.json", "updates.example.com", true},
        {"https://UPDATES.Example.com/orlix/latest.json", "updates.example.com", true},
        {"https://updates.example.com:443/orlix/latest.json", "updates.example.com", true},
        {"https://updates.example.com:8443/orlix/latest.json", "updates.example.com", false},
        {"http://updates.example.com/orlix/latest.json", "updates.example.com", false},
        {"https://user@updates.example.com/orlix/latest.json", "updates.example.com", false},
        {"https://user:pw@updates.example.com/orlix/latest.json", "updates.example.com", false},
        {"https://other.example.com/orlix/latest.json", "updates.example.com", false},
        {"https://updates.example.com.evil.test/x", "updates.example.com", false},
        {"https://127.0.0.1:8443/orlix/latest.json", "127.0.0.1:8443", true},
        {"https://127.0.0.1/orlix/latest.json", "127.0.0.1:8443", false},
        {"https://127.0.0.1:8444/orlix/latest.json", "127.0.0.1:8443", false},
        {"https://localhost:8443/orlix/latest.json", "127.0.0.1:8443", false},
        {"ftp://127.0.0.1:8443/x", "127.0.0.1:8443", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isAllowedUpdateUrl(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.host)), c.allowed);
    }
}

// Sizes below 1048576 bytes show as whole KB rounded up, so 1025 bytes gives 2 KB. Larger sizes
// show as MB with one decimal rounded to nearest. For example, 1101004 bytes is 1.0499992 MB and
// shows as 1.0, while 1101005 bytes is 1.0500011 MB and shows as 1.1.
TEST(UpdateRules, SizeLabels)
{
    const struct {
        qint64 bytes;
        const char* label;
    } cases[] = {{1, "1 KB"},         {1024, "1 KB"},        {1025, "2 KB"},      {1048575, "1024 KB"},
                 {1048576, "1.0 MB"}, {14889779, "14.2 MB"}, {1101004, "1.0 MB"}, {1101005, "1.1 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(sizeLabel(c.bytes), c.label) << c.bytes;
}

// A check is due when it is enabled and the last stamp is either missing, on an earlier calendar
// day than now, or later than now (as after the clock was set back). A stamp converted to UTC
// still counts as today, so the day is judged in the same time as now.
TEST(UpdateRules, TheStartUpCheckIsDueOnceACalendarDay)
{
    const QDateTime now(QDate(2025, 3, 14), QTime(9, 0));
    const struct {
        const char* name;
        bool enabled;
        std::optional<QDateTime> last;
        bool due;
    } cases[] = {
        {"never checked", true, std::nullopt, true},
        {"switched off", false, std::nullopt, false},
        {"earlier today", true, now.addSecs(-3600), false},
        {"just after midnight", true, QDateTime(QDate(2025, 3, 14), QTime(0, 0, 1)), false},
        {"late yesterday", true, QDateTime(QDate(2025, 3, 13), QTime(23, 59)), true},
        {"clock set back", true, now.addSecs(60), true},
        {"same day, UTC stamp", true, now.addSecs(-60).toUTC(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autoCheckDue(c.enabled, c.last, now), c.due) << c.name;
}

// ---- Against the sample update channel ----------------------------------------------

class UpdateCheckTest : public ::testing::Test {
protected:
    // One sample server process serves every test of the suite. It is started before the first
    // test and stopped after the last.
    static void SetUpTestSuite() { server = std::make_unique<SampleServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        // A server that did not start fails each test at once and shows the server's output.
        ASSERT_TRUE(server->started()) << server->output().toStdString();
        ASSERT_TRUE(dir.isValid());
        // Every test starts from the newer-version form, so a form switched by an earlier test
        // does not carry over.
        use(QStringLiteral("upd-newer"));
    }

    static UpdateConfig config()
    {
        UpdateConfig config;
        config.host = server->baseUrl().mid(QStringLiteral("https://").size());
        // The test authority's certificates go to the service so that its TLS handshake with the
        // sample server succeeds.
        config.caCertificates = SampleServerProcess::testAuthority();
        return config;
    }

    // Switches the form of latest.json the channel serves.
    static void use(const QString& form) { useUpdateForm(*server, form); }

    // Each service shares the test's clock and a preferences file in the temporary folder. Stamps,
    // dismissals and switches written by one service are therefore read by the next. URLs the
    // service opens are only recorded.
    std::unique_ptr<AppUpdateService> makeService()
    {
        return std::make_unique<AppUpdateService>(
            clock, Preferences(dir.filePath(QStringLiteral("prefs.conf"))),
            [this](const QUrl& url) { opened.push_back(url); }, config());
    }

    // check must switch to checking at once. The wait then polls for up to 30 seconds until the
    // status changes.
    static void finishCheck(AppUpdateService& service, bool quiet = false)
    {
        service.check(quiet);
        ASSERT_EQ(service.status(), UpdateStatus::checking);
        ASSERT_TRUE(ORLIX_WAIT_FOR(service.status() != UpdateStatus::checking, 30000));
    }

    // The server's log counts requests over the whole suite, so callers compare differences from a
    // starting count.
    int latestRequests() const { return server->count(QStringLiteral("GET /orlix/latest.json")); }

    // static inline lets the class define the suite's shared server pointer; SetUpTestSuite fills
    // it.
    static inline std::unique_ptr<SampleServerProcess> server;
    QTemporaryDir dir;
    // Every test starts its settable clock at the same fixed time, which later steps advance or
    // set.
    SettableClock clock {QDateTime(QDate(2025, 3, 14), QTime(9, 0))};
    std::vector<QUrl> opened;
};

// For each channel form, a normal check must end in the given status and status line. A quiet
// check of the same form ends in the same status, except that an error becomes idle, and it leaves
// no message. Fresh services are made for both checks.
TEST_F(UpdateCheckTest, EachChannelFormEndsInItsStatusAndText)
{
    const QString unreadable = QStringLiteral("The update information online is not readable (%1). Try again later.");
    const QString offHost =
        QStringLiteral("The update server sent the app to another address; nothing was downloaded.");
    const struct {
        const char* form;
        UpdateStatus status;
        QString line;
    } cases[] = {
        {"upd-newer", UpdateStatus::available,
         QStringLiteral("Version 1.2.4 available (released 2025-03-01, 14.2 MB)")},
        {"upd-bom", UpdateStatus::available, QStringLiteral("Version 1.2.4 available (released 2025-03-01, 14.2 MB)")},
        {"upd-same", UpdateStatus::upToDate, QStringLiteral("Up to date")},
        {"upd-no-windows", UpdateStatus::upToDate, QStringLiteral("Up to date")},
        {"upd-bad-names", UpdateStatus::upToDate, QStringLiteral("Up to date")},
        {"upd-bad-apk", UpdateStatus::error, unreadable.arg(QStringLiteral("file / sha256 / bytes"))},
        {"upd-bad-json", UpdateStatus::error, unreadable.arg(QStringLiteral("not JSON"))},
        {"upd-huge", UpdateStatus::error, unreadable.arg(QStringLiteral("too large"))},
        {"upd-404", UpdateStatus::error, QStringLiteral("No BKL Orlix download is published yet. Try again later.")},
        {"upd-500", UpdateStatus::error, QStringLiteral("The update server answered 500. Try again later.")},
        {"upd-redirect-same", UpdateStatus::available,
         QStringLiteral("Version 1.2.4 available (released 2025-03-01, 14.2 MB)")},
        {"upd-hops-2", UpdateStatus::available,
         QStringLiteral("Version 1.2.4 available (released 2025-03-01, 14.2 MB)")},
        {"upd-redirect-other", UpdateStatus::error, offHost},
        {"upd-redirect-http", UpdateStatus::error, offHost},
        {"upd-redirect-user", UpdateStatus::error, offHost},
        {"upd-redirect-loop", UpdateStatus::error,
         QStringLiteral("The update server redirected too many times. Try again later.")},
        {"upd-hops-3", UpdateStatus::error,
         QStringLiteral("The update server redirected too many times. Try again later.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        use(QString::fromLatin1(c.form));
        auto service = makeService();
        service->init();
        finishCheck(*service);
        EXPECT_EQ(service->status(), c.status);
        EXPECT_EQ(service->statusLine(), c.line);
        // Quietly, every failure ends in idle without a message.
        auto quiet = makeService();
        quiet->init();
        finishCheck(*quiet, true);
        EXPECT_EQ(quiet->status(), c.status == UpdateStatus::error ? UpdateStatus::idle : c.status);
        EXPECT_EQ(quiet->message(), QString());
    }
}

// The answer's head has its limit and then its body another: a head that comes late and a
// body that trickles in are each within their limit although together they are not; a head
// or a body past its own limit fails, and never before that limit.
TEST_F(UpdateCheckTest, TheHeadAndTheBodyEachHaveTheirOwnLimit)
{
    // Both limits are set low so that the slow forms cross them within the test's time.
    constexpr int headLimitMs = 1500;
    constexpr int bodyLimitMs = 1500;
    const struct {
        const char* form;
        UpdateStatus status;
        int notBeforeMs; // a failure comes no earlier than this after the check began
    } cases[] = {
        {"upd-slow-900-900", UpdateStatus::available, 0},
        {"upd-slow-2500-0", UpdateStatus::error, headLimitMs},
        {"upd-slow-100-2500", UpdateStatus::error, 100 + bodyLimitMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        use(QString::fromLatin1(c.form));
        UpdateConfig limited = config();
        limited.timeLimit = std::chrono::milliseconds(headLimitMs);
        limited.bodyTimeLimit = std::chrono::milliseconds(bodyLimitMs);
        // The service is built directly so it can take the shortened limits; opened URLs are
        // ignored.
        AppUpdateService service(
            clock, Preferences(dir.filePath(QStringLiteral("prefs.conf"))), [](const QUrl&) {}, limited);
        service.init();
        QElapsedTimer elapsed;
        elapsed.start();
        finishCheck(service);
        EXPECT_EQ(service.status(), c.status) << service.message().toStdString();
        if (c.status != UpdateStatus::error)
            continue;
        // Only failures check the time. For the head-and-body row, notBeforeMs is 100 + 1500 =
        // 1600, because the body limit counts from the head's arrival. A timeout gives the
        // connection message, not a server-answer one.
        EXPECT_GE(elapsed.elapsed(), c.notBeforeMs);
        EXPECT_EQ(service.message(),
                  QStringLiteral("Could not reach the update server. Check the internet connection and try again."));
    }
    // The limits a service is made with by default.
    EXPECT_EQ(UpdateConfig().timeLimit, std::chrono::milliseconds(20000));
    EXPECT_EQ(UpdateConfig().bodyTimeLimit, std::chrono::milliseconds(20000));
}

TEST_F(UpdateCheckTest, RedirectsStopAfterThree)
{
    // Three redirects are followed (four requests); the fourth redirect is not.
    use(QStringLiteral("upd-hops-3"));
    // Counts are taken before the check because the log accumulates over the suite.
    const int redirected = server->count(QStringLiteral("/orlix/latest.json fields= -> 302"));
    const int landed = server->count(QStringLiteral("GET /upd-newer/orlix/latest.json"));
    auto service = makeService();
    finishCheck(*service);
    // Four 302 answers must be logged: three redirects followed and a fourth refused. The log can
    // lag, hence EXPECT_EVENTUALLY. The unchanged landing count shows the fourth target was never
    // requested.
    EXPECT_EVENTUALLY(server->count(QStringLiteral("/orlix/latest.json fields= -> 302")) == redirected + 4);
    EXPECT_EQ(server->count(QStringLiteral("GET /upd-newer/orlix/latest.json")), landed);
    EXPECT_EQ(service->message(), QStringLiteral("The update server redirected too many times. Try again later."));
}

// The failed second check leaves newVersion at 1.2.4, so openStore still has an offer. It opens
// that offer's Windows file at the server's base URL plus the file's path.
TEST_F(UpdateCheckTest, AnOfferSurvivesALaterFailureAndOpensTheWindowsFile)
{
    auto service = makeService();
    service->init();
    finishCheck(*service);
    ASSERT_EQ(service->newVersion(), std::optional<std::string>("1.2.4"));
    use(QStringLiteral("upd-500"));
    finishCheck(*service);
    EXPECT_EQ(service->status(), UpdateStatus::error);
    EXPECT_EQ(service->newVersion(), std::optional<std::string>("1.2.4"));
    service->openStore();
    // openStore passes the URL to the callback given at construction, which the fixture records in
    // opened.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(server->baseUrl() + QStringLiteral("/orlix/Orlix-1.2.4-windows.zip")));
}

// Dismissing stores the offered version code, 11, in preferences. A restarted service reads it in
// init and keeps the banner hidden for that code. A channel offering a higher build shows the
// banner again.
TEST_F(UpdateCheckTest, ADismissedOfferStaysAwayAfterARestartUntilAHigherBuild)
{
    {
        auto service = makeService();
        service->init();
        finishCheck(*service);
        ASSERT_TRUE(service->showBanner());
        service->dismissBanner();
        EXPECT_FALSE(service->showBanner());
        EXPECT_TRUE(service->hasUpdate());
    }
    auto restarted = makeService();
    restarted->init();
    EXPECT_EQ(restarted->dismissed(), QStringLiteral("11"));
    finishCheck(*restarted);
    EXPECT_FALSE(restarted->showBanner());
    use(QStringLiteral("upd-higher"));
    finishCheck(*restarted);
    EXPECT_TRUE(restarted->showBanner());
    EXPECT_EQ(restarted->newVersion(), std::optional<std::string>("1.2.5"));

    // Switching the daily check off hides the banner, also after a restart.
    restarted->setAutoCheck(false);
    EXPECT_FALSE(restarted->showBanner());
    auto again = makeService();
    again->init();
    EXPECT_FALSE(again->autoCheck());
}

// Each start makes a new service and calls autoCheckAtStart. Whether a request went out is read
// from the server's count. In this sequence the first start checks (+1), three hours later is the
// same day (no check), just after the next midnight checks (+2), and setting the clock back before
// the stamp checks again (+3).
TEST_F(UpdateCheckTest, TheStartUpCheckRunsOnceADayAndAgainWhenTheClockGoesBack)
{
    const int first = latestRequests();
    const auto start = [&](bool expectCheck) {
        auto service = makeService();
        service->autoCheckAtStart();
        if (expectCheck)
            ASSERT_TRUE(ORLIX_WAIT_FOR(service->status() == UpdateStatus::available, 30000));
        else
            EXPECT_EQ(service->status(), UpdateStatus::idle);
    };
    start(true);
    clock.advance(std::chrono::hours(3));
    start(false);
    EXPECT_EVENTUALLY(latestRequests() == first + 1);
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(0, 0, 5))); // after midnight
    start(true);
    clock.set(QDateTime(QDate(2025, 3, 14), QTime(8, 0))); // set back before the stamp
    start(true);
    EXPECT_EVENTUALLY(latestRequests() == first + 3);

    // A failed quiet check writes no stamp, so the next start tries again.
    clock.set(QDateTime(QDate(2025, 3, 20), QTime(8, 0)));
    use(QStringLiteral("upd-500"));
    {
        auto service = makeService();
        service->autoCheckAtStart();
        // The wait also requires the fourth request, so the quiet failure has really run before
        // the next start.
        ASSERT_TRUE(ORLIX_WAIT_FOR(service->status() == UpdateStatus::idle && latestRequests() == first + 4, 30000));
    }
    use(QStringLiteral("upd-newer"));
    // No stamp was written by the failure, so this start checks again, bringing the count to first
    // + 5.
    start(true);

    // Switched off: no check at all.
    makeService()->setAutoCheck(false);
    clock.set(QDateTime(QDate(2025, 3, 21), QTime(8, 0)));
    start(false);
    // An unchanged count shows that the switched-off start made no request.
    EXPECT_EVENTUALLY(latestRequests() == first + 5);
}

// Preferences pointed at a folder makes every read and write return an error. The service keeps
// its defaults, still checks at start, and holds banner and auto-check changes in memory for its
// own life.
TEST_F(UpdateCheckTest, AStoreThatFailsChangesNothingButWhatIsKept)
{
    // A folder where the store's file should be: every read and write fails.
    Preferences broken(dir.path());
    // A failing read reports its error in the result's error text rather than throwing.
    ASSERT_FALSE(broken.readText(QLatin1String(updateAutoKey)).error.isEmpty());
    AppUpdateService service(
        clock, broken, [](const QUrl&) {}, config());
    service.autoCheckAtStart();
    EXPECT_TRUE(service.autoCheck()) << "the defaults stay";
    ASSERT_TRUE(ORLIX_WAIT_FOR(service.status() == UpdateStatus::available, 30000));
    EXPECT_TRUE(service.showBanner());
    service.dismissBanner();
    EXPECT_FALSE(service.showBanner());
    service.setAutoCheck(false);
    EXPECT_FALSE(service.autoCheck());
}

} // namespace
