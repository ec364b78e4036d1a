// Refresh Prices on a real calculator screen, against the sample server over HTTPS on
// 127.0.0.1 (and once on a fake network). Runs with TZ=Asia/Kolkata (UTC+05:30).
#include "prices_screen_fixture.h"

#include "price_history.h"
#include "support/fake_network.h"
#include "theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace orlix;
using namespace orlix::testing;

// initState runs the start-up work. Because the fixture marks the catalogue as loaded, the log
// holds only the three entries of one successful fetch.
TEST_F(PricesScreenTest, StartUpRefreshFillsPricesRatesAndTimeAndLogsEachStep)
{
    // The expected values come from fixtures::pricesOn for today's date.
    const QDate today = QDate::currentDate();
    const fixtures::DayPrices prices = fixtures::pricesOn(today);
    // Before any refresh, the gold label shows a dash.
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: —"));
    screen->initState(); // the start-up work: the settings load, then the first refresh
    // The wait is for exactly three tags; a fourth entry would fail the equality that follows.
    ASSERT_EVENTUALLY(tags().size() == 3);
    EXPECT_EQ(tags(), (std::vector<std::string> {"REQUEST", "RAW_RESPONSE", "PARSED_OK"}));

    const std::vector<LogEntry> log = logs();
    // The first entry holds the method and the full feed URL. The second only has to start with
    // "length=", since rfind at position 0 tests for a prefix. The third holds the answer's status
    // and end date.
    EXPECT_EQ(log[0].message, "POST " + server->baseUrl().toStdString() + "/cgi-bin/orlix_feed.py");
    EXPECT_EQ(log[1].message.rfind("length=", 0), 0u);
    EXPECT_EQ(log[2].message, "status=ok enddate=" + today.toString(QStringLiteral("yyyy-MM-dd")).toStdString());

    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: ") + money(prices.price(BaseMetal::Gold)));
    EXPECT_EQ(textOf(screen, "spot-silver"), QStringLiteral("Silver: ") + money(prices.price(BaseMetal::Silver)));
    EXPECT_EQ(textOf(screen, "spot-platinum"), QStringLiteral("Platinum: ") + money(prices.price(BaseMetal::Platinum)));
    EXPECT_EQ(textOf(screen, "spot-palladium"),
              QStringLiteral("Palladium: ") + money(prices.price(BaseMetal::Palladium)));
    // Each metal choice holds its base metal's price. The state has 14 choices and 9 currency
    // rates.
    for (const std::string& choice : metalChoices())
        EXPECT_EQ(screen->state().spotPrices.at(choice), prices.price(baseMetal(choice).value())) << choice;
    EXPECT_EQ(screen->state().spotPrices.size(), 14u);
    // Stamped 16:00 UTC, shown in local time.
    EXPECT_EQ(textOf(screen, "spot-last-updated"),
              QStringLiteral("Last updated: ") + today.toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral(" 21:30:00.000"));
    EXPECT_EQ(screen->state().currencyRates.size(), 9u);

    // Switching to EUR redraws at once: the label shows the gold price divided by 1.0856, with two
    // decimals.
    screen->controller().applySettings({{"currency", "EUR"}});
    EXPECT_EQ(textOf(screen, "spot-gold"),
              QStringLiteral("Gold: €") +
                  QString::fromStdString(fixedDecimals(prices.price(BaseMetal::Gold) / 1.0856, 2)));
}

