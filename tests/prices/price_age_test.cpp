// The prices' age: its words in every language, when prices count as old, when the screen
// next wakes, and what the calculator does with it (the age timer, the automatic refresh,
// the question before a document, results that no longer match their inputs).
#include "controllers/calculator_controller.h"
#include "models/price_age.h"
#include "support/screen_services.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;

namespace {

// One row of the wording table: an age and a language code paired with the two phrases expected
// from priceAgeText and from staleText for that age.
struct AgeWords {
    Age age;
    const char* language;
    const char* ago;   // beside the time of update
    const char* stale; // on old prices
};

} // namespace

// The English rows walk the unit boundaries. Anything under 60 s reads as "just now" and as zero
// minutes, 60 s starts whole minutes, 1 h switches to hours and 48 h switches to days. Counts are
// cut, not rounded, so 42 min 59 s still gives 42. A negative age, as from a clock set back, gives
// the same words as zero. The other languages check one sample per unit.
TEST(PriceAge, WordsInEveryLanguage)
{
    const AgeWords cases[] = {
        {0s, "en", "just now", "prices 0 min old"},
        {59s, "en", "just now", "prices 0 min old"},
        {60s, "en", "1 min ago", "prices 1 min old"},
        {42min + 59s, "en", "42 min ago", "prices 42 min old"},
        {59min + 59s, "en", "59 min ago", "prices 59 min old"},
        {1h, "en", "1 h ago", "prices 1 h old"},
        {47h + 59min, "en", "47 h ago", "prices 47 h old"},
        {48h, "en", "2 days ago", "prices 2 days old"},
        {-5min, "en", "just now", "prices 0 min old"}, // a clock set back
        {42min, "de", "vor 42 Min.", "Preise 42 Min. alt"},
        {3h, "de", "vor 3 Std.", "Preise 3 Std. alt"},
        {30s, "de", "gerade eben", "Preise 0 Min. alt"},
        {72h, "de", "vor 3 Tg.", "Preise 3 Tg. alt"},
        {42min, "fr", "il y a 42 min", "prix vieux de 42 min"},
        {5h, "fr", "il y a 5 h", "prix vieux de 5 h"},
        {30s, "fr", "à l'instant", "prix vieux de 0 min"},
        {42min, "es", "hace 42 min", "precios de hace 42 min"},
        {96h, "es", "hace 4 d", "precios de hace 4 d"},
        {30s, "es", "ahora mismo", "precios de hace 0 min"},
    };
    // Each failure names the language and prints the age's count with " ms", so the failing row
    // can be found in the table.
    for (const AgeWords& c : cases) {
        EXPECT_EQ(priceAgeText(c.language, c.age), c.ago) << c.language << " " << c.age.count() << " ms";
        EXPECT_EQ(staleText(c.language, c.age), c.stale) << c.language << " " << c.age.count() << " ms";
    }
}

