// Each card of the calculator on its own, over a real controller: what a person sees in
// the card after the controller changes what the card shows, and that the card redraws
// only that.
#include "base/constants.h"
#include "base/i18n.h"
#include "cards/combination_card.h"
#include "cards/melt_value_card.h"
#include "cards/spot_prices_card.h"
#include "cards/unit_converter_card.h"
#include "support/screen_services.h"
#include "support/wait.h"
#include "theme.h"
#include "ui_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Fixture for one card at a time: each test builds its card as a child of `window` over
// `controller`, drives the controller and reads the card's widgets by object name. Members are
// built in declaration order, so `dir` and `services` exist before `controller` is built from
// them. They are destroyed in reverse, so `window` and its cards go before the controller they
// refer to.
class CardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theme::apply(*qApp); // the look the application runs with
        window.resize(760, 900);
    }

    // Every metal choice priced, as a feed answer brings them.
    void priceEveryMetal(double gold)
    {
        // Gold takes the given price and Silver 30. Any other choice gets 1000, including one with
        // no base metal, since an empty optional compares unequal to both. So
        // priceEveryMetal(2000) gives every gold choice 2000.
        FactorMap prices;
        for (const std::string& choice : metalChoices()) {
            const std::optional<BaseMetal> base = baseMetal(choice);
            prices[choice] = base == BaseMetal::Gold ? gold : base == BaseMetal::Silver ? 30 : 1000;
        }
        controller.applyPrices(prices);
    }

    void show()
    {
        window.show();
        // A fatal assertion here returns only from show(), not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QTemporaryDir dir;
    ScreenServices services;
    // The preferences file lives in the fixture's own temporary directory, so settings one test
    // changes are gone for the next.
    CalculatorController controller {services.forScreen(Preferences(dir.filePath(QStringLiteral("Orlix.conf"))))};
    QWidget window;
};

// Display-role text of one cell; as the tests use them, column 0 holds the metal, 2 the weight and
// 4 the value.
QString cellText(QTableView* lines, int row, int column)
{
    return lines->model()->index(row, column).data().toString();
}

} // namespace

TEST_F(CardsTest, SpotPricesShowTheFeedInTheDisplayCurrency)
{
    auto* card = new SpotPricesCard(controller, &window);
    show();
    EXPECT_EQ(card->title().toStdString(), tr("en", "spotPrices"));
    // Before any feed answer each price shows a dash.
    EXPECT_EQ(textOf(card, "spot-gold"), QStringLiteral("Gold: —"));
    EXPECT_FALSE(find<QPushButton>(card, "trends-button")->isEnabled()) << "no trends view yet";

    struct Case {
        FactorMap prices;
        std::optional<RateMap> rates;
        const char* currency;
        const char* gold;
        const char* silver;
        const char* palladium;
    };
    // Prices merge across answers: the second case sends only Palladium, and Gold and Silver keep
    // their earlier values. With no rates, switching to EUR changes only the symbol. With a rate
    // of 1.1 each USD price is divided by it, so 2000 becomes 1818.18, 25.5 becomes 23.18 and 1000
    // becomes 909.09.
    const Case cases[] = {
        {{{"Gold", 2000}, {"Silver", 25.5}}, std::nullopt, "USD", "Gold: $2000.00", "Silver: $25.50", "Palladium: —"},
        {{{"Palladium", 1000}}, std::nullopt, "USD", "Gold: $2000.00", "Silver: $25.50", "Palladium: $1000.00"},
        {{}, std::nullopt, "EUR", "Gold: €2000.00", "Silver: €25.50", "Palladium: €1000.00"},
        {{}, RateMap {{"EUR", 1.1}}, "EUR", "Gold: €1818.18", "Silver: €23.18", "Palladium: €909.09"},
    };
    for (const Case& c : cases) {
        if (controller.state().currency != c.currency)
            controller.applySettings({{"currency", c.currency}});
        controller.applyPrices(c.prices, c.rates, std::optional<std::string>("Dec 15, 2026 9:30 AM"));
        EXPECT_EQ(textOf(card, "spot-gold"), QString::fromUtf8(c.gold)) << c.currency;
        EXPECT_EQ(textOf(card, "spot-silver"), QString::fromUtf8(c.silver)) << c.currency;
        EXPECT_EQ(textOf(card, "spot-palladium"), QString::fromUtf8(c.palladium)) << c.currency;
        // The last-updated label shows the time string passed with the answer, after its label
        // text.
        EXPECT_EQ(textOf(card, "spot-last-updated"), QStringLiteral("Last updated: Dec 15, 2026 9:30 AM"));
    }

    // A language change retitles the card and relabels its buttons in place, with no new card
    // built.
    controller.applySettings({{"language", "de"}});
    EXPECT_EQ(card->title().toStdString(), tr("de", "spotPrices"));
    EXPECT_EQ(find<QPushButton>(card, "refresh-prices")->text().toStdString(), tr("de", "refreshPrices"));
    // The trends button stays disabled until the card is told trends exist; the click then sets
    // the controller's showTrends flag.
    card->setTrendsAvailable(true);
    QTest::mouseClick(find<QPushButton>(card, "trends-button"), Qt::LeftButton);
    EXPECT_TRUE(controller.state().showTrends);
}