// The setup builds a state that no failing case could produce. The lower-codes answer leaves the
// rates EUR 1.25 and JPY 0.0065, and the two-metals answer sets gold to 2000 with "—" as its time.
// Each failing case must leave all three values as they are.
TEST_F(PricesScreenTest, AFailedRefreshReportsItAndLeavesPricesRatesAndTimeUntouched)
{
    // A state unlike any part of the answers below, so that applying any part shows.
    screen->controller().setOrlixApi(api(QStringLiteral("lower-codes")));
    refresh();
    screen->controller().setOrlixApi(api(QStringLiteral("two-metals")));
    refresh();
    const FactorMap prices = screen->state().spotPrices;
    const RateMap rates = screen->state().currencyRates;
    const auto lastUpdated = screen->state().lastUpdated;
    ASSERT_EQ(prices.at("Gold"), 2000.0);
    ASSERT_EQ(rates, (RateMap {{"EUR", 1.25}, {"JPY", 0.0065}}));
    ASSERT_EQ(lastUpdated, "—");

    // A port that listened and was then closed gives a refused connection on 127.0.0.1.
    QTcpServer closedPort;
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("https://127.0.0.1:%1").arg(closedPort.serverPort());
    closedPort.close();
    OrlixApiConfig untrusted; // the system's trust, which lacks the test authority
    untrusted.baseUrl = server->baseUrl();
    OrlixApiConfig refusing;
    refusing.baseUrl = refused;
    refusing.caCertificates = SampleServerProcess::testAuthority();
    // No network at all: the machine cannot even look the server up.
    const FakeNetwork noNetwork([](const QNetworkRequest& request, QObject* parent) {
        return new ErrorReply(request, QNetworkReply::HostNotFoundError, QStringLiteral("Host not found"), parent);
    });
    // Pointed at an invalid host and routed through the fake network, which answers every request
    // with a lookup failure.
    OrlixApiConfig unreachable;
    unreachable.baseUrl = QStringLiteral("https://prices.invalid");
    unreachable.networkAccess = noNetwork.maker();

    // The three tag sequences show where a failure happened: with no answer at all, after the raw
    // answer, or after parsing succeeded on content of the wrong kind.
    const std::vector<std::string> network = {"REQUEST", "ERROR"};
    const std::vector<std::string> undecodable = {"REQUEST", "RAW_RESPONSE", "ERROR"};
    const std::vector<std::string> wrongType = {"REQUEST", "RAW_RESPONSE", "PARSED_OK", "ERROR"};
    // The time-out, refused and no-network cases get the offline message. All other cases start
    // with the "Failed to fetch prices:" line followed by the failure's own text.
    const std::string failed = "Failed to fetch prices:\n";
    const std::string offline = "No connection - prices will load when you are online.";
    struct Case {
        const char* name;
        std::shared_ptr<const OrlixApi> api;
        std::vector<std::string> tags;
        std::string message; // the whole message, or its start when it ends in "…"
    };
    // The time-out case lowers the API's time limit to 400 ms.
    const Case cases[] = {
        {"time-out", api(QStringLiteral("slow-3000"), 400), network, offline},
        {"refused", std::make_shared<const OrlixApi>(refusing), network, offline},
        {"no network", std::make_shared<const OrlixApi>(unreachable), network, offline},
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
    // Each case starts from an empty log, refreshes, checks the alert and the log, then closes the
    // alert so the next case's alert can open.
    for (const Case& c : cases) {
        clearLogs();
        screen->controller().setOrlixApi(c.api);
        refresh();
        EXPECT_EQ(tags(), c.tags) << c.name;
        DialogLayer* alert = screen->openDialog();
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->title(), QStringLiteral("Network Error")) << c.name;
        const std::string message = alert->message().toStdString();
        // The "…" is three bytes in UTF-8. A message ending in it is compared only as a prefix,
        // and the real message must run past that prefix.
        if (c.message.size() >= 3 && c.message.compare(c.message.size() - 3, 3, "…") == 0) {
            const std::string start = c.message.substr(0, c.message.size() - 3);
            EXPECT_EQ(message.rfind(start, 0), 0u) << c.name << ": " << message;
            EXPECT_GT(message.size(), start.size()) << c.name << ": the failure's text follows";
        } else {
            EXPECT_EQ(message, c.message) << c.name;
        }
        EXPECT_FALSE(logs().back().message.empty()) << c.name;
        // For fetch failures, the last log entry holds the same text without the leading line.
        // Offline messages are not compared with the log.
        if (message.rfind(failed, 0) == 0) {
            EXPECT_EQ(logs().back().message, message.substr(failed.size())) << c.name << ": the failure's text";
        }
        // Whatever failed, the prices, the rates and the last-updated text stay exactly as the
        // setup left them.
        EXPECT_EQ(screen->state().spotPrices, prices) << c.name;
        EXPECT_EQ(screen->state().currencyRates, rates) << c.name;
        EXPECT_EQ(screen->state().lastUpdated, lastUpdated) << c.name;
        closeAlert();
    }
}