// pricesStale compares the age against a threshold in minutes, and the boundary counts as old: 15
// min against 15 is old, while 14 min 59 s is not. A negative age is never old.
TEST(PriceAge, OldOnceTheThresholdIsReached)
{
    struct Case {
        Age age;
        int after;
        bool stale;
    };
    // With a threshold of 1, zero seconds is still fresh and one full minute is old, so even the
    // smallest threshold needs a whole minute.
    const Case cases[] = {
        {14min + 59s, 15, false}, {15min, 15, true}, {2h, 15, true}, {0s, 1, false}, {1min, 1, true}, {-1h, 15, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pricesStale(c.age, c.after), c.stale) << c.age.count() << " ms after " << c.after << " min";
}

// untilNextPriceAgeTick returns the delay to the earliest visible change: the age words reaching
// their next step, the prices crossing the stale threshold, or the automatic refresh falling due.
// An autoRefresh of 0 leaves the refresh out. For example, at 70 min with the threshold at 90, the
// hour word would next change at 120 min, 50 min away, but staleness comes at 90 min, 20 min away,
// so the result is 20 min.
TEST(PriceAge, WakesOnlyWhenSomethingChanges)
{
    struct Case {
        Age age;
        int staleAfter;
        int autoRefresh;
        Age next;
    };
    // Worked rows: at 59.5 s the minute word changes at 60 s, 500 ms away. At 2 min 10 s the next
    // minute is at 3 min, 50 s away. At 49 h 30 min the day count next changes at 72 h, 22 h 30
    // min away. At 61 min with a refresh every 65 min, the refresh is due 4 min later.
    const Case cases[] = {
        {0s, 15, 0, 1min},                 // "just now" turns "1 min ago"
        {59500ms, 15, 0, 500ms},           // aligned to the minute, not a minute later
        {2min + 10s, 15, 0, 50s},          // ... every minute under an hour
        {61min, 15, 0, 59min},             // hours change once an hour
        {70min, 90, 0, 20min},             // ... unless the prices turn old sooner
        {49h + 30min, 15, 0, 22h + 30min}, // days once a day
        {61min, 15, 65, 4min},             // the automatic refresh is due
        {66min, 15, 65, 1min},             // ... and again a minute later while it is overdue
    };
    for (const Case& c : cases) {
        EXPECT_EQ(untilNextPriceAgeTick(c.age, c.staleAfter, c.autoRefresh), c.next)
            << c.age.count() << " ms, old after " << c.staleAfter << ", every " << c.autoRefresh;
        // In every row, including the overdue refresh, the delay is checked to stay at or above 1
        // ms.
        EXPECT_GE(untilNextPriceAgeTick(c.age, c.staleAfter, c.autoRefresh), 1ms);
    }
}

namespace {

// A controller on its own temporary preferences file and a settable clock. Its prices are stamped
// with the clock's current time, so every test starts at age zero.
class PriceAgeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixing the start time means each later age is exactly the amount a test advances the
        // clock.
        services.clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 42, 20)));
        FactorMap prices;
        // Every metal choice gets a price: 2000 for gold-based choices and 30 for all the others.
        for (const std::string& choice : metalChoices())
            prices[choice] = baseMetal(choice) == BaseMetal::Gold ? 2000 : 30;
        // The last argument stamps the prices with a time, which is what gives them an age; a test
        // below shows that prices applied without it have none.
        controller.applyPrices(prices, std::nullopt, std::nullopt, services.clock.now());
    }

    const CalculatorState& state() const { return controller.state(); }

    QTemporaryDir dir;
    ScreenServices services;
    // Members are built in declaration order, so the temporary directory exists before the
    // controller's preferences path is taken, and the spy, declared last, finds the controller
    // already built.
    CalculatorController controller {services.forScreen(Preferences(dir.filePath(QStringLiteral("Orlix.conf"))))};
    // Counts every alert the controller raises during a test, so a test can check that nothing
    // popped up.
    QSignalSpy alertSpy {&controller, &CalculatorController::alert};
};

} // namespace

