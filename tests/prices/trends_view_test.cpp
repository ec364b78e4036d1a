// The trends view on a real calculator screen, against the sample server over HTTPS on
// 127.0.0.1. Runs with TZ=Asia/Kolkata (UTC+05:30).
#include "prices_screen_fixture.h"

#include "price_history.h"
#include "qt_text.h"
#include "support/settable_clock.h"
#include "theme.h"
#include "views/trends_chart.h"
#include "views/trends_view.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Each test gets a real calculator screen. open points the controller at the sample server for a
// scenario, with a time limit for the reply, then presses the trends button. It returns the
// TrendsView inside the Trends layer, or null.
class TrendsViewTest : public PricesScreenTest {
protected:
    TrendsView* open(const QString& scenario = QString(), int limitMs = 15000)
    {
        // The API is set before the click so that the fetch started by opening goes to this
        // scenario.
        screen->controller().setOrlixApi(api(scenario, limitMs));
        QTest::mouseClick(find<QPushButton>(screen, "trends-button"), Qt::LeftButton);
        QWidget* layer = screen->viewLayer(CalculatorScreen::View::Trends);
        EXPECT_NE(layer, nullptr);
        // A helper that returns a value cannot ASSERT, so callers check for null themselves.
        return layer ? layer->findChild<TrendsView*>() : nullptr;
    }