// Both the title and the message come from the German table, while the button still reads "OK".
TEST_F(PricesScreenTest, AlertsAreInTheScreensLanguage)
{
    screen->controller().applySettings({{"language", "de"}});
    screen->controller().setOrlixApi(api(QStringLiteral("array")));
    refresh();
    ASSERT_NE(screen->openDialog(), nullptr);
    EXPECT_EQ(screen->openDialog()->title().toStdString(), tr("de", "alertNetworkError"));
    EXPECT_EQ(screen->openDialog()->message().toStdString(),
              tr("de", "alertFetchFailed") + "The answer is not a JSON object");
    EXPECT_EQ(screen->openDialog()->button(0)->text(), QStringLiteral("OK"));
}

// None of these answers raises an alert. Each is applied as far as it goes, and the table records
// the resulting gold, platinum, rates and time.
TEST_F(PricesScreenTest, AnswersAreAppliedWhateverTheirStatus)
{
    refresh();
    const RateMap firstRates = screen->state().currencyRates;
    const fixtures::DayPrices today = fixtures::pricesOn(QDate::currentDate());
    const double gold = today.price(BaseMetal::Gold);
    const double platinum = today.price(BaseMetal::Platinum);
    struct Case {
        const char* scenario;
        double gold;
        double platinum;
        std::optional<RateMap> rates; // absent: the rates before
        std::string lastUpdated;
    };
    const std::string stamp =
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 21:30:00.000";
    // A timestamp of zero shows as the epoch in local time (05:30). The ISO and "yesterday"
    // timestamps are shown as given. Two cases show "—" instead of a time.
    const Case cases[] = {
        {"two-metals", 2000.0, 0.0, std::nullopt, "—"},
        {"status-500-json", gold, platinum, std::nullopt, stamp},
        {"ts-zero", gold, platinum, std::nullopt, "1970-01-01 05:30:00.000"},
        {"ts-iso", gold, platinum, std::nullopt, "2024-03-07 16:05:00.000Z"},
        {"ts-yesterday", gold, platinum, std::nullopt, "yesterday"},
        {"lower-codes", gold, platinum, RateMap {{"EUR", 1.25}, {"JPY", 0.0065}}, stamp},
        {"both-cases", 0.0, 0.0, RateMap {{"EUR", 1.25}, {"JPY", 0.0065}}, "—"},
        {"html", gold, platinum, std::nullopt, stamp},
    };
    for (const Case& c : cases) {
        clearLogs();
        screen->controller().setOrlixApi(api(QString::fromLatin1(c.scenario)));
        refresh();
        EXPECT_EQ(tags(), (std::vector<std::string> {"REQUEST", "RAW_RESPONSE", "PARSED_OK"})) << c.scenario;
        EXPECT_EQ(screen->openDialog(), nullptr) << c.scenario;
        // All six gold choices share the gold price.
        for (const char* choice :
             {"Gold", "Gold - Bullion %", "Gold - Bullion +-", "Gold - US Coin", "Gold - Numismatic", "Gold - Watch"})
            EXPECT_EQ(screen->state().spotPrices.at(choice), c.gold) << c.scenario << " " << choice;
        EXPECT_EQ(screen->state().spotPrices.at("Platinum"), c.platinum) << c.scenario;
        EXPECT_EQ(screen->state().currencyRates, c.rates.value_or(firstRates)) << c.scenario;
        EXPECT_EQ(screen->state().lastUpdated, c.lastUpdated) << c.scenario;
        EXPECT_EQ(textOf(screen, "spot-last-updated").toStdString(), "Last updated: " + c.lastUpdated) << c.scenario;
        // Applying an empty price map with the first rates restores the rates, so the next case's
        // absent rates again mean firstRates.
        if (c.rates) // the next case starts from the full rates again
            screen->controller().applyPrices({}, firstRates);
    }
    // After the loop, a silver choice still holds today's silver price, and the platinum label
    // shows the last case's value.
    EXPECT_EQ(screen->state().spotPrices.at("Silver - Weighted"), today.price(BaseMetal::Silver));
    EXPECT_EQ(textOf(screen, "spot-platinum"), QStringLiteral("Platinum: ") + money(platinum));
}

