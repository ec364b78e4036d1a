// Refresh Prices and the trends view on a real calculator screen, against the sample
// server over HTTPS on 127.0.0.1. Runs with TZ=Asia/Kolkata (UTC+05:30).
#include "api_log.h"
#include "i18n.h"
#include "modals/trends_modal.h"
#include "price_history.h"
#include "sample_server_process.h"
#include "screens/calculator_screen.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"
#include "support/wait.h"
#include "ui/ui_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace orlix;
using namespace orlix::testing;

namespace {

QString money(double usd)
{
    return QString::fromStdString(formatCurrency("$", usd));
}

std::vector<std::string> tags()
{
    std::vector<std::string> list;
    for (const LogEntry& entry : getLogs())
        list.push_back(entry.tag);
    return list;
}

class PricesScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<SampleServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server->started()) << server->output().toStdString();
        clearLogs();
        window.resize(1000, 760);
        screen = new CalculatorScreen(platform, &window);
        screen->resize(window.size());
        screen->setOrlixApi(api());
        // A catalogue that is already there: its start-up load would log beside the refresh.
        catalogue.loaded = true;
        screen->_numismatic = &catalogue;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static std::shared_ptr<const OrlixApi> api(const QString& scenario = QString(), int limitMs = 15000)
    {
        OrlixApiConfig config;
        config.baseUrl = server->baseUrl(scenario);
        config.caCertificates = SampleServerProcess::testAuthority();
        config.timeLimit = std::chrono::milliseconds(limitMs);
        return std::make_shared<const OrlixApi>(config);
    }

    // Presses Refresh Prices and waits until the refresh has logged its last entry.
    void refresh()
    {
        const std::size_t before = getLogs().size();
        QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
        ASSERT_EVENTUALLY_WITHIN(
            getLogs().size() > before && (tags().back() == "PARSED_OK" || tags().back() == "ERROR"), 10000);
    }

    void closeAlert()
    {
        ASSERT_NE(screen->openDialog(), nullptr);
        QTest::mouseClick(screen->openDialog()->button(0), Qt::LeftButton);
        ASSERT_EVENTUALLY(!screen->openDialog());
    }

    static inline std::unique_ptr<SampleServerProcess> server;
    NumismaticService catalogue;
    platform::Platform platform;
    QWidget window;
    CalculatorScreen* screen = nullptr;
};

} // namespace

TEST_F(PricesScreenTest, StartUpRefreshFillsPricesRatesAndTimeAndLogsEachStep)
{
    const QDate today = QDate::currentDate();
    const fixtures::DayPrices prices = fixtures::pricesOn(today);
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: —"));
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    screen->setPreferences(Preferences(store.filePath(QStringLiteral("Orlix.conf"))));
    screen->initState(); // the start-up work: the settings load, then the first refresh
    ASSERT_EVENTUALLY(tags().size() == 3);
    EXPECT_EQ(tags(), (std::vector<std::string> {"REQUEST", "RAW_RESPONSE", "PARSED_OK"}));

    const std::vector<LogEntry> log = getLogs();
    EXPECT_EQ(log[0].message, "POST " + server->baseUrl().toStdString() + "/cgi-bin/orlix_feed.py");
    EXPECT_EQ(log[1].message.rfind("length=", 0), 0u);
    EXPECT_EQ(log[2].message, "status=ok enddate=" + today.toString(QStringLiteral("yyyy-MM-dd")).toStdString());

    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: ") + money(prices.gold));
    EXPECT_EQ(textOf(screen, "spot-silver"), QStringLiteral("Silver: ") + money(prices.silver));
    EXPECT_EQ(textOf(screen, "spot-platinum"), QStringLiteral("Platinum: ") + money(prices.platinum));
    EXPECT_EQ(textOf(screen, "spot-palladium"), QStringLiteral("Palladium: ") + money(prices.palladium));
    for (const std::string& choice : metalChoices()) {
        const std::string base = baseMetal(choice);
        const double expected = base == "Gold" ? prices.gold
            : base == "Silver"                 ? prices.silver
            : base == "Platinum"               ? prices.platinum
                                               : prices.palladium;
        EXPECT_EQ(screen->_spotPrices.at(choice), expected) << choice;
    }
    EXPECT_EQ(screen->_spotPrices.size(), 14u);
    // Stamped 16:00 UTC, shown in local time.
    EXPECT_EQ(textOf(screen, "spot-last-updated"),
              QStringLiteral("Last updated: ") + today.toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral(" 21:30:00.000"));
    EXPECT_EQ(screen->_currencyRates.size(), 9u);

    screen->setState([&] { screen->_currency = "EUR"; });
    EXPECT_EQ(textOf(screen, "spot-gold"),
              QStringLiteral("Gold: €") + QString::fromStdString(fixedDecimals(prices.gold / 1.0856, 2)));
}