    // Used with ASSERT_EVENTUALLY to wait until the answer, whether success or failure, has been
    // taken.
    static bool loaded(const TrendsView* view) { return !view->trends().state().loading(); }
    // A date this many days before the system's current date, formatted as the view shows it, so
    // expected texts follow the real day the test runs on.
    static QString dateText(int daysAgo)
    {
        return QString::fromStdString(
            fmtDate(QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")).toStdString()));
    }
    static StatBox* box(const TrendsView* view, const char* name) { return find<StatBox>(view, name); }
    void click(const TrendsView* view, const char* name)
    {
        QTest::mouseClick(find<QWidget>(view, name), Qt::LeftButton);
    }
    // The number of trends requests the sample server has logged so far; tests compare it with a
    // count taken before, because the fixture may already have made requests.
    int trendsRequests() const { return server->count(QStringLiteral("orlix_trends.py fields=days,metal -> ")); }
};

} // namespace

TEST_F(TrendsViewTest, OpensLoadingFetchesOnceAndFiltersLocally)
{
    const int requestsBefore = trendsRequests();
    TrendsView* view = open();
    ASSERT_NE(view, nullptr);
    // The loading panel must show at once, before the answer arrives.
    EXPECT_TRUE(find<QWidget>(view, "trends-loading")->isVisible());
    EXPECT_EQ(textOf(view, "trends-loading-text"), QStringLiteral("Loading trends…"));
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_FALSE(find<QWidget>(view, "trends-loading")->isVisible());
    EXPECT_TRUE(find<QWidget>(view, "trends-content")->isVisible());
    EXPECT_EQ(textOf(view, "trends-title"), QStringLiteral("Price Trends"));
    EXPECT_LE(view->height(), 700);

    const QDate today = QDate::currentDate();
    // The expected numbers are computed from the same 360-day history, ending today, that the
    // sample server serves.
    const auto history = fixtures::history(today, 360);
    struct Case {
        const char* tab; // clicked first, then the range
        int days;
        BaseMetal metal;
    };
    // The cases run in order on one view, so each keeps the metal or range left by the previous
    // case unless it clicks a new one.
    const Case cases[] = {{nullptr, 30, BaseMetal::Gold},
                          {"trends-tab-silver", 30, BaseMetal::Silver},
                          {"trends-tab-platinum", 7, BaseMetal::Platinum},
                          {"trends-tab-palladium", 360, BaseMetal::Palladium},
                          {"trends-tab-gold", 90, BaseMetal::Gold}};
    for (const Case& c : cases) {
        if (c.tab)
            click(view, c.tab);
        click(view, QStringLiteral("trends-range-%1").arg(c.days).toLatin1().constData());
        // Both ends of a range count, so 7 days hold 8 records. The history holds only 360 days,
        // so the 360-day range holds 360 records, not 361.
        const std::size_t n = c.days == 360 ? 360 : static_cast<std::size_t>(c.days) + 1;
        const std::vector<fixtures::DayPrices> range(history.end() - static_cast<std::ptrdiff_t>(n), history.end());
        double high = 0;
        // Low starts far above any price in the history, so the first record always replaces it.
        double low = 1e9;
        for (const auto& day : range) {
            high = std::max(high, day.price(c.metal));
            low = std::min(low, day.price(c.metal));
        }
        const double current = range.back().price(c.metal);
        // n is at least 8 here, so the second-newest record always exists.
        const double previous = range[n - 2].price(c.metal);
        const std::string label = std::to_string(c.days);
        EXPECT_EQ(box(view, "trends-current")->value(), money(current)) << label;
        EXPECT_EQ(box(view, "trends-high")->label().toStdString(), label + " d High ›");
        EXPECT_EQ(box(view, "trends-high")->value(), money(high)) << label;
        EXPECT_EQ(box(view, "trends-low")->label().toStdString(), label + " d Low ›");
        EXPECT_EQ(box(view, "trends-low")->value(), money(low)) << label;
        const double change = current - previous;
        // A "+" is written only for a change of zero or more, before both the amount and the
        // percentage. For example, 2010 against 2000 reads "+$10.00\n(+0.50%)".
        EXPECT_EQ(box(view, "trends-change")->value(),
                  (change >= 0 ? QStringLiteral("+") : QString()) + money(change) + QStringLiteral("\n(") +
                      (change >= 0 ? QStringLiteral("+") : QString()) +
                      QString::fromStdString(fixedDecimals(change / previous * 100, 2)) + QStringLiteral("%)"))
            << label;
        // The count and the date line cover every record in range, from the oldest to today.
        EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("%1 data points").arg(n));
        EXPECT_EQ(textOf(view, "trends-date-range"),
                  dateText(static_cast<int>(n) - 1) + QStringLiteral(" — ") + dateText(0));
        // The labels take the decimals they need to differ (chartLabels has its own table).
        EXPECT_EQ(textOf(view, "trends-chart-high"), chartLabels(high, low)[0]);
        EXPECT_EQ(textOf(view, "trends-chart-low"), chartLabels(high, low)[2]);
        // Dots are drawn only up to 60 points, so the 7- and 30-day cases have them and the 90-
        // and 360-day cases do not.
        EXPECT_EQ(find<ChartPainter>(view, "trends-plot")->line().dots, n <= 60) << label;
        EXPECT_EQ(find<ChartPainter>(view, "trends-plot")->line().points.size(), n) << label;
        // Recent prices: the last ten, newest first, each changed against the one below.
        EXPECT_EQ(textOf(view, "trends-row-0-date"), dateText(0));
        EXPECT_EQ(textOf(view, "trends-row-0-price"), money(current));
        EXPECT_EQ(textOf(view, "trends-row-0-change"),
                  (change >= 0 ? QStringLiteral("+") : QString()) +
                      QString::fromStdString(fixedDecimals(change / previous * 100, 2)) + QStringLiteral("%"));
        // For the 7-day case n is 8, yet row 9 still shows the date nine days ago, so the table
        // takes the last ten records whatever the range.
        EXPECT_EQ(textOf(view, "trends-row-9-date"), dateText(9));
        EXPECT_EQ(textOf(view, "trends-row-9-change"), QStringLiteral("—")) << "the oldest row shown";
    }
    // Five combinations of metal and range were shown, yet only the opening fetch reached the
    // server.
    EXPECT_EQ(trendsRequests(), requestsBefore + 1) << "metal and range filter locally";

    // Closing clears the flag and removes the view; opening again starts afresh.
    click(view, "trends-close");
    // The flag clears at once, but the layer goes later, so its removal is awaited.
    EXPECT_FALSE(screen->state().showTrends);
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    view = open();
    // Reopening starts from the defaults again, not from the silver and 90-day choices made
    // before.
    EXPECT_EQ(view->trends().state().metal(), BaseMetal::Gold);
    EXPECT_EQ(view->trends().state().days(), 30);
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_EQ(trendsRequests(), requestsBefore + 2);

    // Hidden in place: the records go and the range returns to 30 days; shown: a new fetch.
    click(view, "trends-tab-silver");
    click(view, "trends-range-7");
    // Hiding forgets the records and the range but keeps the metal, as TrendsState::forget does.
    // Showing the view again fetches anew, so the server count rises by one more.
    view->setViewVisible(false);
    EXPECT_TRUE(view->trends().state().records().empty());
    EXPECT_EQ(view->trends().state().days(), 30);
    EXPECT_EQ(view->trends().state().metal(), BaseMetal::Silver);
    view->setViewVisible(true);
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_EQ(view->trends().state().records().size(), 360u);
    EXPECT_EQ(trendsRequests(), requestsBefore + 3);
}