TEST_F(CardsTest, MeltValueShowsTheResultOfCalculate)
{
    auto* card = new MeltValueCard(controller, &window);
    show();
    priceEveryMetal(2000);
    // Counts every alert the controller raises from here on.
    QSignalSpy alerts(&controller, &CalculatorController::alert);
    EXPECT_EQ(textOf(card, "mv-melt"), QStringLiteral("Melt: —"));

    controller.calcMeltValue(); // no weight yet: an alert, and the result stays empty
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(textOf(card, "mv-melt"), QStringLiteral("Melt: —"));

    // Purity, unit and weight are set through the controller, and the weight field shows the value
    // without any keystroke.
    controller.setPurity(ItemSection::Melt, "14k");
    controller.setUnit(ItemSection::Melt, "grams");
    controller.setFieldText(CalculatorField::MvWeight, "10");
    EXPECT_EQ(find<QLineEdit>(card, "mv-weight")->text(), QStringLiteral("10"));
    EXPECT_EQ(textOf(card, "mv-melt"), QStringLiteral("Melt: —")) << "nothing is shown before Calculate";
    QTest::mouseClick(find<QPushButton>(card, "mv-calculate"), Qt::LeftButton);
    // The successful Calculate raises no further alert, so the count stays at one.
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(textOf(card, "mv-melt"), QStringLiteral("Melt: $375.07"));
    // Only the melt result is filled; the auction line keeps its dash.
    EXPECT_EQ(textOf(card, "mv-auction"), QStringLiteral("Auction: —"));

    // New prices leave the result until the next Calculate.
    priceEveryMetal(4000);
    EXPECT_EQ(textOf(card, "mv-melt"), QStringLiteral("Melt: $375.07"));
    // The new result is read back from controller state rather than written out. It must differ
    // from the one at gold 2000, and the card shows it after the "Melt: " label.
    controller.calcMeltValue();
    ASSERT_TRUE(controller.state().mvMeltText);
    EXPECT_NE(*controller.state().mvMeltText, "$375.07");
    EXPECT_EQ(textOf(card, "mv-melt"),
              QStringLiteral("Melt: ") + QString::fromStdString(*controller.state().mvMeltText));

    controller.applySettings({{"language", "fr"}});
    EXPECT_EQ(card->title().toStdString(), tr("fr", "meltValue"));
    EXPECT_EQ(find<QPushButton>(card, "mv-calculate")->text().toStdString(), tr("fr", "calculate"));
    // In French the melt line begins with the translated label, so only the labels change.
    EXPECT_TRUE(textOf(card, "mv-melt").startsWith(QString::fromStdString(tr("fr", "melt"))));
    QTest::mouseClick(find<QPushButton>(card, "mv-math"), Qt::LeftButton);
    EXPECT_TRUE(controller.state().showMath);
}