// At age zero nothing is old and there are no stale words. After 42 minutes the default threshold
// has been passed.
TEST_F(PriceAgeControllerTest, AgeAndStalenessFollowTheClockAndTheSetting)
{
    EXPECT_EQ(controller.priceAgeWords(), QStringLiteral("just now"));
    EXPECT_FALSE(controller.pricesStale());
    EXPECT_EQ(controller.staleWords(), QString());
    // The timer is set for the next change of the words, not sooner and not later.
    const auto nextTickIn = [this](Age expected) {
        // ASSERT_TRUE inside a void lambda leaves only the lambda, not the test, when the tick is
        // missing.
        ASSERT_TRUE(controller.nextPriceAgeTick());
        EXPECT_GT(*controller.nextPriceAgeTick(), expected - 1s);
        EXPECT_LE(*controller.nextPriceAgeTick(), expected);
    };
    nextTickIn(1min);

    // No real timer runs here; tickPriceAge is called by hand after each clock move.
    services.clock.advance(42min);
    // The spy is created only now, so it counts just the signal from this tick.
    QSignalSpy ticked(&controller, &CalculatorController::priceAgeChanged);
    controller.tickPriceAge();
    EXPECT_EQ(ticked.count(), 1);
    EXPECT_EQ(controller.priceAgeWords(), QStringLiteral("42 min ago"));
    EXPECT_TRUE(controller.pricesStale());
    EXPECT_EQ(controller.staleWords(), QStringLiteral("prices 42 min old"));

    // Applying settings re-evaluates at once, with no tick. Against a threshold of 60, an age of
    // 42 min is no longer old, and the words switch to German.
    controller.applySettings(json {{"staleAfterMinutes", 60.0}, {"language", "de"}});
    EXPECT_FALSE(controller.pricesStale());
    EXPECT_EQ(controller.priceAgeWords(), QStringLiteral("vor 42 Min."));
    // At 42 min against a threshold of 60, the next change is still the minute word, one minute
    // away.
    nextTickIn(1min);
    // The age becomes 59 min 30 s. The next minute word and the stale threshold at 60 min both
    // fall 30 s later.
    services.clock.advance(17min + 30s);
    controller.tickPriceAge();
    nextTickIn(30s); // old at the hour, half a minute from now

    // New prices start the age again.
    controller.applyPrices({{"Gold", 2100}}, std::nullopt, std::nullopt, services.clock.now());
    // Prices stamped with the current time bring the age back to zero, worded in the language now
    // set.
    EXPECT_EQ(controller.priceAgeWords(), QStringLiteral("gerade eben"));
}

// applyPrices called with only the price map leaves the prices without a time. There are then no
// age words, no staleness and no next tick.
TEST_F(PriceAgeControllerTest, PricesWithoutATimeHaveNoAgeAndNoTimer)
{
    // A second controller with its own preferences file, separate from the fixture's controller,
    // whose prices already carry a time.
    QTemporaryDir other;
    CalculatorController fresh {services.forScreen(Preferences(other.filePath(QStringLiteral("Orlix.conf"))))};
    fresh.applyPrices({{"Gold", 2000}});
    EXPECT_EQ(fresh.priceAgeWords(), QString());
    EXPECT_FALSE(fresh.pricesStale());
    EXPECT_FALSE(fresh.nextPriceAgeTick());
}

TEST_F(PriceAgeControllerTest, TheAutomaticRefreshAsksWhenDueAndFailsQuietly)
{
    // Counts the REQUEST entries in the API log, that is, how many fetches were started.
    const auto requests = [this] {
        int n = 0;
        for (const LogEntry& entry : services.apiLog.entries())
            n += entry.tag == "REQUEST";
        return n;
    };
    // At 20 min the prices are past the stale threshold, yet the tick starts no fetch while the
    // automatic refresh is off.
    services.clock.advance(20min);
    controller.tickPriceAge();
    EXPECT_EQ(requests(), 0) << "off by default";

    // With a refresh every 30 min, an age of 20 min is not due yet. Ten minutes later the age
    // reaches 30, and that tick sends exactly one request.
    controller.applySettings(json {{"autoRefreshMinutes", 30.0}});
    controller.tickPriceAge();
    EXPECT_EQ(requests(), 0) << "not yet due";
    services.clock.advance(10min);
    // The spy is made before the due tick so that it sees the refresh start and end, which makes
    // two signals; the longer wait lets the fetch fail on its own.
    QSignalSpy refreshing(&controller, &CalculatorController::refreshingChanged);
    controller.tickPriceAge();
    EXPECT_EQ(requests(), 1);
    // The feed of a test build cannot be reached: the failure is logged, nothing pops up.
    ASSERT_EVENTUALLY_WITHIN(refreshing.count() == 2, 20000);
    // The failure ends the log, and the alert spy stays at zero: an automatic refresh reports
    // nothing on screen.
    EXPECT_EQ(services.apiLog.entries().back().tag, "ERROR");
    EXPECT_EQ(alertSpy.count(), 0);
}