TEST_F(PricesScreenTest, AFailedRefreshReportsItAndLeavesPricesRatesAndTimeUntouched)
{
    // A state unlike any part of the answers below, so that applying any part shows.
    screen->setOrlixApi(api(QStringLiteral("lower-codes")));
    refresh();
    screen->setOrlixApi(api(QStringLiteral("two-metals")));
    refresh();
    const FactorMap prices = screen->_spotPrices;
    const RateMap rates = screen->_currencyRates;
    const auto lastUpdated = screen->_lastUpdated;
    ASSERT_EQ(prices.at("Gold"), 2000.0);
    ASSERT_EQ(rates, (RateMap {{"EUR", 1.25}, {"JPY", 0.0065}}));
    ASSERT_EQ(lastUpdated, "—");

    QTcpServer closedPort;
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("https://127.0.0.1:%1").arg(closedPort.serverPort());
    closedPort.close();
    OrlixApiConfig untrusted; // the system's trust, which lacks the test authority
    untrusted.baseUrl = server->baseUrl();
    OrlixApiConfig refusing;
    refusing.baseUrl = refused;
    refusing.caCertificates = SampleServerProcess::testAuthority();

    const std::vector<std::string> network = {"REQUEST", "ERROR"};
    const std::vector<std::string> undecodable = {"REQUEST", "RAW_RESPONSE", "ERROR"};
    const std::vector<std::string> wrongType = {"REQUEST", "RAW_RESPONSE", "PARSED_OK", "ERROR"};
    const std::string failed = "Failed to fetch prices:\n";
    const std::string offline = "No connection - prices will load when you are online.";
    struct Case {
        const char* name;
        std::shared_ptr<const OrlixApi> api;
        std::vector<std::string> tags;
        std::string message; // the whole message, or its start when it ends in "…"
    };
    const Case cases[] = {
        {"time-out", api(QStringLiteral("slow-3000"), 400), network, offline},
        {"refused", std::make_shared<const OrlixApi>(refusing), network, offline},
        {"closed connection", api(QStringLiteral("close")), network, failed + "…"},
        {"untrusted server", std::make_shared<const OrlixApi>(untrusted), network, failed + "SSL handshake failed…"},
        {"huge answer", api(QStringLiteral("huge-unsized")), network, failed + "The answer is larger than 1 MiB"},
        {"error page", api(QStringLiteral("error-page")), undecodable,
         failed + "The answer is not valid JSON (at character 1)"},
        {"array", api(QStringLiteral("array")), undecodable, failed + "The answer is not a JSON object"},
        {"price not a number", api(QStringLiteral("price-text")), wrongType,
         failed + "The platinum price is not a number"},
        {"metals not an object", api(QStringLiteral("metals-list")), wrongType, failed + "\"metals\" is not an object"},
        {"currencies not an object", api(QStringLiteral("currencies-list")), wrongType,
         failed + "\"currencies\" is not an object"},
        {"rate not a number", api(QStringLiteral("rate-text")), wrongType, failed + "The EUR rate is not a number"},
        {"timestamps not an object", api(QStringLiteral("timestamps-text")), wrongType,
         failed + "\"timestamps\" is not an object"},
        {"number beyond a double", api(QStringLiteral("price-overflow")), undecodable,
         failed + "The answer holds a number beyond the range of a double"},
        {"rate of zero", api(QStringLiteral("rate-zero")), wrongType, failed + "The EUR rate 0 is out of range"},
        {"price beyond any metal", api(QStringLiteral("price-huge")), wrongType,
         failed + "The gold price 1e+300 is out of range"},
    };
    for (const Case& c : cases) {
        clearLogs();
        screen->setOrlixApi(c.api);
        refresh();
        EXPECT_EQ(tags(), c.tags) << c.name;
        DialogLayer* alert = screen->openDialog();
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->title(), QStringLiteral("Network Error")) << c.name;
        const std::string message = alert->message().toStdString();
        if (c.message.size() >= 3 && c.message.compare(c.message.size() - 3, 3, "…") == 0) {
            const std::string start = c.message.substr(0, c.message.size() - 3);
            EXPECT_EQ(message.rfind(start, 0), 0u) << c.name << ": " << message;
            EXPECT_GT(message.size(), start.size()) << c.name << ": the failure's text follows";
        } else {
            EXPECT_EQ(message, c.message) << c.name;
        }
        EXPECT_FALSE(getLogs().back().message.empty()) << c.name;
        if (message.rfind(failed, 0) == 0) {
            EXPECT_EQ(getLogs().back().message, message.substr(failed.size())) << c.name << ": the failure's text";
        }
        EXPECT_EQ(screen->_spotPrices, prices) << c.name;
        EXPECT_EQ(screen->_currencyRates, rates) << c.name;
        EXPECT_EQ(screen->_lastUpdated, lastUpdated) << c.name;
        closeAlert();
    }
}