TEST_F(CardsTest, CombinationListChangesOnlyTheRowsALineTouches)
{
    auto* card = new CombinationCard(controller, &window);
    show();
    auto* lines = find<QTableView>(card, "cc-lines");
    auto* empty = find<QLabel>(card, "cc-empty");
    EXPECT_EQ(lines->model()->rowCount(), 0);
    EXPECT_TRUE(empty->isVisible());

    // Each ComboItem gives metal, purity, weight, unit and USD value, then two empty fields; the
    // total adds the values, 100 + 20 = 120.
    controller.setComboItems({{"Gold", "14k", 1, "ozt", 100, {}, {}}, {"Silver", "", 2.5, "grams", 20, {}, {}}});
    ASSERT_EQ(lines->model()->rowCount(), 2);
    EXPECT_FALSE(empty->isVisible());
    // Column 2 shows the weight with two decimals, 2.5 as "2.50".
    EXPECT_EQ(cellText(lines, 1, 2), QStringLiteral("2.50"));
    EXPECT_EQ(textOf(card, "cc-total"), QStringLiteral("Total: $120.00"));

    QAbstractItemModel* model = lines->model();
    // The spies start after the first fill, so they count only the changes made below.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    // An added line is one new row; the rows there keep their texts and the total follows.
    priceEveryMetal(2000);
    EXPECT_EQ(changed.count(), 0) << "prices in the same currency leave every line's text";
    // Unit and weight are set in the controller, then the card's Add button makes the line.
    controller.setUnit(ItemSection::Combo, "ozt");
    controller.setFieldText(CalculatorField::CcWeight, "1");
    QTest::mouseClick(find<QPushButton>(card, "cc-add"), Qt::LeftButton);
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(inserted.count(), 1);
    // The second argument of rowsInserted is the first new row, 2: the line is appended after the
    // two already there.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    // No reset and no dataChanged means the two old rows are neither rebuilt nor redrawn.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(cellText(lines, 0, 0), QStringLiteral("Gold"));
    EXPECT_EQ(cellText(lines, 1, 4), QStringLiteral("$20.00"));
    // The new line's value comes from the controller's pricing, so the test reads it back and
    // checks the total as 120 plus that value.
    const double added = controller.state().comboItems.at(2).valueUsd;
    EXPECT_GT(added, 0);
    EXPECT_EQ(textOf(card, "cc-total"), QStringLiteral("Total: ") + controller.displayMoney(120 + added));

    // Settings that change no text of a line leave every row; the headings follow the language.
    controller.applySettings({{"retailDiscount", 50}});
    controller.applySettings({{"language", "de"}});
    // Neither the retail discount nor the language touches a line's text, so no row changes, while
    // the header is translated.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString().toStdString(), tr("de", "colMetal"));
    controller.applySettings({{"language", "en"}});

    // The selected line is marked; remove takes it out as one row.
    controller.selectComboLine(1);
    // Only the selected row carries a background, theme::chosenLine; the others return no
    // background value and keep the view's own.
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), theme::chosenLine);
    EXPECT_FALSE(model->index(0, 0).data(Qt::BackgroundRole).isValid());
    QTest::mouseClick(find<QPushButton>(card, "cc-remove"), Qt::LeftButton);
    ASSERT_EQ(removed.count(), 1);
    // Remove takes out row 1, the selected Silver line, as a single row.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cellText(lines, 0, 0), QStringLiteral("Gold"));
    // The total loses the Silver line's 20: it is now 100 plus the added line.
    EXPECT_EQ(textOf(card, "cc-total"), QStringLiteral("Total: ") + controller.displayMoney(100 + added));
    EXPECT_EQ(reset.count(), 0);

    // Another currency: the same rows, their values in it.
    controller.applySettings({{"currency", "EUR"}});
    // The rate is applied after the currency change. At 2, the Gold line's $100 shows as €50.00 in
    // the same row, with no reset.
    controller.applyPrices({}, RateMap {{"EUR", 2}});
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(cellText(lines, 0, 4), QStringLiteral("€50.00"));
    EXPECT_EQ(cellText(lines, 0, 0), QStringLiteral("Gold"));

    QTest::mouseClick(find<QPushButton>(card, "cc-clear"), Qt::LeftButton);
    // Clear empties the model, brings the empty label back and sets the total to zero in the
    // display currency.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(textOf(card, "cc-empty").toStdString(), tr("en", "noItems"));
    EXPECT_EQ(textOf(card, "cc-total"), QStringLiteral("Total: ") + controller.displayMoney(0));
}