// The second entry gives the answer's length and its first 200 characters as a quoted, escaped
// string. The 222-character answer is cut there, while the 38-character answer below appears
// whole.
TEST_F(PricesScreenTest, TheRawAnswerIsLoggedWithItsFirst200Characters)
{
    screen->controller().setOrlixApi(api(QStringLiteral("long-text")));
    refresh();
    EXPECT_EQ(logs()[1].message,
              "length=222 first200=\"{\\\"status\\\":\\\"ok\\\",\\\"note\\\":\\\"Line one\\\\r\\\\nTab\\\\there "
              "\\\\\\\"quoted\\\\\\\" and a backslash \\\\\\\\\\\",\\\"metals\\\":{\\\"gold\\\":2000.5,\\\"silver\\\":"
              "25.25},\\r\\n\\\"padding\\\":\\\"" +
                  std::string(63, 'p') + "Zürich €\"");
    // The answer's extra fields do not stop its gold price from being applied.
    EXPECT_EQ(screen->state().spotPrices.at("Gold"), 2000.5);

    clearLogs();
    screen->controller().setOrlixApi(api(QStringLiteral("two-metals")));
    refresh();
    EXPECT_EQ(logs()[1].message, "length=38 first200=\"{\\\"metals\\\":{\\\"gold\\\":2000,\\\"silver\\\":25.5}}\"");
}

// Both clicks go out before either answer arrives. "Later" here means later to arrive: the fast
// answer applies first, and the slow one replaces it.
TEST_F(PricesScreenTest, OfTwoOverlappingRefreshesTheLaterAnswerWins)
{
    const fixtures::DayPrices today = fixtures::pricesOn(QDate::currentDate());
    screen->controller().setOrlixApi(api(QStringLiteral("slow-1500"))); // today's prices, late
    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
    screen->controller().setOrlixApi(api(QStringLiteral("two-metals"))); // 2000 and 25.5, at once
    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);

    // The two-metals answer lands first, with gold at 2000 and no time. Today's prices, with a
    // time, follow.
    ASSERT_EVENTUALLY(screen->state().spotPrices.at("Gold") == 2000.0);
    EXPECT_EQ(screen->state().lastUpdated, "—");
    ASSERT_EVENTUALLY(screen->state().spotPrices.at("Gold") == today.price(BaseMetal::Gold));
    EXPECT_EQ(screen->state().spotPrices.at("Platinum"), today.price(BaseMetal::Platinum));
    EXPECT_NE(screen->state().lastUpdated, "—");
    // Both REQUEST entries come before either answer is logged.
    EXPECT_EQ(
        tags(),
        (std::vector<std::string> {"REQUEST", "REQUEST", "RAW_RESPONSE", "PARSED_OK", "RAW_RESPONSE", "PARSED_OK"}));
}

// The server's log line counts this request; a count of 1 means it arrived and is being held while
// the screen is deleted.
TEST_F(PricesScreenTest, NothingIsLoggedOrAppliedOnceTheScreenHasGone)
{
    screen->controller().setOrlixApi(api(QStringLiteral("slow-400")));
    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
    const QString line = QStringLiteral("/slow-400/cgi-bin/orlix_feed.py fields=currency,unit -> ");
    ASSERT_EVENTUALLY(server->count(line) == 1); // the server holds the request
    delete screen;
    screen = nullptr;
    // The server answers a client that has gone; a later request of ours has its answer.
    ASSERT_EVENTUALLY(server->count(line) == 2);
    // A direct postFeed on its own context shows that answers still come back after the screen is
    // gone. The log still holds only the screen's one REQUEST: nothing was logged for the answer
    // that came after the deletion.
    std::optional<Outcome<FeedReply>> later;
    QObject context;
    api()->postFeed(&context, [&](const Outcome<FeedReply>& outcome) { later = outcome; });
    ASSERT_EVENTUALLY(later.has_value());
    EXPECT_EQ(tags(), std::vector<std::string> {"REQUEST"});
}

// The server is started requiring credentials. A non-zero gold price shows that they were
// accepted, and no log entry may contain either value.
TEST(PricesCredentials, AreSentButNeverLogged)
{
    SampleServerProcess server({QStringLiteral("--credentials"), QStringLiteral("user=shop7&key=s3cret")});
    ASSERT_TRUE(server.started());
    ScreenServices services;
    platform::Platform platform;
    CalculatorScreen screen(platform, services.forScreen());
    OrlixApiConfig config;
    config.baseUrl = server.baseUrl();
    config.caCertificates = SampleServerProcess::testAuthority();
    config.credentials = {{"user", "shop7"}, {"key", "s3cret"}};
    screen.controller().setOrlixApi(std::make_shared<const OrlixApi>(config));
    // The refresh is called directly, with no button click; this screen is never shown.
    screen.controller().refreshPrices();
    // Three entries, as in any successful fetch.
    ASSERT_EVENTUALLY(services.apiLog.entries().size() == 3);
    EXPECT_GT(screen.state().spotPrices.at("Gold"), 0) << "the server took the credentials";
    for (const LogEntry& entry : services.apiLog.entries()) {
        EXPECT_EQ(entry.message.find("s3cret"), std::string::npos) << entry.tag;
        EXPECT_EQ(entry.message.find("shop7"), std::string::npos) << entry.tag;
    }
}