TEST_F(PricesScreenTest, AlertsAreInTheScreensLanguage)
{
    screen->setState([&] { screen->_language = "de"; });
    screen->setOrlixApi(api(QStringLiteral("array")));
    refresh();
    ASSERT_NE(screen->openDialog(), nullptr);
    EXPECT_EQ(screen->openDialog()->title().toStdString(), tr("de", "alertNetworkError"));
    EXPECT_EQ(screen->openDialog()->message().toStdString(),
              tr("de", "alertFetchFailed") + "The answer is not a JSON object");
    EXPECT_EQ(screen->openDialog()->button(0)->text(), QStringLiteral("OK"));
}

TEST_F(PricesScreenTest, AnswersAreAppliedWhateverTheirStatus)
{
    refresh();
    const RateMap firstRates = screen->_currencyRates;
    const double gold = fixtures::pricesOn(QDate::currentDate()).gold;
    struct Case {
        const char* scenario;
        double gold;
        double platinum;
        std::optional<RateMap> rates; // absent: the rates before
        std::string lastUpdated;
    };
    const std::string stamp =
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 21:30:00.000";
    const Case cases[] = {
        {"two-metals", 2000.0, 0.0, std::nullopt, "—"},
        {"status-500-json", gold, fixtures::pricesOn(QDate::currentDate()).platinum, std::nullopt, stamp},
        {"ts-zero", gold, fixtures::pricesOn(QDate::currentDate()).platinum, std::nullopt, "1970-01-01 05:30:00.000"},
        {"ts-iso", gold, fixtures::pricesOn(QDate::currentDate()).platinum, std::nullopt, "2024-03-07 16:05:00.000Z"},
        {"ts-yesterday", gold, fixtures::pricesOn(QDate::currentDate()).platinum, std::nullopt, "yesterday"},
        {"lower-codes", gold, fixtures::pricesOn(QDate::currentDate()).platinum,
         RateMap {{"EUR", 1.25}, {"JPY", 0.0065}}, stamp},
        {"both-cases", 0.0, 0.0, RateMap {{"EUR", 1.25}, {"JPY", 0.0065}}, "—"},
        {"html", gold, fixtures::pricesOn(QDate::currentDate()).platinum, std::nullopt, stamp},
    };
    for (const Case& c : cases) {
        clearLogs();
        screen->setOrlixApi(api(QString::fromLatin1(c.scenario)));
        refresh();
        EXPECT_EQ(tags(), (std::vector<std::string> {"REQUEST", "RAW_RESPONSE", "PARSED_OK"})) << c.scenario;
        EXPECT_EQ(screen->openDialog(), nullptr) << c.scenario;
        for (const char* choice :
             {"Gold", "Gold - Bullion %", "Gold - Bullion +-", "Gold - US Coin", "Gold - Numismatic", "Gold - Watch"})
            EXPECT_EQ(screen->_spotPrices.at(choice), c.gold) << c.scenario << " " << choice;
        EXPECT_EQ(screen->_spotPrices.at("Platinum"), c.platinum) << c.scenario;
        EXPECT_EQ(screen->_currencyRates, c.rates.value_or(firstRates)) << c.scenario;
        EXPECT_EQ(screen->_lastUpdated, c.lastUpdated) << c.scenario;
        EXPECT_EQ(textOf(screen, "spot-last-updated").toStdString(), "Last updated: " + c.lastUpdated) << c.scenario;
        if (c.rates) // the next case starts from the full rates again
            screen->_currencyRates = firstRates;
    }
    EXPECT_EQ(screen->_spotPrices.at("Silver - Weighted"), fixtures::pricesOn(QDate::currentDate()).silver);
    EXPECT_EQ(textOf(screen, "spot-platinum"),
              QStringLiteral("Platinum: ") + money(fixtures::pricesOn(QDate::currentDate()).platinum));
}