TEST_F(PriceAgeControllerTest, OldPricesAskOnceBeforeADocument)
{
    // A weight is entered and a combination item added before any document is opened.
    controller.setFieldText(CalculatorField::CcWeight, "1");
    controller.addComboItem();
    QSignalSpy asked(&controller, &CalculatorController::refreshFirst);

    // At age zero the invoice view opens directly. It is then closed so that the next opening can
    // be observed.
    controller.openDocument(DocumentKind::invoice); // fresh prices: no question
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(state().showInvoice);
    controller.setViewOpen(CalculatorView::Invoice, false);

    services.clock.advance(16min);
    // At 16 min the prices are old. Opening a pawn ticket emits refreshFirst instead of opening,
    // and the signal's second argument carries the age as words.
    controller.openDocument(DocumentKind::pawnTicket);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(1).toString(), QStringLiteral("16 min"));
    EXPECT_FALSE(state().showInvoice) << "waits for the answer";
    // Answering with false opens the view at once with the pawn-ticket kind, and the question is
    // not emitted a second time.
    controller.continueDocument(DocumentKind::pawnTicket, false);
    EXPECT_TRUE(state().showInvoice);
    EXPECT_EQ(state().documentKind, DocumentKind::pawnTicket);
    EXPECT_EQ(asked.count(), 1);
}

// mvResultOutdated marks a melt result whose own inputs changed after it was calculated.
TEST_F(PriceAgeControllerTest, AResultIsOutdatedOnceItsInputsChange)
{
    // Before any result there is nothing to mark.
    controller.setFieldText(CalculatorField::MvWeight, "2");
    // With no result yet, a weight edit leaves the flag false.
    EXPECT_FALSE(state().mvResultOutdated);

    using Change = std::function<void(CalculatorController&)>;
    // Each entry pairs a name for failure messages with one change to a melt input.
    const std::pair<const char*, Change> changes[] = {
        {"weight", [](CalculatorController& c) { c.setFieldText(CalculatorField::MvWeight, "3"); }},
        {"metal", [](CalculatorController& c) { c.setMetal(ItemSection::Melt, "Silver"); }},
        {"purity", [](CalculatorController& c) { c.setPurity(ItemSection::Melt, "14k"); }},
        {"unit", [](CalculatorController& c) { c.setUnit(ItemSection::Melt, "grams"); }},
    };
    // Each round recalculates from gold at weight 2, so the flag starts false and the round's
    // change is the only thing that can set it.
    for (const auto& [name, change] : changes) {
        controller.setMetal(ItemSection::Melt, "Gold");
        controller.setFieldText(CalculatorField::MvWeight, "2");
        controller.calcMeltValue();
        ASSERT_TRUE(state().mvMeltText) << name;
        EXPECT_FALSE(state().mvResultOutdated) << name;
        const std::string melt = *state().mvMeltText;
        // The combination's inputs are not the result's.
        controller.setFieldText(CalculatorField::CcWeight, "9");
        controller.setUnit(ItemSection::Combo, "grams");
        EXPECT_FALSE(state().mvResultOutdated) << name;

        // The spy is made just before the change, so it counts only the redraws that change
        // causes.
        QSignalSpy redraw(&controller, &CalculatorController::meltResultChanged);
        change(controller);
        EXPECT_TRUE(state().mvResultOutdated) << name;
        EXPECT_GE(redraw.count(), 1) << name;
        EXPECT_EQ(state().mvMeltText, melt) << name << ": the result stays, marked";
    }
    // A fresh Calculate after the loop clears the flag again.
    controller.setMetal(ItemSection::Melt, "Gold");
    controller.setFieldText(CalculatorField::MvWeight, "2");
    controller.calcMeltValue();
    EXPECT_FALSE(state().mvResultOutdated);
}