TEST_F(TrendsViewTest, FailuresShowTheirMessageWithRetry)
{
    struct Case {
        const char* scenario;
        int limitMs;
        const char* message;
    };
    // With a 400 ms limit, the 3000 ms scenario times out, and the timeout is reported in the
    // offline wording with the limit in seconds. A top-level array and a number too large for a
    // double each fail with their own message.
    const Case cases[] = {
        {"error-page", 15000, "HTTP 502"},
        {"status-500-json", 15000, "HTTP 500"},
        {"slow-3000", 400,
         "Could not reach the price server (No answer within 0.4 seconds). Check the connection, then press Retry."},
        {"close", 15000, "Connection closed"},
        {"array", 15000, "The answer is not a JSON object"},
        {"records-text", 15000, "\"records\" is not an array of objects"},
        {"records-numbers", 15000, "\"records\" is not an array of objects"},
        {"status-error", 15000, "Quota exceeded"},
        {"status-error-bare", 15000, "Server error"},
        {"records-overflow", 15000, "The answer holds a number beyond the range of a double"},
    };
    for (const Case& c : cases) {
        TrendsView* view = open(QString::fromLatin1(c.scenario), c.limitMs);
        ASSERT_NE(view, nullptr);
        ASSERT_EVENTUALLY(loaded(view));
        EXPECT_TRUE(find<QWidget>(view, "trends-error")->isVisible()) << c.scenario;
        EXPECT_EQ(textOf(view, "trends-message").toStdString(), c.message) << c.scenario;
        EXPECT_TRUE(find<QPushButton>(view, "trends-retry")->isVisible());
        EXPECT_FALSE(find<QWidget>(view, "trends-content")->isVisible());
        // Each case closes its view and waits for the layer to go before the next one is opened.
        click(view, "trends-close");
        ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    }

    // Both scenarios must reach the empty panel, not the error panel.
    for (const char* scenario : {"no-records", "old"}) {
        TrendsView* view = open(QString::fromLatin1(scenario));
        ASSERT_EVENTUALLY(loaded(view));
        EXPECT_TRUE(find<QWidget>(view, "trends-empty")->isVisible()) << scenario;
        EXPECT_EQ(textOf(view, "trends-empty"), QStringLiteral("No data available for this range."));
        EXPECT_FALSE(find<QWidget>(view, "trends-error")->isVisible()) << scenario;
        click(view, "trends-close");
        ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    }

    // Retry fetches again: the flaky server fails every other request.
    TrendsView* view = open(QStringLiteral("flaky"));
    ASSERT_EVENTUALLY(loaded(view));
    // It is not known which half of the server's fail-and-succeed pair the first request meets, so
    // the retry runs only when that request failed.
    if (view->trends().state().message()) { // the first of the pair
        EXPECT_EQ(*view->trends().state().message(), "HTTP 503");
        click(view, "trends-retry");
        // Retry starts a fetch at once, so loading is already set before the answer arrives.
        EXPECT_TRUE(view->trends().state().loading());
        ASSERT_EVENTUALLY(loaded(view));
    }
    EXPECT_FALSE(view->trends().state().message());
    EXPECT_TRUE(find<QWidget>(view, "trends-content")->isVisible());
}

TEST_F(TrendsViewTest, ClosingWhileLoadingDropsTheAnswer)
{
    TrendsView* view = open(QStringLiteral("slow-300"));
    ASSERT_TRUE(view && view->trends().state().loading());
    const QString line = QStringLiteral("/slow-300/cgi-bin/orlix_trends.py fields=days,metal -> ");
    // Waits until the server has logged the request, so the close below happens while the answer
    // is still being prepared.
    ASSERT_EVENTUALLY(server->count(line) == 1);
    click(view, "trends-close");
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    // The count reaching 2 shows the server went on with the request after the view closed. The
    // flag stays clear and nothing is logged, so that late answer is dropped.
    ASSERT_EVENTUALLY(server->count(line) == 2);
    EXPECT_FALSE(screen->state().showTrends);
    EXPECT_TRUE(logs().empty()) << "nothing of the trends request is logged";
}