// Prices fetched long enough ago are marked on the prices, the melt result, the auction value
// and the total, each in the stale colour with a word; the words follow the clock, and the
// first document after that asks whether to refresh. A changed weight greys the result.
TEST_F(PricesScreenTest, OldPricesAreMarkedAndTheDocumentAsksToRefreshFirst)
{
    // Reads the "tone" property the screen sets on a label; an empty string means the label is
    // unmarked.
    const auto toneOf = [this](const char* name) { return find<QLabel>(screen, name)->property("tone").toString(); };
    // The age is measured on the services' clock, which the test sets here and then advances by
    // hand.
    services.clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 42, 30)));
    refresh();
    EXPECT_EQ(textOf(screen, "spot-price-age"), QStringLiteral("· just now"));
    EXPECT_TRUE(find<QLabel>(screen, "spot-price-age")->isVisibleTo(screen));
    EXPECT_EQ(toneOf("spot-gold"), QString());

    // A melt result and one combination item exist before the prices age, so both can take the
    // stale mark.
    QTest::keyClicks(find<QLineEdit>(screen, "mv-weight"), QStringLiteral("2"));
    QTest::mouseClick(find<QPushButton>(screen, "mv-calculate"), Qt::LeftButton);
    ASSERT_TRUE(screen->state().mvMeltText);
    QTest::keyClicks(find<QLineEdit>(screen, "cc-weight"), QStringLiteral("1"));
    QTest::mouseClick(find<QPushButton>(screen, "cc-add"), Qt::LeftButton);
    ASSERT_EQ(screen->state().comboItems.size(), 1u);
    const QString melt = textOf(screen, "mv-melt");
    EXPECT_FALSE(find<QLabel>(screen, "mv-result-note")->isVisibleTo(screen));
    EXPECT_FALSE(find<QLabel>(screen, "cc-total-note")->isVisibleTo(screen));

    // 14 minutes later the words moved on, nothing is marked yet; at 15 everything is.
    services.clock.advance(std::chrono::minutes(14));
    screen->controller().tickPriceAge(); // what the age timer does
    EXPECT_EQ(textOf(screen, "spot-price-age"), QStringLiteral("· 14 min ago"));
    EXPECT_EQ(toneOf("mv-melt"), QString());
    services.clock.advance(std::chrono::minutes(1));
    screen->controller().tickPriceAge();
    // At the threshold, all eight labels take the stale tone: the prices, the age, both melt
    // values, the melt note, the total and its note.
    for (const char* name : {"spot-gold", "spot-palladium", "spot-price-age", "mv-melt", "mv-auction", "mv-result-note",
                             "cc-total", "cc-total-note"})
        EXPECT_EQ(toneOf(name), QStringLiteral("stale")) << name;
    EXPECT_EQ(textOf(screen, "spot-price-age"), QStringLiteral("· prices 15 min old"));
    EXPECT_EQ(textOf(screen, "mv-result-note"), QStringLiteral("prices 15 min old"));
    EXPECT_EQ(textOf(screen, "cc-total-note"), QStringLiteral("prices 15 min old"));
    EXPECT_EQ(textOf(screen, "mv-melt"), melt) << "marked, not recomputed";

    // A changed weight: the result is greyed and says why, until Calculate.
    QTest::keyClicks(find<QLineEdit>(screen, "mv-weight"), QStringLiteral("5"));
    EXPECT_EQ(toneOf("mv-melt"), QStringLiteral("outdated"));
    EXPECT_EQ(toneOf("mv-auction"), QStringLiteral("outdated"));
    EXPECT_EQ(textOf(screen, "mv-result-note"), QStringLiteral("outdated – press Calculate · prices 15 min old"));
    EXPECT_EQ(toneOf("cc-total"), QStringLiteral("stale")) << "the combination keeps its own mark";

    // The document asks first; Continue opens it at once, once per opening.
    QTest::mouseClick(find<QPushButton>(screen, "cc-invoice"), Qt::LeftButton);
    ASSERT_NE(screen->openDialog(), nullptr);
    EXPECT_EQ(screen->openDialog()->objectName(), QStringLiteral("refresh-first-dialog"));
    EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("Refresh prices first?"));
    EXPECT_EQ(screen->openDialog()->message(),
              QStringLiteral("The spot prices are 15 min old. Refresh them before creating the document?"));
    EXPECT_FALSE(screen->isViewOpen(CalculatorView::Invoice));
    ASSERT_EQ(screen->openDialog()->button(0)->objectName(), QStringLiteral("refresh-first-continue"));
    QTest::mouseClick(screen->openDialog()->button(0), Qt::LeftButton);
    ASSERT_EVENTUALLY(screen->isViewOpen(CalculatorView::Invoice));
    EXPECT_EQ(screen->openDialog(), nullptr);
    // The view is closed so that the next click has to open it again.
    screen->controller().setViewOpen(CalculatorView::Invoice, false);

    // Refresh fetches first: new prices, nothing old any more; the result stays outdated.
    clearLogs();
    QTest::mouseClick(find<QPushButton>(screen, "cc-invoice"), Qt::LeftButton);
    ASSERT_NE(screen->openDialog(), nullptr);
    ASSERT_EQ(screen->openDialog()->button(1)->objectName(), QStringLiteral("refresh-first-refresh"));
    QTest::mouseClick(screen->openDialog()->button(1), Qt::LeftButton);
    ASSERT_EVENTUALLY(screen->isViewOpen(CalculatorView::Invoice));
    // Refresh opens the view and completes the fetch. Prices at age zero drop every stale tone,
    // yet mv-melt stays outdated until Calculate is pressed.
    ASSERT_EVENTUALLY_WITHIN(!tags().empty() && tags().back() == "PARSED_OK", 10000);
    EXPECT_EQ(textOf(screen, "spot-price-age"), QStringLiteral("· just now"));
    for (const char* name : {"spot-gold", "spot-price-age", "cc-total"})
        EXPECT_EQ(toneOf(name), QString()) << name;
    EXPECT_EQ(toneOf("mv-melt"), QStringLiteral("outdated"));
    EXPECT_FALSE(find<QLabel>(screen, "cc-total-note")->isVisibleTo(screen));
    screen->controller().setViewOpen(CalculatorView::Invoice, false);
    QTest::mouseClick(find<QPushButton>(screen, "mv-calculate"), Qt::LeftButton);
    EXPECT_EQ(toneOf("mv-melt"), QString());
    EXPECT_FALSE(find<QLabel>(screen, "mv-result-note")->isVisibleTo(screen));
}