TEST_F(PricesScreenTest, TheRawAnswerIsLoggedWithItsFirst200Characters)
{
    screen->setOrlixApi(api(QStringLiteral("long-text")));
    refresh();
    EXPECT_EQ(getLogs()[1].message,
              "length=222 first200=\"{\\\"status\\\":\\\"ok\\\",\\\"note\\\":\\\"Line one\\\\r\\\\nTab\\\\there "
              "\\\\\\\"quoted\\\\\\\" and a backslash \\\\\\\\\\\",\\\"metals\\\":{\\\"gold\\\":2000.5,\\\"silver\\\":"
              "25.25},\\r\\n\\\"padding\\\":\\\"" +
                  std::string(63, 'p') + "Zürich €\"");
    EXPECT_EQ(screen->_spotPrices.at("Gold"), 2000.5);

    clearLogs();
    screen->setOrlixApi(api(QStringLiteral("two-metals")));
    refresh();
    EXPECT_EQ(getLogs()[1].message, "length=38 first200=\"{\\\"metals\\\":{\\\"gold\\\":2000,\\\"silver\\\":25.5}}\"");
}

TEST_F(PricesScreenTest, OfTwoOverlappingRefreshesTheLaterAnswerWins)
{
    const fixtures::DayPrices today = fixtures::pricesOn(QDate::currentDate());
    screen->setOrlixApi(api(QStringLiteral("slow-1500"))); // today's prices, late
    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
    screen->setOrlixApi(api(QStringLiteral("two-metals"))); // 2000 and 25.5, at once
    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);

    ASSERT_EVENTUALLY(screen->_spotPrices.at("Gold") == 2000.0);
    EXPECT_EQ(screen->_lastUpdated, "—");
    ASSERT_EVENTUALLY(screen->_spotPrices.at("Gold") == today.gold);
    EXPECT_EQ(screen->_spotPrices.at("Platinum"), today.platinum);
    EXPECT_NE(screen->_lastUpdated, "—");
    EXPECT_EQ(
        tags(),
        (std::vector<std::string> {"REQUEST", "REQUEST", "RAW_RESPONSE", "PARSED_OK", "RAW_RESPONSE", "PARSED_OK"}));
}

TEST_F(PricesScreenTest, NothingIsLoggedOrAppliedOnceTheScreenHasGone)
{
    screen->setOrlixApi(api(QStringLiteral("slow-400")));
    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
    const QString line = QStringLiteral("/slow-400/cgi-bin/orlix_feed.py fields=currency,unit -> ");
    ASSERT_EVENTUALLY(server->count(line) == 1); // the server holds the request
    delete screen;
    screen = nullptr;
    // The server answers a client that has gone; a later request of ours has its answer.
    ASSERT_EVENTUALLY(server->count(line) == 2);
    std::optional<Outcome<FeedReply>> later;
    QObject context;
    api()->postFeed(&context, [&](const Outcome<FeedReply>& outcome) { later = outcome; });
    ASSERT_EVENTUALLY(later.has_value());
    EXPECT_EQ(tags(), std::vector<std::string> {"REQUEST"});
}