// The view's today is the screen's clock: three days on, a 7-day range holds five of the
// server's days.
TEST_F(TrendsViewTest, TheRangeEndsOnTheClocksToday)
{
    TrendsView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_EVENTUALLY(loaded(view));
    click(view, "trends-range-7");
    // On the server's last day, a 7-day range holds 8 records.
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("8 data points"));
    services.clock.advance(std::chrono::hours(3 * 24));
    // Switching away and back makes the view compute the range again against the advanced clock.
    click(view, "trends-range-30");
    click(view, "trends-range-7");
    // The range now runs from four days after the last record's day back from the clock, and the
    // server's data ends on the real today. Of the 8 days in range only 5 have records, and the
    // date line shows the records' own dates.
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("5 data points"));
    EXPECT_EQ(textOf(view, "trends-date-range"), dateText(4) + QStringLiteral(" — ") + dateText(0));
}

TEST_F(TrendsViewTest, EdgesOfTheData)
{
    // One record in range: current, high and low alike; no change; no line.
    TrendsView* view = open(QStringLiteral("one"));
    ASSERT_EVENTUALLY(loaded(view));
    for (const char* name : {"trends-current", "trends-high", "trends-low"})
        EXPECT_EQ(box(view, name)->value(), QStringLiteral("$2345.50")) << name;
    // With a single record there is no previous price, so the change box is hidden.
    EXPECT_FALSE(box(view, "trends-change")->isVisible());
    EXPECT_TRUE(find<ChartPainter>(view, "trends-plot")->line().points.empty());
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("1 data points"));
    EXPECT_EQ(textOf(view, "trends-row-0-change"), QStringLiteral("—"));
    // Rows past the records held are hidden, not left blank.
    EXPECT_FALSE(find<QLabel>(view, "trends-row-1-date")->isVisible());
    click(view, "trends-close");
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));

    // 60 records in range are drawn with dots, 61 without; the line is painted in the metal's colour.
    for (const auto& [scenario, dots] : {std::pair {"sixty", true}, std::pair {"sixty-one", false}}) {
        view = open(QString::fromLatin1(scenario));
        ASSERT_EVENTUALLY(loaded(view));
        // 90 days holds all 60 or 61 records, so the dots depend only on their number.
        click(view, "trends-range-90");
        ChartPainter* plot = find<ChartPainter>(view, "trends-plot");
        EXPECT_EQ(plot->line().dots, dots) << scenario;
        EXPECT_EQ(plot->line().points.size(), dots ? 60u : 61u);
        // The first and the last dot (radius 2) are drawn whole, the line spans the rest.
        EXPECT_EQ(plot->line().points.front().x(), 3);
        EXPECT_EQ(plot->line().points.back().x(), plot->width() - 3);
        const QImage image = plot->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Counts pixels near the expected line colour, allowing more tolerance in blue
                // (60) than in red and green (40).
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
    // A change of zero counts as not negative, so both parts take a "+".
    EXPECT_EQ(box(view, "trends-change")->value(), QStringLiteral("+$0.00\n(+0.00%)"));
    click(view, "trends-close");
    ASSERT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));

    // Gaps: a day without gold counts for the chart, the date line and the table only.
    view = open(QStringLiteral("gaps"));
    ASSERT_EVENTUALLY(loaded(view));
    // Twelve records lie in range, but one has no gold, so the chart has 11 points.
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("12 data points"));
    EXPECT_EQ(find<ChartPainter>(view, "trends-plot")->line().points.size(), 11u);
    EXPECT_EQ(box(view, "trends-current")->value(), QStringLiteral("$2110.00"));
    // The newest price, 2110, is compared with the last earlier day that has gold, at 2090: 20 /
    // 2090 × 100 is about 0.956, shown as 0.96%.
    EXPECT_EQ(box(view, "trends-change")->value(), QStringLiteral("+$20.00\n(+0.96%)")) << "against day 9";
    EXPECT_EQ(textOf(view, "trends-row-1-price"), QStringLiteral("—"));
    EXPECT_EQ(textOf(view, "trends-row-1-change"), QStringLiteral("—"));
    // The newest row has no change because the row below it has no price.
    EXPECT_EQ(textOf(view, "trends-row-0-change"), QStringLiteral("—"));
    EXPECT_EQ(textOf(view, "trends-row-2-change"), QStringLiteral("+0.48%"));
    // No price of palladium at all.
    click(view, "trends-tab-palladium");
    // With no palladium price at all, every value shows a dash, the high cannot be tapped and
    // there is no line. The count still shows all 12 records in range.
    EXPECT_EQ(box(view, "trends-current")->value(), QStringLiteral("—"));
    EXPECT_EQ(box(view, "trends-high")->value(), QStringLiteral("—"));
    EXPECT_FALSE(box(view, "trends-high")->tappable());
    EXPECT_FALSE(box(view, "trends-change")->isVisible());
    EXPECT_TRUE(find<ChartPainter>(view, "trends-plot")->line().points.empty());
    EXPECT_EQ(textOf(view, "trends-points"), QStringLiteral("12 data points"));
}

