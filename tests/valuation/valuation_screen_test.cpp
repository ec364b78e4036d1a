// The valuation sections as a person uses them: typing, picking and pressing on the real
// screen, and reading what it shows.
#include "base/i18n.h"
#include "screens/calculator_screen.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui/ui_support.h"
#include "widgets/section_widget.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;
using json = nlohmann::ordered_json;

namespace {

// Drives the calculator screen through its widgets, found by object name, and reads back labels,
// table cells, view layers and the controller's state. The fixture fixes the clock and gives every
// metal choice a known spot price (gold 2000, silver 30, the others 1000), so the expected money
// texts can be worked out by hand. Settings and prices are then changed through the controller
// between steps. Alerts are read with takeAlert as a title and a message joined by '|', and an
// empty string means that no alert was raised.
class ValuationScreenTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // A fixed clock makes the calculation time in the math details predictable.
        services.clock.set(QDateTime(QDate(2026, 12, 15), QTime(15, 7, 42)));
        ASSERT_NO_FATAL_FAILURE(openScreen({1280, 900}));
        FactorMap prices;
        // Prices follow the base metal of each choice, so every gold variant is priced like Gold.
        for (const std::string& choice : metalChoices()) {
            const std::optional<BaseMetal> base = baseMetal(choice);
            prices[choice] = base == BaseMetal::Gold ? 2000 : base == BaseMetal::Silver ? 30 : 1000;
        }
        ctl().applyPrices(prices);
    }

    // A shortcut to the controller behind the screen, used to apply prices and settings directly.
    CalculatorController& ctl() const { return screen->controller(); }

    // Clears the field first so the typed text replaces the old value, and sets focus so the key
    // events reach the field the way real typing does.
    void type(const char* field, const QString& text)
    {
        auto* edit = find<QLineEdit>(screen, field);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void press(const char* button) { QTest::mouseClick(find<QPushButton>(screen, button), Qt::LeftButton); }
    // Selects the item by its text in the named picker.
    void choose(const char* picker, const char* item)
    {
        pick(find<PickerWidget>(screen, picker), QString::fromUtf8(item));
    }
    QString shown(const char* label) { return textOf(screen, label); }

    // A line of the combination list: what a cell shows, and a click on it.
    QString cell(int row, int column)
    {
        auto* lines = find<QTableView>(screen, "cc-lines");
        return lines->model()->index(row, column).data().toString();
    }
    void clickLine(int row)
    {
        auto* lines = find<QTableView>(screen, "cc-lines");
        // Scrolled into view first; otherwise the click point could fall outside the viewport.
        lines->scrollTo(lines->model()->index(row, 0));
        const QRect rect = lines->visualRect(lines->model()->index(row, 1));
        // Item views take mouse input on their viewport, so the click goes there, at the centre of
        // column 1.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

TEST_F(ValuationScreenTest, CalculateShowsTheMeltValueAndKeepsItUntilTheNextCalculate)
{
    choose("mv-purity", "14k");
    choose("mv-unit", "grams");
    type("mv-weight", QStringLiteral("10"));
    press("mv-calculate");
    // An empty alert means the calculation was accepted.
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ(shown("mv-melt"), QStringLiteral("Melt: $375.07"));
    EXPECT_EQ(shown("mv-auction"), QStringLiteral("Auction: —"));
    ASSERT_TRUE(screen->state().mathDetails);
    // The factors for 10 g of 14k at $2000, in order: 10 / 31.1035 ≈ 0.3215 ozt, 14k as 0.5833,
    // the spot price, then two factors of 1.000.
    EXPECT_EQ(screen->state().mathDetails->formula, "0.3215 ozt  × 0.5833  × $2000.00  × 1.000  × 1.000  =  $375.07");
    EXPECT_FALSE(screen->state().mathDetails->auctionMaxBid);
    // The time is in twelve-hour form, with AM or PM and no leading zero.
    EXPECT_NE(screen->state().mathDetails->time.find('M'), std::string::npos)
        << screen->state().mathDetails->time; // 3:07 PM
    EXPECT_EQ(screen->state().mathDetails->time.rfind("3:07", 0), 0u)
        << "the screen's clock: " << screen->state().mathDetails->time;

    // Nothing is recomputed: new prices, settings or a new metal leave the result.
    ctl().applyPrices({{"Gold", 2500}});
    ctl().applySettings(json {{"retailDiscount", 50}});
    choose("mv-metal", "Silver");
    EXPECT_EQ(shown("mv-melt"), QStringLiteral("Melt: $375.07"));

    // Enter in the weight field calculates too; the auction bid follows the settings.
    ctl().applySettings(json {{"auctionPremium", 15}, {"pad", 5}, {"retailDiscount", 100}, {"currency", "EUR"}});
    // An empty price map leaves the earlier prices, including gold at 2500, in place; only the
    // euro rate is added.
    ctl().applyPrices({}, RateMap {{"EUR", 1.1}});
    choose("mv-metal", "Gold");
    type("mv-weight", QStringLiteral("0.5"));
    QTest::keyClick(find<QLineEdit>(screen, "mv-weight"), Qt::Key_Return);
    EXPECT_EQ(shown("mv-melt"), QStringLiteral("Melt: €1135.23"));      // 0.5 x 2500 x 0.999 / 1.1
    EXPECT_EQ(shown("mv-auction"), QStringLiteral("Auction: €937.80")); // / 1.15 x 0.95
    // The math details keep the auction bid as the formatted display text.
    EXPECT_EQ(screen->state().mathDetails->auctionMaxBid, "€937.80");
}

TEST_F(ValuationScreenTest, CalculateRefusesWhatItCannotValueAndKeepsTheLastResult)
{
    type("mv-weight", QStringLiteral("1"));
    press("mv-calculate");
    // A valid result comes first, so each refused case can be checked to leave it unchanged.
    const QString before = shown("mv-melt");
    struct Case {
        const char* metal;
        const char* weight;
        std::string alert;
    };
    // An empty weight, a comma decimal and 1e400, which overflows a double, are all invalid
    // weights; Other needs a purity and Numismatic needs a chosen coin, with the metal name as the
    // alert title.
    const Case cases[] = {
        {"Gold", "", tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight")},
        {"Gold", "1,5", tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight")},
        {"Gold", "1e400", tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight")},
        {"Other", "1", tr("en", "alertInvalidPurity") + "|" + tr("en", "alertSelectPurity")},
        {"Gold - Numismatic", "1", "Gold - Numismatic|" + tr("en", "numSelectCoin")},
    };
    for (const Case& c : cases) {
        choose("mv-metal", c.metal);
        type("mv-weight", QString::fromLatin1(c.weight));
        press("mv-calculate");
        EXPECT_EQ(takeAlert(), c.alert) << c.metal << " " << c.weight;
        EXPECT_EQ(shown("mv-melt"), before) << c.metal;
    }
}

// What the buyer types that is no amount (beyond what an item may weigh or be worth) is
// refused with the usual alert, never shown as "$Infinity" or made a line; no-break spaces
// around a number are blanks; a typed -0 shows as 0.0.
TEST_F(ValuationScreenTest, AmountsOutOfRangeAreInvalidInput)
{
    const std::string invalidWeight = tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight");
    // Each amount is checked in both the melt section and the combination section.
    for (const char* weight : {"1e306", "2000000"}) {
        type("mv-weight", QString::fromLatin1(weight));
        press("mv-calculate");
        EXPECT_EQ(takeAlert(), invalidWeight) << weight;
        EXPECT_FALSE(shown("mv-melt").contains(QStringLiteral("Infinity"))) << shown("mv-melt").toStdString();
        type("cc-weight", QString::fromLatin1(weight));
        press("cc-add");
        EXPECT_EQ(takeAlert(), invalidWeight) << weight;
        EXPECT_TRUE(screen->state().comboItems.empty());
    }
    auto* weight = find<QLineEdit>(screen, "cc-weight");
    weight->clear();
    weight->setFocus();
    weight->insert(QStringLiteral("\u00a02\u202f")); // pasted: no key types these spaces
    press("cc-add");
    EXPECT_EQ(takeAlert(), "");
    ASSERT_EQ(screen->state().comboItems.size(), 1u);
    // The line shows the weight with the spaces stripped.
    EXPECT_EQ(cell(0, 2), QStringLiteral("2"));

    choose("mv-unit", "ozt");
    // ozt is chosen so the math view's weight row reads in ozt; -0 parses as a valid zero weight.
    type("mv-weight", QStringLiteral("-0"));
    press("mv-calculate");
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ(shown("mv-melt"), QStringLiteral("Melt: $0.00"));
    press("mv-math");
    // The math layer appears asynchronously, so the test waits for it.
    ASSERT_EVENTUALLY(screen->viewLayer(CalculatorScreen::View::Math) != nullptr);
    QStringList texts;
    for (const QLabel* label : screen->viewLayer(CalculatorScreen::View::Math)->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("0.0 ozt"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("-0")))
        << texts.join(QLatin1Char('|')).toStdString();
}

// Invoice and Pawn Ticket need a line: with none, an alert and no form.
TEST_F(ValuationScreenTest, AnEmptyCombinationMakesNoDocument)
{
    // Both document buttons raise the same alert, and neither sets showInvoice nor creates the
    // invoice layer.
    for (const char* button : {"cc-invoice", "cc-pawn-ticket"}) {
        press(button);
        EXPECT_EQ(takeAlert(), tr("en", "alertNoItemsTitle") + "|" + tr("en", "alertNoItemsForDocument")) << button;
        EXPECT_FALSE(screen->state().showInvoice) << button;
        EXPECT_EQ(screen->viewLayer(CalculatorScreen::View::Invoice), nullptr) << button;
    }
}

TEST_F(ValuationScreenTest, PickingAMetalResetsPurityAndUnit)
{
    struct Case {
        const char* metal;
        const char* purity;
        const char* unit;
        int units;
    };
    // units is how many entries the unit picker offers once the metal is chosen, and purity and
    // unit are the defaults it resets to.
    const Case cases[] = {
        {"Gold - Watch", "14k", "grams", 3},
        {"Gold - US Coin", ".900", "$20", 6},
        {"Silver - Weighted", ".925 (Sterling)", "grams", 3},
        {"Other", "", "ozt", 5},
        {"Silver - Coinage", ".900 (US Coin)", "ozt", 4},
    };
    for (const Case& c : cases) {
        choose("mv-metal", c.metal);
        EXPECT_EQ(screen->state().mvPurity, c.purity) << c.metal;
        EXPECT_EQ(screen->state().mvUnit, c.unit) << c.metal;
        EXPECT_EQ(find<PickerWidget>(screen, "mv-unit")->items().size(), c.units) << c.metal;
    }
    choose("mv-metal", "Gold - Watch");
    // A watch shows the watch-style picker in place of the purity picker.
    EXPECT_TRUE(find<PickerWidget>(screen, "mv-watch-style")->isVisible());
    EXPECT_FALSE(find<PickerWidget>(screen, "mv-purity")->isVisible());
    // The default style is shown together with its gold share.
    EXPECT_EQ(find<PickerWidget>(screen, "mv-watch-style")->shownValue(), QStringLiteral("Hunter pocket watch (58%)"));
    choose("mv-watch-style", "Men's wrist + band (72%)");
    // The note describes the picked style and its share.
    EXPECT_TRUE(shown("mv-watch-note")
                    .startsWith(QStringLiteral("Men's wristwatch, gold case & gold bracelet · 72% gold share")));
    choose("mv-metal", "Silver - Weighted");
    EXPECT_TRUE(find<QWidget>(screen, "mv-weighted-rows")->isVisible());

    // A template label is appended to the section title after two spaces.
    ctl().applySettings(json {{"activeTemplateLabel", "A"}});
    EXPECT_EQ(find<SectionWidget>(screen, "melt-value-section")->title(), QStringLiteral("Melt Value Calculator  A"));
}

TEST_F(ValuationScreenTest, WeightedCalculateLeavesANoteThatEditsClear)
{
    choose("mv-metal", "Silver - Weighted");
    choose("mv-unit", "ozt");
    type("mv-weight", QStringLiteral("10"));
    press("mv-calculate");
    // 10 ozt of weighted silver at $30, with the preselected style.
    EXPECT_EQ(shown("mv-melt"), QStringLiteral("Melt: $33.30"));
    EXPECT_TRUE(find<QLabel>(screen, "mv-weighted-note")->isVisible());
    EXPECT_TRUE(shown("mv-weighted-note").startsWith(QStringLiteral("Est. sterling (estimate): 37.32 g")));
    // weighted-pieces is the first such field found; the test expects an edit in either section's
    // rows to drop the note.
    type("weighted-pieces", QStringLiteral("2")); // an edit in the rows of either section
    EXPECT_FALSE(screen->state().mvWeightedNote);
    EXPECT_FALSE(find<QLabel>(screen, "mv-weighted-note")->isVisible());
}

TEST_F(ValuationScreenTest, MathViewShowsTheLastCalculation)
{
    // With no calculation yet, the math view shows its empty text.
    press("mv-math");
    QWidget* layer = screen->viewLayer(CalculatorScreen::View::Math);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(textOf(layer, "math-empty").toStdString(), tr("en", "noCalcYet"));
    QTest::mouseClick(find<QPushButton>(layer, "math-close"), Qt::LeftButton);
    // Close hides the view through showMath.
    EXPECT_FALSE(screen->state().showMath);

    ctl().applySettings(json {{"auctionPremium", 15}});
    choose("mv-purity", "14k");
    choose("mv-unit", "grams");
    type("mv-weight", QStringLiteral("10"));
    press("mv-calculate");
    // The language is switched after the calculation and before the view opens.
    ctl().applySettings(json {{"language", "de"}});
    press("mv-math");
    ASSERT_EVENTUALLY(screen->viewLayer(CalculatorScreen::View::Math) != nullptr);
    layer = screen->viewLayer(CalculatorScreen::View::Math);
    EXPECT_EQ(textOf(layer, "math-title").toStdString(), tr("de", "mathTitle"));
    EXPECT_EQ(textOf(layer, "math-result"), QStringLiteral("$375.07"));
    // With a 15% auction premium, 375.07 / 1.15 ≈ 326.15.
    EXPECT_EQ(textOf(layer, "math-auction").toStdString(), tr("de", "auctionMaxBid") + " $326.15");
    // Row labels stay in the language of the calculation.
    const auto labels = layer->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("Disc. factor"); }));
}

TEST_F(ValuationScreenTest, QueryTellsTheShareOfSpot)
{
    // A query without a weight: the view opens with a prompt, and Calculate raises an alert about
    // the missing weight.
    press("mv-query");
    QWidget* layer = screen->viewLayer(CalculatorScreen::View::Query);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(textOf(layer, "query-item").toStdString(), tr("en", "querySetWeight"));
    type("query-offer", QStringLiteral("300"));
    press("query-calculate");
    EXPECT_EQ(takeAlert(), tr("en", "alertNoWeight") + "|" + tr("en", "alertEnterWeight"));
    press("query-close");

    choose("mv-purity", "14k");
    choose("mv-unit", "grams");
    type("mv-weight", QStringLiteral("10"));
    // neither changes a share of spot
    ctl().applySettings(json {{"payFactors", {{"Gold", 90}}}, {"retailDiscount", 80}});
    press("mv-query");
    layer = screen->viewLayer(CalculatorScreen::View::Query);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(textOf(layer, "query-item"), QStringLiteral("10 grams · Gold · 14k"));
    EXPECT_TRUE(find<QLineEdit>(screen, "query-offer")->text().isEmpty()) << "opens empty";
    type("query-offer", QStringLiteral("300"));
    press("query-calculate");
    // 300 of 375.07, the spot value of 10 g of 14k, is 80.0%; the pay factor and the retail
    // discount do not enter into it.
    EXPECT_EQ(textOf(layer, "query-result"), QStringLiteral("80.0% of spot"));
    type("query-offer", QStringLiteral("abc")); // every edit clears the result
    EXPECT_FALSE(screen->state().queryResult);
    press("query-calculate");
    EXPECT_EQ(takeAlert(), tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidValue"));
    press("query-close");

    struct Case {
        const char* metal;
        const char* unit;
        const char* weight;
        const char* offer;
        std::string expected; // result, or the alert
    };
    // Two $20 gold coins are worth $3870.00 at spot, as the combination line in
    // CombinationLinesAndTotal shows, and 3500 / 3870 ≈ 90.4%.
    const Case cases[] = {
        {"Gold - US Coin", "$20", "2", "3500", "90.4% of spot"},
        {"Other", "ozt", "1", "10", tr("en", "alertInvalidPurity") + "|" + tr("en", "alertSelectPurity")},
        {"Gold - Numismatic", "each", "1", "10", "Gold - Numismatic|" + tr("en", "numSelectCoin")},
    };
    for (const Case& c : cases) {
        choose("mv-metal", c.metal);
        choose("mv-unit", c.unit);
        type("mv-weight", QString::fromLatin1(c.weight));
        press("mv-query");
        type("query-offer", QString::fromLatin1(c.offer));
        press("query-calculate");
        const std::string alert = takeAlert();
        // A raised alert is compared in place of the result.
        EXPECT_EQ(alert.empty() ? screen->state().queryResult.value_or("") : alert, c.expected) << c.metal;
        press("query-close");
    }

    // An offer in euros counts in dollars; no price is no share.
    choose("mv-metal", "Gold");
    choose("mv-unit", "ozt");
    type("mv-weight", QStringLiteral("1"));
    ctl().applySettings(json {{"currency", "EUR"}});
    ctl().applyPrices({}, RateMap {{"EUR", 1.1}});
    press("mv-query");
    type("query-offer", QStringLiteral("1000"));
    press("query-calculate");
    EXPECT_EQ(screen->state().queryResult, "55.1% of spot"); // 1100 of 1998
    // A zero gold price leaves no share to compute, so Calculate raises an alert.
    ctl().applyPrices({{"Gold", 0}});
    press("query-calculate");
    EXPECT_EQ(takeAlert(), tr("en", "alertNoPrice") + "|" + tr("en", "alertSpotZero"));
    EXPECT_EQ(screen->state().queryResult, "55.1% of spot") << "left as it was";
    EXPECT_FALSE(screen->state().mathDetails) << "the query stores nothing else";
}

TEST_F(ValuationScreenTest, CombinationLinesAndTotal)
{
    choose("cc-metal", "Gold - US Coin");
    type("cc-weight", QStringLiteral("2"));
    press("cc-add");
    ASSERT_EQ(screen->state().comboItems.size(), 1u);
    // A US coin line takes the picker's defaults, .900 and $20, and the weight field is emptied
    // after adding.
    EXPECT_EQ(screen->state().comboItems[0].purity, ".900");
    EXPECT_EQ(screen->state().comboItems[0].unit, "$20");
    EXPECT_TRUE(find<QLineEdit>(screen, "cc-weight")->text().isEmpty());
    EXPECT_EQ(cell(0, 2), QStringLiteral("2"));
    // Column 2 shows the count and column 4 the value: two $20 coins at a gold price of $2000.
    EXPECT_EQ(cell(0, 4), QStringLiteral("$3870.00"));

    // A new line is one inserted row: the list keeps the rows it shows and their texts.
    QAbstractItemModel* model = find<QTableView>(screen, "cc-lines")->model();
    // The spies record how the list model reports the second line.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    choose("cc-metal", "Gold - Bullion +-");
    type("cc-weight", QStringLiteral("1.25"));
    // Return in the weight field adds the line, just as the Add button does.
    QTest::keyClick(find<QLineEdit>(screen, "cc-weight"), Qt::Key_Return);
    EXPECT_EQ(screen->state().comboItems.at(1).purity, "");
    EXPECT_EQ(cell(1, 2), QStringLiteral("1.25"));
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries the parent, the first row and the last row; the first row is 1, the
    // index of the new line.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1) << "the row of the new line";
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 0) << "the first line's texts stay as they were";

    choose("cc-metal", "Silver - Weighted");
    auto* ccWeighted = find<QWidget>(screen, "cc-weighted-rows");
    auto* pct = find<QLineEdit>(ccWeighted, "weighted-pct");
    pct->clear();
    // The percentage typed in the combination section's rows reaches that section's state control.
    QTest::keyClicks(pct, QStringLiteral("60"));
    EXPECT_EQ(screen->state().ccWeighted.pctCtrl->text(), QStringLiteral("60"));
    type("cc-weight", QStringLiteral("200"));
    press("cc-add");
    const ComboItem& weighted = screen->state().comboItems.at(2);
    // The line's weight is the sterling share, 200 g × 60% = 120 g, while the gross 200 is kept on
    // the weighted record.
    EXPECT_DOUBLE_EQ(weighted.weight, 120);
    EXPECT_EQ(weighted.unit, "grams");
    EXPECT_EQ(weighted.shopMetal, "Silver");
    ASSERT_TRUE(weighted.weighted);
    EXPECT_EQ(weighted.weighted->grossWeight, 200);
    // The line's label names the style with the typed percentage.
    EXPECT_EQ(weighted.metal, "Weighted: Candlestick short (<6 in) (60%)");

    const double sum = screen->state().comboItems[0].valueUsd + screen->state().comboItems[1].valueUsd +
        screen->state().comboItems[2].valueUsd;
    EXPECT_EQ(shown("cc-total"), QStringLiteral("Total: ") + screen->displayMoney(sum));
    ctl().applyPrices({{"Gold", 9999}});
    EXPECT_EQ(shown("cc-total"), QStringLiteral("Total: ") + screen->displayMoney(sum)) << "lines keep their values";

    // Remove needs a selection; a second tap deselects.
    clickLine(1);
    EXPECT_EQ(screen->state().selectedCombo, 1);
    clickLine(1);
    EXPECT_FALSE(screen->state().selectedCombo);
    press("cc-remove");
    EXPECT_EQ(takeAlert(), tr("en", "alertNoSelection") + "|" + tr("en", "alertSelectItem"));
    clickLine(1);
    // Removing the middle line shifts the weighted line to index 1 and clears the selection.
    press("cc-remove");
    ASSERT_EQ(screen->state().comboItems.size(), 2u);
    EXPECT_EQ(screen->state().comboItems[0].unit, "$20");
    EXPECT_EQ(screen->state().comboItems[1].unit, "grams");
    EXPECT_FALSE(screen->state().selectedCombo);

    press("cc-pawn-ticket");
    EXPECT_EQ(screen->state().documentKind, DocumentKind::pawnTicket);
    EXPECT_TRUE(screen->state().showInvoice);
    // Closed through the controller before the next button is pressed.
    ctl().setViewOpen(CalculatorView::Invoice, false);
    press("cc-invoice");
    EXPECT_EQ(screen->state().documentKind, DocumentKind::invoice);
    EXPECT_TRUE(screen->state().showInvoice);
    ctl().setViewOpen(CalculatorView::Invoice, false); // the invoice view covers the page

    // Clear empties the list and brings back the empty text.
    press("cc-clear");
    EXPECT_TRUE(screen->state().comboItems.empty());
    EXPECT_TRUE(find<QLabel>(screen, "cc-empty")->isVisible());
    EXPECT_EQ(shown("cc-empty").toStdString(), tr("en", "noItems"));
}

TEST_F(ValuationScreenTest, OtherItemsAreValuedByHandInTheDisplayCurrency)
{
    ctl().applySettings(json {{"currency", "EUR"}});
    ctl().applyPrices({}, RateMap {{"EUR", 1.1}});
    choose("cc-metal", "Other");
    // Other sets the unit to each by default.
    EXPECT_EQ(screen->state().ccUnit, "each");
    press("cc-add");
    // The weight is checked before the Other view opens.
    EXPECT_EQ(takeAlert(), tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight")) << "weight first";
    type("cc-weight", QStringLiteral("3"));
    press("cc-add");
    // With a weight entered, Add opens the Other view so the item can be named and valued.
    ASSERT_TRUE(screen->viewLayer(CalculatorScreen::View::Other));
    press("other-add");
    EXPECT_EQ(takeAlert(), tr("en", "alertInvalidInput") + "|" + tr("en", "alertMetalName"));
    type("other-name", QStringLiteral("  Dental gold "));
    // A comma decimal is refused here, as it is in the weight fields.
    type("other-value", QStringLiteral("50,0"));
    press("other-add");
    EXPECT_EQ(takeAlert(), tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidValue"));
    type("other-value", QStringLiteral("50"));
    press("other-add");
    ASSERT_EQ(screen->state().comboItems.size(), 1u);
    const ComboItem& line = screen->state().comboItems[0];
    EXPECT_EQ(line.metal, "Dental gold");
    EXPECT_EQ(line.purity, "N/A");
    EXPECT_EQ(line.weight, 3);
    // 50 euros at a rate of 1.1 is stored as 55 dollars and shown back as €50.00; the name is
    // trimmed and the purity is set to N/A.
    EXPECT_DOUBLE_EQ(line.valueUsd, 55);
    EXPECT_EQ(cell(0, 4), QStringLiteral("€50.00"));
    // The view closes after a successful add.
    EXPECT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Other));
    // The lent fields are the screen's again and still work.
    find<QLineEdit>(screen, "other-name")->setText(QStringLiteral("x"));
    // The edit still updates the screen state.
    EXPECT_EQ(screen->state().otherName, "x");

    // A tap outside the card closes the view without adding.
    type("cc-weight", QStringLiteral("1"));
    press("cc-add");
    ASSERT_EVENTUALLY(screen->viewLayer(CalculatorScreen::View::Other) != nullptr);
    // Opening the view clears the name left from the last item.
    EXPECT_TRUE(find<QLineEdit>(screen, "other-name")->text().isEmpty()) << "cleared on opening";
    EXPECT_TRUE(screen->state().otherName.empty());
    // The point (5, 5) on the layer lies outside the card.
    QTest::mouseClick(screen->viewLayer(CalculatorScreen::View::Other), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(screen->state().showOther);
    EXPECT_EQ(screen->state().comboItems.size(), 1u);
}

// The key-by-key rules and the start-up order are the controller's (calculator_controller_test);
// here: applied settings reach what the sections show.
TEST_F(ValuationScreenTest, AppliedSettingsReachTheSections)
{
    // A knife share from the setup reaches a section that shows the preset share.
    choose("cc-metal", "Silver - Weighted");
    // A knife style with its preset 15% is chosen before the setting arrives.
    choose("cc-weighted-style", "Sterling knives (sterling handles) (15%)");
    ctl().applySettings(json {{"weightedKnifePct", 12}, {"language", "de"}});
    // The configured 12% replaces the preset, both in the state and in the visible field.
    EXPECT_EQ(screen->state().ccWeighted.pctCtrl->text(), QStringLiteral("12"));
    EXPECT_EQ(find<QLineEdit>(find<QWidget>(screen, "cc-weighted-rows"), "weighted-pct")->text(), QStringLiteral("12"));
    // The language setting reaches the header button too.
    EXPECT_EQ(find<QPushButton>(screen, "header-setup")->text().toStdString(), tr("de", "setup"));
}

TEST_F(ValuationScreenTest, AFailedSaveIsReportedAndTheNewValuesStay)
{
    // After putFolderInTheStoresWay, the save below is expected to fail.
    ASSERT_NO_FATAL_FAILURE(putFolderInTheStoresWay());
    ctl().handleSetupSave(json {{"companyName", "New name"}});
    // The new values are kept in the state even though the save fails.
    EXPECT_EQ(screen->state().companyName, "New name");
    // The error dialog opens asynchronously.
    ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
    const std::string alert = takeAlert();
    // rfind at position 0 tests that the alert begins with the save error title and the message
    // prefix.
    EXPECT_EQ(alert.rfind(tr("en", "alertSaveError") + "|Could not save settings:\n", 0), 0u) << alert;
}