// A hand-valued line added the way the Other view adds it, its name as long as wanted.
void addOtherLine(CalculatorController& controller, const std::string& name)
{
    // addOtherItem is called only after the weight, name and value fields hold the line's data.
    controller.setFieldText(CalculatorField::CcWeight, "1");
    controller.setFieldText(CalculatorField::OtherName, name);
    controller.setFieldText(CalculatorField::OtherValue, "5");
    controller.addOtherItem();
}

std::array<int, 5> columnWidths(const CombinationCard* card)
{
    // Widths of the card's five table columns, 0 to 4, as the view holds them now.
    const auto* lines = card->findChild<QTableView*>(QStringLiteral("cc-lines"));
    std::array<int, 5> widths {};
    for (int column = 0; column < 5; ++column)
        widths[static_cast<std::size_t>(column)] = lines->columnWidth(column);
    return widths;
}

TEST_F(CardsTest, CombinationColumnsFollowTheLinesAsIfGivenAtOnce)
{
    auto* card = new CombinationCard(controller, &window);
    // The same 700 × 400 size that freshWidths uses, so the two lists are compared at one width.
    card->resize(700, 400);
    show();
    controller.setComboItems({{"Gold", "14k", 1, "ozt", 100, {}, {}}, {"Silver", "", 2.5, "grams", 20, {}, {}}});
    // The same lines given at once to a new list of the same width.
    const auto freshWidths = [this] {
        // The local widget and the second card in it are destroyed when the lambda returns; only
        // the widths are kept.
        QWidget other;
        auto* fresh = new CombinationCard(controller, &other);
        fresh->resize(700, 400);
        other.show();
        return columnWidths(fresh);
    };
    const std::array<int, 5> shortLines = columnWidths(card);
    // Comparing with a fresh card checks that updating lines one by one sizes the columns as
    // giving them all at once would.
    EXPECT_EQ(shortLines, freshWidths());

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a line with a long name added",
         [this] {
             addOtherLine(controller,
                          "Grandmother's cutlery, twelve pieces with the serving spoons and the cake server");
         }},
        {"every value in another currency",
         [this] {
             controller.applySettings({{"currency", "EUR"}});
             // With a rate of 1e6 each USD value is divided by it, so $100 shows as €0.00 and the
             // value column needs less room.
             controller.applyPrices({}, RateMap {{"EUR", 1e6}});
         }},
        {"the long line removed",
         [this] {
             // The long line is the third, index 2, after the two lines set at the start.
             controller.selectComboLine(2);
             controller.removeComboItem();
         }},
    };
    std::array<int, 5> previous = shortLines;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const std::array<int, 5> widths = columnWidths(card);
        EXPECT_EQ(widths, freshWidths());
        // Without a change at each step, matching the fresh widths would not show that the columns
        // followed that step.
        EXPECT_NE(widths, previous) << "each step changes what a column needs";
        previous = widths;
    }
}