TEST_F(TrendsViewTest, HighAndLowOpenTheirDetailCard)
{
    TrendsView* view = open(QStringLiteral("ties"));
    ASSERT_EVENTUALLY(loaded(view));
    EXPECT_FALSE(find<QWidget>(view, "trends-detail-band")->isVisible());
    // The high must be tappable before the card can be opened.
    ASSERT_TRUE(box(view, "trends-high")->tappable());

    click(view, "trends-high");
    ASSERT_TRUE(find<QWidget>(view, "trends-detail-band")->isVisible());
    EXPECT_EQ(textOf(view, "trends-detail-label"), QStringLiteral("30 d High"));
    EXPECT_EQ(textOf(view, "trends-detail-price"), QStringLiteral("$2050.00"));
    // In this scenario the high occurs twice, and the card takes the more recent of the two days.
    EXPECT_EQ(textOf(view, "trends-detail-date"), QStringLiteral("Recorded: ") + dateText(5)) << "the later high";
    // Taps on the card keep it; the metal and range may change under it.
    click(view, "trends-detail");
    click(view, "trends-tab-silver");
    click(view, "trends-range-7");
    EXPECT_TRUE(find<QWidget>(view, "trends-detail-band")->isVisible());
    // The card keeps the price it opened with, even though silver over 7 days is now shown under
    // it.
    EXPECT_EQ(textOf(view, "trends-detail-price"), QStringLiteral("$2050.00"));
    click(view, "trends-detail-ok");
    EXPECT_FALSE(view->trends().state().detail());

    click(view, "trends-tab-gold");
    click(view, "trends-range-30");
    click(view, "trends-low");
    EXPECT_EQ(textOf(view, "trends-detail-label"), QStringLiteral("30 d Low"));
    EXPECT_EQ(textOf(view, "trends-detail-price"), QStringLiteral("$1990.00"));
    // For a tied low the card takes the earlier day, unlike the high.
    EXPECT_EQ(textOf(view, "trends-detail-date"), QStringLiteral("Recorded: ") + dateText(7)) << "the earlier low";
    // A tap on the dimmed band closes it too.
    QWidget* band = find<QWidget>(view, "trends-detail-band");
    // A click near the band's corner, outside the card, closes it.
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(view->trends().state().detail());
    EXPECT_FALSE(band->isVisible());
}

// The metals' colours come from the theme, under each metal's colour name: a chosen tab
// shows its metal's colour, the others do not.
TEST(TrendsViewLook, EachMetalsTabTakesItsColourOnceChosen)
{
    // The look the application runs with, for this test only.
    const QString sheet = qApp->styleSheet();
    // The application's look is saved here and restored at the end, so other tests in the same
    // process keep theirs.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    const QString style = QApplication::style()->name();
    theme::apply(*qApp);

    const orlix::testing::SettableClock clock;
    OrlixApiConfig config;
    config.baseUrl = QStringLiteral("https://127.0.0.1:1");
    // The address points at port 1 on the loopback host; no request is made, because the view is
    // hidden before any fetch.
    TrendsView view(std::make_shared<const OrlixApi>(config), clock, [] {});
    view.setViewVisible(false); // no fetch: the tabs alone
    view.resize(600, 700);
    view.show();
    const auto tabOf = [&view](BaseMetal metal) {
        return find<QPushButton>(&view, ("trends-tab-" + metalKey(metal)).toLatin1().constData());
    };
    for (const BaseMetal chosen : baseMetals) {
        QTest::mouseClick(tabOf(chosen), Qt::LeftButton);
        for (const BaseMetal metal : baseMetals) {
            QPushButton* tab = tabOf(metal);
            // The sample is taken a few pixels in from the tab's left edge, at mid-height, where
            // the tab's background shows.
            const QColor background = tab->grab().toImage().pixelColor(6, tab->height() / 2);
            // Only the chosen tab's background must match its metal's theme colour.
            EXPECT_EQ(background == theme::metalColour(metal), metal == chosen)
                << metalName(metal).toStdString() << " with " << metalName(chosen).toStdString() << " chosen";
        }
    }

    qApp->setStyleSheet(sheet);
    // The style is restored by its name through QStyleFactory, after the sheet and before the
    // palette and font.
    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}