// The words are drawn in each language, and the stale ones in the theme's stale colour.
TEST_F(PricesScreenTest, TheAgeIsInTheScreensLanguageAndColour)
{
    theme::apply(*qApp); // the colours come from the application's sheet
    services.clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 42, 30)));
    refresh();
    services.clock.advance(std::chrono::minutes(42));
    // Each language's stale phrase appears after the "· " prefix that the age label adds.
    const std::pair<const char*, const char*> cases[] = {{"en", "· prices 42 min old"},
                                                         {"de", "· Preise 42 Min. alt"},
                                                         {"fr", "· prix vieux de 42 min"},
                                                         {"es", "· precios de hace 42 min"}};
    for (const auto& [language, expected] : cases) {
        screen->controller().applySettings({{"language", language}});
        EXPECT_EQ(textOf(screen, "spot-price-age"), QString::fromUtf8(expected)) << language;
    }
    QLabel* age = find<QLabel>(screen, "spot-price-age");
    // The label's palette text colour is compared with the theme's stale colour.
    EXPECT_EQ(age->palette().color(QPalette::WindowText), theme::stale);
    // A threshold of 60 makes 42 minutes fresh again: the words return to the "ago" form and the
    // colour leaves the stale one.
    screen->controller().applySettings({{"staleAfterMinutes", 60.0}, {"language", "en"}});
    EXPECT_EQ(textOf(screen, "spot-price-age"), QStringLiteral("· 42 min ago"));
    EXPECT_NE(age->palette().color(QPalette::WindowText), theme::stale);
}