TEST(PricesCredentials, AreSentButNeverLogged)
{
    SampleServerProcess server({QStringLiteral("--credentials"), QStringLiteral("user=shop7&key=s3cret")});
    ASSERT_TRUE(server.started());
    clearLogs();
    platform::Platform platform;
    CalculatorScreen screen(platform);
    OrlixApiConfig config;
    config.baseUrl = server.baseUrl();
    config.caCertificates = SampleServerProcess::testAuthority();
    config.credentials = {{"user", "shop7"}, {"key", "s3cret"}};
    screen.setOrlixApi(std::make_shared<const OrlixApi>(config));
    screen.refreshPrices();
    ASSERT_EVENTUALLY(getLogs().size() == 3);
    EXPECT_GT(screen._spotPrices.at("Gold"), 0) << "the server took the credentials";
    for (const LogEntry& entry : getLogs()) {
        EXPECT_EQ(entry.message.find("s3cret"), std::string::npos) << entry.tag;
        EXPECT_EQ(entry.message.find("shop7"), std::string::npos) << entry.tag;
    }
}

// ---- Trends view ---------------------------------------------------------------------

namespace {

class TrendsViewTest : public PricesScreenTest {
protected:
    TrendsModal* open(const QString& scenario = QString(), int limitMs = 15000)
    {
        screen->setOrlixApi(api(scenario, limitMs));
        QTest::mouseClick(find<QPushButton>(screen, "trends-button"), Qt::LeftButton);
        QWidget* layer = screen->viewLayer(CalculatorScreen::View::Trends);
        EXPECT_NE(layer, nullptr);
        return layer ? layer->findChild<TrendsModal*>() : nullptr;
    }