// What the window shows of the list is what the list draws afresh, whether a line comes or
// goes in sight or below it.
TEST_F(CardsTest, CombinationListOnScreenIsTheListDrawnAfresh)
{
    // Per case: how many lines the list starts with, whether it is scrolled to its end, whether a
    // line is added or one in sight is removed, and whether the visible rows should look different
    // afterwards.
    struct Case {
        const char* what;
        int lines;
        bool scrolledToEnd;
        bool add; // else a line in sight is removed
        bool changesInSight;
    };
    const Case cases[] = {
        {"added in sight", 3, false, true, true},
        {"added below sight", 30, false, true, false},
        {"added at the end in sight, scrolled to the end", 30, true, true, true},
        {"removed, the rows below move up", 30, false, false, true},
        {"removed at the end, the rows above move down", 30, true, false, true},
    };
    // The window is shown once. Each case puts a new card in it and deletes that card at its end,
    // so only one card is drawn at a time.
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* card = new CombinationCard(controller, &window);
        card->resize(700, 700); // room for every part: none drawn over the list
        card->show();
        std::vector<ComboItem> items;
        for (int i = 0; i < c.lines; ++i)
            items.push_back({"Line " + std::to_string(i), "14k", 1, "ozt", 100.0 + i, {}, {}});
        controller.setComboItems(items);
        auto* lines = find<QTableView>(card, "cc-lines");
        // The viewport is the part of the table the rows are drawn in.
        QWidget* rows = lines->viewport();
        if (c.scrolledToEnd)
            lines->scrollToBottom();
        const auto onScreen = [&] {
            // Takes the window as the screen shows it and cuts out the viewport's rectangle,
            // mapped into window coordinates. Both images are converted to RGB32 so == compares
            // pixels, not image formats.
            const QRect area(rows->mapTo(&window, QPoint(0, 0)), rows->size());
            return window.screen()
                ->grabWindow(window.winId())
                .copy(area)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto afresh = [&] { return rows->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // The screen catches up with the new card only after events are processed, so this is
        // waited for before `before` is taken.
        ASSERT_EVENTUALLY(onScreen() == afresh());
        const QImage before = afresh();
        // The scroll range before the change shows below when the list has laid out its new line
        // count.
        const int scrollRange = lines->verticalScrollBar()->maximum();
        if (c.add) {
            addOtherLine(controller, "Added");
        } else {
            // The row at the vertical middle of the viewport is one in sight; selecting it makes
            // it the line removeComboItem takes.
            controller.selectComboLine(lines->rowAt(rows->height() / 2));
            controller.removeComboItem();
        }
        // The list lays out after a round of events: its scroll bar then counts the lines.
        if (c.lines > 9) {
            ASSERT_EVENTUALLY(lines->verticalScrollBar()->maximum() != scrollRange);
        }
        EXPECT_EVENTUALLY(onScreen() == afresh());
        // With 30 lines and no scrolling, a line added at row 30 lies below the viewport, so the
        // visible pixels stay as they were; every other case changes them.
        EXPECT_EQ(afresh() != before, c.changesInSight);
        // Deleting the card keeps a single card in the window; the next case's setComboItems
        // replaces the controller's lines.
        delete card;
    }
}

TEST_F(CardsTest, UnitConverterShowsTheConversionOfTheTypedValue)
{
    auto* card = new UnitConverterCard(controller, &window);
    show();
    EXPECT_EQ(textOf(card, "uc-result"), QStringLiteral("Result: —"));
    struct Case {
        const char* value;
        const char* from;
        const char* to;
        const char* shown;
    };
    // 1 ozt is 20 dwt and 31.1035 grams is 1 ozt. "1,5", with a decimal comma, is not read as a
    // number, so the result stays a dash.
    const Case cases[] = {
        {"1", "ozt", "dwt", "Result: 20.0000 dwt"},
        {"31.1035", "grams", "ozt", "Result: 1.0000 ozt"},
        {"1,5", "ozt", "grams", "Result: —"},
    };
    for (const Case& c : cases) {
        // Units are set before the value, and the value field and both pickers must show what the
        // controller holds.
        controller.setConverterUnits(c.from, c.to);
        controller.setFieldText(CalculatorField::UcValue, c.value);
        EXPECT_EQ(find<QLineEdit>(card, "uc-value")->text(), QString::fromLatin1(c.value));
        EXPECT_EQ(find<PickerWidget>(card, "uc-from")->comboBox()->currentText(), QString::fromLatin1(c.from));
        EXPECT_EQ(find<PickerWidget>(card, "uc-to")->comboBox()->currentText(), QString::fromLatin1(c.to));
        EXPECT_EQ(textOf(card, "uc-result"), QString::fromUtf8(c.shown)) << c.value;
    }
    // What a person types reaches the controller.
    auto* field = find<QLineEdit>(card, "uc-value");
    field->clear();
    // Typing goes through the field into controller state. The units of the last case still hold,
    // so 2 ozt gives 2 × 31.1035 = 62.2070 grams.
    QTest::keyClicks(field, QStringLiteral("2"));
    EXPECT_EQ(controller.state().ucValue, "2");
    EXPECT_EQ(textOf(card, "uc-result"), QStringLiteral("Result: 62.2070 grams"));
    controller.applySettings({{"language", "es"}});
    EXPECT_EQ(card->title().toStdString(), tr("es", "unitConverter"));
}