    static bool loaded(const TrendsModal* view) { return !view->_loading; }
    static QString dateText(int daysAgo)
    {
        return QString::fromStdString(
            fmtDate(QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")).toStdString()));
    }
    static StatBox* box(const TrendsModal* view, const char* name) { return find<StatBox>(view, name); }
    void click(const TrendsModal* view, const char* name)
    {
        QTest::mouseClick(find<QWidget>(view, name), Qt::LeftButton);
    }
    int trendsRequests() const { return server->count(QStringLiteral("orlix_trends.py fields=days,metal -> ")); }
};

} // namespace

TEST_F(TrendsViewTest, OpensLoadingFetchesOnceAndFiltersLocally)
{
    const int requestsBefore = trendsRequests();
    TrendsModal* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(find<QWidget>(view, "trends-loading")->isVisible());
    EXPECT_EQ(textOf(view, "trends-loading-text"), QStringLiteral("Loading trends…"));
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_FALSE(find<QWidget>(view, "trends-loading")->isVisible());
    EXPECT_TRUE(find<QWidget>(view, "trends-content")->isVisible());
    EXPECT_EQ(textOf(view, "trends-title"), QStringLiteral("Price Trends"));
    EXPECT_LE(view->height(), 700);

    const QDate today = QDate::currentDate();
    const auto history = fixtures::history(today, 360);
    struct Case {
        const char* tab; // clicked first, then the range
        int days;
        double fixtures::DayPrices::*metal;
    };
    const Case cases[] = {{nullptr, 30, &fixtures::DayPrices::gold},
                          {"trends-tab-silver", 30, &fixtures::DayPrices::silver},
                          {"trends-tab-platinum", 7, &fixtures::DayPrices::platinum},
                          {"trends-tab-palladium", 360, &fixtures::DayPrices::palladium},
                          {"trends-tab-gold", 90, &fixtures::DayPrices::gold}};
    for (const Case& c : cases) {
        if (c.tab)
            click(view, c.tab);
        click(view, QStringLiteral("trends-range-%1").arg(c.days).toLatin1().constData());
        const std::size_t n = c.days == 360 ? 360 : static_cast<std::size_t>(c.days) + 1;
        const std::vector<fixtures::DayPrices> range(history.end() - static_cast<std::ptrdiff_t>(n), history.end());
        double high = 0;
        double low = 1e9;
        for (const auto& day : range) {
            high = std::max(high, day.*c.metal);
            low = std::min(low, day.*c.metal);
        }
        const double current = range.back().*c.metal;
        const double previous = range[n - 2].*c.metal;
        const std::string label = std::to_string(c.days);
        EXPECT_EQ(box(view, "trends-current")->value(), money(current)) << label;
        EXPECT_EQ(box(view, "trends-high")->label().toStdString(), label + " d High ›");
        EXPECT_EQ(box(view, "trends-high")->value(), money(high)) << label;
        EXPECT_EQ(box(view, "trends-low")->label().toStdString(), label + " d Low ›");
        EXPECT_EQ(box(view, "trends-low")->value(), money(low)) << label;
        const double change = current - previous;
        EXPECT_EQ(box(view, "trends-change")->value(),
                  (change >= 0 ? QStringLiteral("+") : QString()) + money(change) + QStringLiteral("\n(") +
                      (change >= 0 ? QStringLiteral("+") : QString()) +
                      QString::fromStdString(fixedDecimals(change / previous * 100, 2)) + QStringLiteral("%)"))
            << label;
        EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("%1 data points").arg(n));
        EXPECT_EQ(textOf(view, "trends-date-range"),
                  dateText(static_cast<int>(n) - 1) + QStringLiteral(" — ") + dateText(0));
        EXPECT_EQ(textOf(view, "trends-chart-high"),
                  QStringLiteral("$") + QString::fromStdString(fixedDecimals(high, 0)));
        EXPECT_EQ(textOf(view, "trends-chart-low"),
                  QStringLiteral("$") + QString::fromStdString(fixedDecimals(low, 0)));
        EXPECT_EQ(find<ChartPainter>(view, "trends-plot")->line().dots, n <= 60) << label;
        EXPECT_EQ(find<ChartPainter>(view, "trends-plot")->line().points.size(), n) << label;
        // Recent prices: the last ten, newest first, each changed against the one below.
        EXPECT_EQ(textOf(view, "trends-row-0-date"), dateText(0));
        EXPECT_EQ(textOf(view, "trends-row-0-price"), money(current));
        EXPECT_EQ(textOf(view, "trends-row-0-change"),
                  (change >= 0 ? QStringLiteral("+") : QString()) +
                      QString::fromStdString(fixedDecimals(change / previous * 100, 2)) + QStringLiteral("%"));
        EXPECT_EQ(textOf(view, "trends-row-9-date"), dateText(9));
        EXPECT_EQ(textOf(view, "trends-row-9-change"), QStringLiteral("—")) << "the oldest row shown";
    }
    EXPECT_EQ(trendsRequests(), requestsBefore + 1) << "metal and range filter locally";

    // Closing clears the flag and removes the view; opening again starts afresh.
    click(view, "trends-close");
    EXPECT_FALSE(screen->_showTrends);
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    view = open();
    EXPECT_EQ(view->_metal, "Gold");
    EXPECT_EQ(view->_days, 30);
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_EQ(trendsRequests(), requestsBefore + 2);

    // Hidden in place: the records go and the range returns to 30 days; shown: a new fetch.
    click(view, "trends-tab-silver");
    click(view, "trends-range-7");
    view->setViewVisible(false);
    EXPECT_TRUE(view->_records.empty());
    EXPECT_EQ(view->_days, 30);
    EXPECT_EQ(view->_metal, "Silver");
    view->setViewVisible(true);
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_EQ(view->_records.size(), 360u);
    EXPECT_EQ(trendsRequests(), requestsBefore + 3);
}

TEST_F(TrendsViewTest, FailuresShowTheirMessageWithRetry)
{
    struct Case {
        const char* scenario;
        int limitMs;
        const char* message;
    };
    const Case cases[] = {
        {"error-page", 15000, "HTTP 502"},
        {"status-500-json", 15000, "HTTP 500"},
        {"slow-3000", 400, "No answer within 0.4 seconds"},
        {"close", 15000, "Connection closed"},
        {"array", 15000, "The answer is not a JSON object"},
        {"records-text", 15000, "\"records\" is not an array of objects"},
        {"records-numbers", 15000, "\"records\" is not an array of objects"},
        {"status-error", 15000, "Quota exceeded"},
        {"status-error-bare", 15000, "Server error"},
        {"records-overflow", 15000, "The answer holds a number beyond the range of a double"},
    };
    for (const Case& c : cases) {
        TrendsModal* view = open(QString::fromLatin1(c.scenario), c.limitMs);
        ASSERT_NE(view, nullptr);
        ASSERT_EVENTUALLY(loaded(view));
        EXPECT_TRUE(find<QWidget>(view, "trends-error")->isVisible()) << c.scenario;
        EXPECT_EQ(textOf(view, "trends-message").toStdString(), c.message) << c.scenario;
        EXPECT_TRUE(find<QPushButton>(view, "trends-retry")->isVisible());
        EXPECT_FALSE(find<QWidget>(view, "trends-content")->isVisible());
        click(view, "trends-close");
        ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    }

    for (const char* scenario : {"no-records", "old"}) {
        TrendsModal* view = open(QString::fromLatin1(scenario));
        ASSERT_EVENTUALLY(loaded(view));
        EXPECT_TRUE(find<QWidget>(view, "trends-empty")->isVisible()) << scenario;
        EXPECT_EQ(textOf(view, "trends-empty"), QStringLiteral("No data available for this range."));
        EXPECT_FALSE(find<QWidget>(view, "trends-error")->isVisible()) << scenario;
        click(view, "trends-close");
        ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    }

    // Retry fetches again: the flaky server fails every other request.
    TrendsModal* view = open(QStringLiteral("flaky"));
    ASSERT_EVENTUALLY(loaded(view));
    if (view->_message) { // the first of the pair
        EXPECT_EQ(*view->_message, "HTTP 503");
        click(view, "trends-retry");
        EXPECT_TRUE(view->_loading);
        ASSERT_EVENTUALLY(loaded(view));
    }
    EXPECT_FALSE(view->_message);
    EXPECT_TRUE(find<QWidget>(view, "trends-content")->isVisible());
}

TEST_F(TrendsViewTest, ClosingWhileLoadingDropsTheAnswer)
{
    TrendsModal* view = open(QStringLiteral("slow-300"));
    ASSERT_TRUE(view && view->_loading);
    const QString line = QStringLiteral("/slow-300/cgi-bin/orlix_trends.py fields=days,metal -> ");
    ASSERT_EVENTUALLY(server->count(line) == 1);
    click(view, "trends-close");
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    ASSERT_EVENTUALLY(server->count(line) == 2);
    EXPECT_FALSE(screen->_showTrends);
    EXPECT_TRUE(getLogs().empty()) << "nothing of the trends request is logged";
}

TEST_F(TrendsViewTest, EdgesOfTheData)
{
    // One record in range: current, high and low alike; no change; no line.
    TrendsModal* view = open(QStringLiteral("one"));
    ASSERT_EVENTUALLY(loaded(view));
    for (const char* name : {"trends-current", "trends-high", "trends-low"})
        EXPECT_EQ(box(view, name)->value(), QStringLiteral("$2345.50")) << name;
    EXPECT_FALSE(box(view, "trends-change")->isVisible());
    EXPECT_TRUE(find<ChartPainter>(view, "trends-plot")->line().points.empty());
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("1 data points"));
    EXPECT_EQ(textOf(view, "trends-row-0-change"), QStringLiteral("—"));
    EXPECT_FALSE(find<QLabel>(view, "trends-row-1-date")->isVisible());
    click(view, "trends-close");
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));

    // 60 records in range are drawn with dots, 61 without; the line is painted in the metal's colour.
    for (const auto& [scenario, dots] : {std::pair {"sixty", true}, std::pair {"sixty-one", false}}) {
        view = open(QString::fromLatin1(scenario));
        ASSERT_EVENTUALLY(loaded(view));
        click(view, "trends-range-90");
        ChartPainter* plot = find<ChartPainter>(view, "trends-plot");
        EXPECT_EQ(plot->line().dots, dots) << scenario;
        EXPECT_EQ(plot->line().points.size(), dots ? 60u : 61u);
        EXPECT_EQ(plot->line().points.back().x(), plot->width());
        const QImage image = plot->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                coloured += std::abs(pixel.red() - 0xC9) < 40 && std::abs(pixel.green() - 0xA2) < 40 &&
                    std::abs(pixel.blue() - 0x27) < 60;
            }
        }
        EXPECT_GT(coloured, 50) << scenario;
        click(view, "trends-close");
        ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    }

    // All prices equal: the line lies on the bottom of the usable height.
    view = open(QStringLiteral("equal"));
    ASSERT_EVENTUALLY(loaded(view));
    for (const QPointF& point : find<ChartPainter>(view, "trends-plot")->line().points)
        EXPECT_EQ(point.y(), 88);
    EXPECT_EQ(box(view, "trends-change")->value(), QStringLiteral("+$0.00\n(+0.00%)"));
    click(view, "trends-close");
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));

    // Gaps: a day without gold counts for the chart, the date line and the table only.
    view = open(QStringLiteral("gaps"));
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("12 data points"));
    EXPECT_EQ(find<ChartPainter>(view, "trends-plot")->line().points.size(), 11u);
    EXPECT_EQ(box(view, "trends-current")->value(), QStringLiteral("$2110.00"));
    EXPECT_EQ(box(view, "trends-change")->value(), QStringLiteral("+$20.00\n(+0.96%)")) << "against day 9";
    EXPECT_EQ(textOf(view, "trends-row-1-price"), QStringLiteral("—"));
    EXPECT_EQ(textOf(view, "trends-row-1-change"), QStringLiteral("—"));
    EXPECT_EQ(textOf(view, "trends-row-0-change"), QStringLiteral("—"));
    EXPECT_EQ(textOf(view, "trends-row-2-change"), QStringLiteral("+0.48%"));
    // No price of palladium at all.
    click(view, "trends-tab-palladium");
    EXPECT_EQ(box(view, "trends-current")->value(), QStringLiteral("—"));
    EXPECT_EQ(box(view, "trends-high")->value(), QStringLiteral("—"));
    EXPECT_FALSE(box(view, "trends-high")->tappable());
    EXPECT_FALSE(box(view, "trends-change")->isVisible());
    EXPECT_TRUE(find<ChartPainter>(view, "trends-plot")->line().points.empty());
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("12 data points"));
}

TEST_F(TrendsViewTest, HighAndLowOpenTheirDetailCard)
{
    TrendsModal* view = open(QStringLiteral("ties"));
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_FALSE(find<QWidget>(view, "trends-detail-band")->isVisible());
    ASSERT_TRUE(box(view, "trends-high")->tappable());

    click(view, "trends-high");
    ASSERT_TRUE(find<QWidget>(view, "trends-detail-band")->isVisible());
    EXPECT_EQ(textOf(view, "trends-detail-label"), QStringLiteral("30 d High"));
    EXPECT_EQ(textOf(view, "trends-detail-price"), QStringLiteral("$2050.00"));
    EXPECT_EQ(textOf(view, "trends-detail-date"), QStringLiteral("Recorded: ") + dateText(5)) << "the later high";
    // Taps on the card keep it; the metal and range may change under it.
    click(view, "trends-detail");
    click(view, "trends-tab-silver");
    click(view, "trends-range-7");
    EXPECT_TRUE(find<QWidget>(view, "trends-detail-band")->isVisible());
    EXPECT_EQ(textOf(view, "trends-detail-price"), QStringLiteral("$2050.00"));
    click(view, "trends-detail-ok");
    EXPECT_FALSE(view->_detail);

    click(view, "trends-tab-gold");
    click(view, "trends-range-30");
    click(view, "trends-low");
    EXPECT_EQ(textOf(view, "trends-detail-label"), QStringLiteral("30 d Low"));
    EXPECT_EQ(textOf(view, "trends-detail-price"), QStringLiteral("$1990.00"));
    EXPECT_EQ(textOf(view, "trends-detail-date"), QStringLiteral("Recorded: ") + dateText(7)) << "the earlier low";
    // A tap on the dimmed band closes it too.
    QWidget* band = find<QWidget>(view, "trends-detail-band");
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(view->_detail);
    EXPECT_FALSE(band->isVisible());
}
