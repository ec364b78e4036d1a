// The coin controls: on their own offscreen, then on the real calculator screen with the
// shipped catalogue (and, for dates fetched on demand, the sample server's catalogue).
#include "base/i18n.h"
#include "sample_server_process.h"
#include "screens/calculator_screen.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui/ui_support.h"
#include "widgets/coin_controls.h"
#include "widgets/coin_picker.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Turns UTF-8 std::string text into a QString.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The English text for a translation key.
std::string en(const char* key)
{
    return tr("en", key);
}

// Dollars as the screen writes them: 1440 becomes $1440.00, the form the book line shows.
QString money(double usd)
{
    return q(formatCurrency("$", usd));
}

} // namespace

// ---- The controls on their own -----------------------------------------------------------

TEST(CoinControls, FieldDrillDownAndBookLineShowWhatTheyAreGiven)
{
    // The field gets a label too long for 170 by 80. Its text keeps the label whole, while what it
    // shows is cut to two lines ending in an ellipsis.
    CoinField field;
    int taps = 0;
    field.setOnTap([&] { ++taps; });
    field.resize(170, 80);
    field.show();
    const QString label = QStringLiteral("United States – $20 Saint-Gaudens, Motto In God We Trust (1908–1933)");
    field.setDescription(QStringLiteral("Coin"), label, false);
    EXPECT_EQ(field.text(), label);
    EXPECT_FALSE(field.isPlaceholder());
    const QString shown = field.shownText();
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    // A click and the space key each count as one tap.
    QTest::mouseClick(field.box(), Qt::LeftButton);
    QTest::keyClick(field.box(), Qt::Key_Space);
    EXPECT_EQ(taps, 2);
    // With the placeholder flag set, the given text is shown exactly as is.
    field.setDescription(QStringLiteral("Coin"), QStringLiteral("Select a coin…"), true);
    EXPECT_TRUE(field.isPlaceholder());
    EXPECT_EQ(field.shownText(), QStringLiteral("Select a coin…"));

    CoinDrillDown drillDown;
    std::vector<QString> picks;
    drillDown.setOnDatePicked([&](const std::optional<QString>& text) { picks.push_back(text.value_or(QString())); });
    // An index of -1 chooses no date, so the date picker shows nothing. The grades' index 1 shows
    // MS 65.
    drillDown.setDates(QStringLiteral("Date / Mint …"), {QStringLiteral("1910"), QStringLiteral("1911")}, -1);
    drillDown.setGrades(QStringLiteral("NGC Grade"), {QStringLiteral("XF 40"), QStringLiteral("MS 65")}, 1);
    EXPECT_EQ(drillDown.datePicker()->shownValue(), QString()) << "nothing chosen shows nothing";
    EXPECT_EQ(drillDown.datePicker()->label(), QStringLiteral("Date / Mint …"));
    EXPECT_EQ(drillDown.gradePicker()->shownValue(), QStringLiteral("MS 65"));
    // Picking 1911 calls the date callback with that text. A pick of nothing would be recorded as
    // an empty text.
    pick(drillDown.datePicker(), QStringLiteral("1911"));
    EXPECT_EQ(picks, std::vector<QString> {QStringLiteral("1911")});
    drillDown.resize(500, 60);
    drillDown.show();
    // At 500 wide, the date picker gets about three parts to the grade picker's two.
    EXPECT_NEAR(double(drillDown.datePicker()->width()) / drillDown.gradePicker()->width(), 1.5, 0.1) << "3 : 2";

    CoinBookLine line;
    line.setTexts(QStringLiteral("Mintage 11,634 · NGC test"), QStringLiteral("Book: $1440.00"));
    EXPECT_EQ(line.facts(), QStringLiteral("Mintage 11,634 · NGC test"));
    EXPECT_EQ(line.book(), QStringLiteral("Book: $1440.00"));
}

TEST(CoinControls, PickerCardKeepsTheKeyboardInItsSearchField)
{
    QWidget host;
    host.resize(600, 500);
    QLineEdit search;
    // The card takes key presses from the search field it is given, so arrows and Return typed
    // there move and pick in its list.
    auto* card = new CoinPickerCard(&search, &host, &host);
    std::vector<std::size_t> picked;
    int closed = 0;
    card->onPicked = [&](std::size_t index) { picked.push_back(index); };
    card->onClose = [&] { ++closed; };
    // Each row is header flag, name, detail, coin index and selected flag. Rows 0 and 3 are
    // country headers, and onPicked receives the coin index (4, 7 or 9), not the row number.
    card->setRows({{true, QStringLiteral("United States"), QString(), 0, false},
                   {false, QStringLiteral("Eagle"), QStringLiteral("$10 · 1907–1933 · 0.4838 ozt"), 4, false},
                   {false, QStringLiteral("Double Eagle"), QStringLiteral("$20"), 7, true},
                   {true, QStringLiteral("Austria"), QString(), 0, false},
                   {false, QStringLiteral("100 Corona"), QString(), 9, false}});
    host.show();
    // The host is 500 high, so the card is capped at 400.
    EXPECT_LE(card->maximumHeight(), 400) << "at most 80 % of the screen";
    QListWidget* list = card->list();
    EXPECT_EQ(list->currentRow(), 2) << "the chosen coin is highlighted";
    EXPECT_TRUE(list->item(2)->data(CoinPickerCard::SelectedRole).toBool());

    struct Step {
        Qt::Key key;
        int row; // highlighted after the key
    };
    // Headers are skipped and the ends hold. Down from row 2 jumps the header to row 4 and stays
    // there; Up goes to 2, then 1, and stays at 1 because row 0 is a header; Page Down lands on
    // the last coin.
    const Step steps[] = {{Qt::Key_Down, 4}, {Qt::Key_Down, 4}, {Qt::Key_Up, 2},
                          {Qt::Key_Up, 1},   {Qt::Key_Up, 1},   {Qt::Key_PageDown, 4}};
    for (const Step& step : steps) {
        QTest::keyClick(&search, step.key);
        EXPECT_EQ(list->currentRow(), step.row) << "key " << step.key;
    }
    // Return picks the highlighted row 4, reported as its coin index 9.
    QTest::keyClick(&search, Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::size_t> {9});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(picked.size(), 1u) << "a header is no coin";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(picked, (std::vector<std::size_t> {9, 4}));
    // Escape in the search field and the close button each call onClose once.
    QTest::keyClick(&search, Qt::Key_Escape);
    QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 2);
}

// ---- On the calculator screen ------------------------------------------------------------

namespace {

// The calculator screen on the bundled catalogue, with a spot price of 2000 for gold metals and 30
// for all others.
class CoinScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogue = bundled();
        window.resize(1100, 900);
        screen =
            new CalculatorScreen(platform, {services.clock, services.apiLog, *catalogue, services.orlixApi}, &window);
        screen->resize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        FactorMap prices;
        for (const std::string& choice : metalChoices())
            prices[choice] = baseMetal(choice) == BaseMetal::Gold ? 2000 : 30;
        screen->controller().applyPrices(prices);
    }

    // The shipped catalogue, as loaded when the server cannot be reached.
    std::unique_ptr<NumismaticService> bundled(bool load = true)
    {
        NumismaticConfig config;
        config.baseUrl = QStringLiteral("https://127.0.0.1:1");
        auto service = std::make_unique<NumismaticService>(services.apiLog, config);
        // With load false the service comes back unloaded, like a catalogue still on its way.
        if (load) {
            service->load();
            // Waits up to ten seconds for loaded.
            EXPECT_TRUE(ORLIX_WAIT_FOR(service->loaded, 10000));
        }
        return service;
    }

    std::shared_ptr<NumismaticType> typeWithKey(const std::string& key) const
    {
        // Searches the catalogue the screen's controller holds, which a test may have swapped. A
        // missing key fails the test and returns null.
        for (const auto& type : screen->controller().numismatic().types) {
            if (type->key == key)
                return type;
        }
        ADD_FAILURE() << "no type " << key;
        return nullptr;
    }

    void type(const char* field, const QString& text)
    {
        // Clears the field and types key by key, so the screen receives the text as a user's
        // typing.
        auto* edit = find<QLineEdit>(screen, field);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void press(const char* button) { QTest::mouseClick(find<QPushButton>(screen, button), Qt::LeftButton); }
    // Picks an item by its text in the named picker, as a user would.
    void choose(const char* picker, const QString& item) { pick(find<PickerWidget>(screen, picker), item); }
    PickerWidget* picker(const char* name) { return find<PickerWidget>(screen, name); }
    CoinField* field(const char* name) { return find<CoinField>(screen, name); }
    CoinBookLine* bookLine(const char* name) { return find<CoinBookLine>(screen, name); }

    CoinPickerCard* card() const
    {
        // The card exists only while the coin picker layer is open, and is null otherwise.
        QWidget* layer = screen->viewLayer(CalculatorScreen::View::CoinPicker);
        return layer ? layer->findChild<CoinPickerCard*>() : nullptr;
    }
    void openPicker(const char* coinField)
    {
        QTest::mouseClick(field(coinField)->box(), Qt::LeftButton);
        // If no card opened, the failure message shows the screen's alert, if there is one.
        ASSERT_NE(card(), nullptr) << takeAlert();
    }
    // Clicks the first coin row showing name.
    void clickCoin(const QString& name)
    {
        QListWidget* list = card()->list();
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString() << " is not listed";
        // Scrolls the row into view first, so the click point lies inside the viewport.
        list->scrollToItem(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
    }
    void pickCoin(const char* coinField, const std::string& key)
    {
        openPicker(coinField);
        clickCoin(q(typeWithKey(key)->name));
        // Waits until the card has closed after the pick.
        ASSERT_EVENTUALLY(card() == nullptr);
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < card()->list()->count(); ++i)
            texts << card()->list()->item(i)->text();
        return texts;
    }

    std::string takeAlert() const { return orlix::testing::takeAlert(*screen); }

    ScreenServices services;
    std::unique_ptr<NumismaticService> catalogue; // outlives the screen
    platform::Platform platform;
    // The window deletes the screen it holds. Because it is declared after the catalogue and the
    // platform, it is destroyed before them, and the screen goes with it.
    QWidget window;
    CalculatorScreen* screen = nullptr;
};

} // namespace

TEST_F(CoinScreenTest, CoinFieldSaysWhatTheCatalogueHolds)
{
    // Three catalogues: one never loaded, one marked loaded but holding no coins, and the
    // fixture's full one.
    auto loading = bundled(false);
    auto empty = bundled(false);
    empty->loaded = true;
    struct Case {
        NumismaticService* catalogue;
        const char* text;
        std::string alert; // on tapping the field
    };
    // An alert reads metal|message. With the full catalogue there is no alert and the picker opens
    // instead.
    const Case cases[] = {
        {loading.get(), "numLoading", "Gold - Numismatic|" + en("numLoading")},
        {empty.get(), "numNoData", "Gold - Numismatic|" + en("numNoData")},
        {catalogue.get(), "numPickCoin", ""},
    };
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    for (const Case& c : cases) {
        // Swaps the catalogue the screen reads, and the coin field shows the matching placeholder
        // right away.
        screen->controller().setNumismatic(*c.catalogue);
        EXPECT_EQ(field("mv-coin")->text(), q(en(c.text)));
        EXPECT_TRUE(field("mv-coin")->isPlaceholder());
        QTest::mouseClick(field("mv-coin")->box(), Qt::LeftButton);
        EXPECT_EQ(takeAlert(), c.alert) << c.text;
        EXPECT_EQ(card() != nullptr, c.alert.empty()) << c.text;
    }

    // The start-up work loads the catalogue and redraws.
    screen->controller().closeNumPicker();
    screen->controller().setNumismatic(*loading);
    // initState loads the catalogue set on the controller, and the field changes once that
    // catalogue is loaded.
    screen->initState();
    ASSERT_EVENTUALLY(field("mv-coin")->text() == q(en("numPickCoin")));
    EXPECT_TRUE(loading->loaded);
}

TEST_F(CoinScreenTest, PickerSearchesListsByCountryAndPicksACoin)
{
    // The numismatic metal swaps the purity picker for the coin field and the date and grade
    // pickers. It counts only in "each" and shows a dash on the book line until a coin is picked.
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    EXPECT_TRUE(field("mv-coin")->isVisible());
    EXPECT_FALSE(picker("mv-purity")->isVisible());
    EXPECT_TRUE(find<QWidget>(screen, "mv-coin-dates")->isVisible());
    EXPECT_EQ(picker("mv-unit")->items(), QStringList {QStringLiteral("each")});
    EXPECT_EQ(bookLine("mv-coin-book")->book(), QStringLiteral("Book: —"));
    EXPECT_EQ(bookLine("mv-coin-book")->facts(), QString());

    // Opening the picker puts the focus in its search field.
    openPicker("mv-coin");
    auto* search = find<QLineEdit>(screen, "coin-picker-search");
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(search->placeholderText(), q(en("numSearch")));
    EXPECT_EQ(textOf(card(), "coin-picker-title"), QStringLiteral("Gold - Numismatic"));
    EXPECT_EQ(textOf(card(), "coin-picker-catalogue"), QStringLiteral("59 coins · ") + q(catalogue->source));
    // The list holds coins and headers together: 59 + 13 = 72 rows, and the first is a header.
    EXPECT_EQ(card()->list()->count(), 59 + 13) << "59 coins under 13 country headers";
    QListWidgetItem* first = card()->list()->item(1);
    EXPECT_EQ(card()->list()->item(0)->text(), QStringLiteral("United States"));
    EXPECT_EQ(first->text(), QStringLiteral("Gold Dollar, Type 1"));
    EXPECT_EQ(first->data(CoinPickerCard::DetailRole).toString(), QStringLiteral("$1 · 1849–1854 · 0.0484 ozt"));

    // The search ignores case and is kept in the screen's state. The eight rows left, headers
    // included, begin with the United Kingdom header.
    QTest::keyClicks(search, QStringLiteral("SOVEREIGN"));
    EXPECT_EQ(screen->state().numSearch, "SOVEREIGN");
    EXPECT_EQ(rowTexts().size(), 8);
    EXPECT_EQ(rowTexts().front(), QStringLiteral("United Kingdom"));
    // From the first sovereign, Down and then Return picks the second one.
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return); // the second sovereign
    ASSERT_EVENTUALLY(card() == nullptr);
    const auto jubilee = typeWithKey("gb-sovereign-victoria-jubilee-head");
    EXPECT_EQ(screen->state().mvNum.type, jubilee);
    EXPECT_EQ(field("mv-coin")->text(), q(jubilee->label()));
    EXPECT_FALSE(field("mv-coin")->isPlaceholder());
    EXPECT_EQ(picker("mv-coin-date")->shownValue(), q(en("numAnyDate")));
    // The date picker offers "any date" plus each of the coin's dates.
    EXPECT_EQ(picker("mv-coin-date")->items().size(), 1 + static_cast<int>(jubilee->dates->size()));
    // The grade shown is the default picked from the type values and grades, and the book shows
    // that grade's type value.
    const std::string grade = *NumSel::defaultGrade(jubilee->typeValues, jubilee->grades);
    EXPECT_EQ(picker("mv-coin-grade")->shownValue(), q(catalogue->gradeLabel(grade)));
    EXPECT_EQ(bookLine("mv-coin-book")->book(), QStringLiteral("Book: ") + money(*valueOf(jubilee->typeValues, grade)));
    // With the bundled catalogue, the facts give its generation and mark it as bundled.
    EXPECT_EQ(bookLine("mv-coin-book")->facts(), q("NGC " + catalogue->generated + " (bundled)"));

    // Opened again: an empty search, the chosen coin highlighted; closing changes nothing.
    for (const char* way : {"escape", "close", "outside"}) {
        openPicker("mv-coin");
        EXPECT_TRUE(search->text().isEmpty());
        EXPECT_EQ(card()->list()->currentItem()->text(), q(jubilee->name)) << way;
        EXPECT_TRUE(card()->list()->currentItem()->data(CoinPickerCard::SelectedRole).toBool());
        // way is a pointer, so it is compared as a std::string rather than by address.
        if (way == std::string("escape"))
            QTest::keyClick(search, Qt::Key_Escape);
        else if (way == std::string("close"))
            QTest::mouseClick(card()->closeButton(), Qt::LeftButton);
        else
            QTest::mouseClick(screen->viewLayer(CalculatorScreen::View::CoinPicker), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EVENTUALLY(card() == nullptr) << way;
        EXPECT_EQ(screen->state().mvNum.type, jubilee) << way;
    }

    // Another metal and back: the selection stays.
    choose("mv-metal", QStringLiteral("Gold"));
    // For plain gold the coin field is hidden. Coming back shows the coin chosen before.
    EXPECT_FALSE(field("mv-coin")->isVisible());
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    EXPECT_EQ(field("mv-coin")->text(), q(jubilee->label()));
}

// Names of one series differ at their end ("..., No Motto" and "..., With Motto"): every name
// shows whole, a long one on a second line of its row, at the narrowest the picker gets.
TEST_F(CoinScreenTest, PickerShowsEveryCoinsNameWhole)
{
    // Shrinks the window and the screen to 1024 by 700, which narrows the list.
    window.resize(1024, 700);
    screen->resize(window.size());
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    openPicker("mv-coin");
    QListWidget* list = card()->list();
    ASSERT_EVENTUALLY(list->isVisible());
    // Rows are measured with a 13 px font for the name and an 11 px font for the detail.
    QFont name = list->font();
    name.setPixelSize(13);
    QFont detail = list->font();
    detail.setPixelSize(11);
    // The room for the name: the viewport width less 12 px and the 30 px beside the chevron.
    const int width = list->viewport()->width() - 12 - 30; // beside the chevron
    int twoLines = 0;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->data(CoinPickerCard::HeaderRole).toBool())
            continue;
        // The chosen row's name is bold and so wider, so it is measured bold.
        name.setBold(item->data(CoinPickerCard::SelectedRole).toBool());
        const QFontMetrics metrics(name);
        // A row needs the height of its name wrapped at that width, plus one detail line, plus 8
        // px.
        const int needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, item->text()).height() +
            QFontMetrics(detail).height() + 8;
        EXPECT_GE(list->visualItemRect(item).height(), needed) << item->text().toStdString();
        twoLines += metrics.horizontalAdvance(item->text()) > width ? 1 : 0;
    }
    // If no name wrapped, the test would not show that second lines fit.
    EXPECT_GT(twoLines, 0) << "no name is long enough to need a second line at " << width << " px";
}

TEST_F(CoinScreenTest, ChangingTheDateKeepsTheGradeWhenTheDateHasIt)
{
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    // Picks the type 1 gold dollar and its MS 65 grade, which the state keeps under the key MS65.
    pickCoin("mv-coin", "us-1-gold-type1");
    choose("mv-coin-grade", QStringLiteral("MS 65"));
    EXPECT_EQ(screen->state().mvNum.grade, "MS65");
    struct Case {
        const char* date;
        const char* grade;
        const char* book;
        const char* facts;
    };
    // The 1849 Open Wreath has MS 65 and keeps it. The 1849-C does not, so the grade falls to VF
    // 20, which the later dates and the type value then keep. Only the dated entries show a
    // mintage.
    const Case cases[] = {
        {"1849 Open Wreath", "MS 65", "Book: $5080.00", "Mintage 688,567 · NGC "},
        {"1849-C Closed Wreath", "VF 20", "Book: $1440.00", "Mintage 11,634 · NGC "},
        {"1849-D", "VF 20", "Book: $1590.00", "Mintage 21,588 · NGC "},
        {"Type value (any common date)", "VF 20", "Book: $290.00", "NGC "},
    };
    for (const Case& c : cases) {
        choose("mv-coin-date", QString::fromUtf8(c.date));
        EXPECT_EQ(picker("mv-coin-date")->shownValue(), QString::fromUtf8(c.date));
        EXPECT_EQ(picker("mv-coin-grade")->shownValue(), QString::fromLatin1(c.grade)) << c.date;
        EXPECT_EQ(bookLine("mv-coin-book")->book(), QString::fromLatin1(c.book)) << c.date;
        EXPECT_TRUE(bookLine("mv-coin-book")->facts().startsWith(QString::fromUtf8(c.facts)))
            << c.date << ": " << bookLine("mv-coin-book")->facts().toStdString();
    }
}

TEST_F(CoinScreenTest, CalculateAddAndQueryValueTheCoinAtItsBookValue)
{
    // Numismatic items are valued at 90 % of book.
    screen->controller().applySettings({{"numismaticPct", 90}});
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    pickCoin("mv-coin", "us-1-gold-type1");
    choose("mv-coin-date", QStringLiteral("1849-C Closed Wreath"));
    // For a coin, the weight field holds a count of coins.
    type("mv-weight", QStringLiteral("2"));
    press("mv-calculate");
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ(textOf(screen, "mv-melt"), QStringLiteral("Melt: $2592.00")); // 2 x 1440 x 0.90
    ASSERT_TRUE(screen->state().mathDetails);
    const auto& rows = screen->state().mathDetails->rows;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Metal", "Gold - Numismatic"},
        {"Coin", "United States – Gold Dollar, Type 1 (1849–1854)"},
        {"Date / Mint", "1849-C Closed Wreath"},
        {"NGC Grade", "VF 20"},
        {"Mintage", "11,634"},
        {"Book Value", "$1440.00 (NGC " + catalogue->generated + ")"},
        {"Quantity", "2.0"},
        {"Numismatic %", "90.0%"},
        {"Retail disc.", "100.0%"},
        {"Gold Content", "0.0967 ozt = $193.48 @ spot"},
    };
    // Gold Content is the two coins' ounces at the fixture's $2000 gold spot. Book Value names the
    // catalogue's generation.
    EXPECT_EQ(rows, expected);

    // The query goes by book, not by spot.
    press("mv-query");
    // An offer of 2736 against a book of 2 × 1440 = 2880 is 95.0 %.
    type("query-offer", QStringLiteral("2736"));
    press("query-calculate");
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ(screen->state().queryResult, "95.0% of book");
    press("query-close");

    // The combination: name and date, the grade's label, counted in "each".
    choose("cc-metal", QStringLiteral("Gold - Numismatic"));
    EXPECT_TRUE(bookLine("cc-coin-book")->isVisible());
    // The combination section starts with no coin, even though the melt section has one.
    EXPECT_EQ(screen->state().ccNum.type, nullptr) << "each section has its own coin";
    pickCoin("cc-coin", "us-1-gold-type1");
    type("cc-weight", QStringLiteral("3"));
    press("cc-add");
    EXPECT_EQ(takeAlert(), "");
    // Changing the date after adding leaves the first line as it was.
    choose("cc-coin-date", QStringLiteral("1849 Open Wreath"));
    type("cc-weight", QStringLiteral("1"));
    press("cc-add");
    ASSERT_EQ(screen->state().comboItems.size(), 2u);
    // A line's metal column holds the coin's name plus any date, and its purity column holds the
    // grade label.
    const ComboItem& typeLine = screen->state().comboItems[0];
    EXPECT_EQ(typeLine.metal, "Gold Dollar, Type 1");
    EXPECT_EQ(typeLine.purity, "VF 20");
    EXPECT_EQ(typeLine.unit, "each");
    EXPECT_EQ(typeLine.weight, 3);
    // Three coins at the VF 20 type value of 290, at 90 %, come to 783.
    EXPECT_DOUBLE_EQ(typeLine.valueUsd, 3 * 290 * 0.9);
    EXPECT_EQ(screen->state().comboItems[1].metal, "Gold Dollar, Type 1 1849 Open Wreath");
    // One 1849 Open Wreath at a book of 305, taken at 90 %.
    EXPECT_DOUBLE_EQ(screen->state().comboItems[1].valueUsd, 305 * 0.9);
}

TEST_F(CoinScreenTest, EveryValuationStopsWithoutCoinOrBookValue)
{
    auto bare = std::make_shared<NumismaticType>();
    bare->key = "hand-no-values";
    bare->name = "Pattern Piece";
    bare->country = "United States";
    // Added to the catalogue object the screen reads, so selectNumType can choose it.
    catalogue->types.push_back(bare); // no type values, and no dates anywhere
    const std::string noCoin = "Gold - Numismatic|" + en("numSelectCoin");
    const std::string noValue = "Gold - Numismatic|" + en("numNoValue");
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    // Each valuation is tried twice: once with no coin chosen and once with the bare coin.
    const Action actions[] = {
        {"calculate", [&] { press("mv-calculate"); }},
        {"add", [&] { press("cc-add"); }},
        {"query",
         [&] {
             screen->controller().setViewOpen(CalculatorView::Query, true);
             type("query-offer", QStringLiteral("100"));
             press("query-calculate");
         }},
    };
    choose("mv-metal", QStringLiteral("Gold - Numismatic"));
    choose("cc-metal", QStringLiteral("Gold - Numismatic"));
    type("mv-weight", QStringLiteral("1"));
    for (const Action& action : actions) {
        // Before each action, both sections are reset and the query is closed. cc-weight is typed
        // again because type() clears it first.
        screen->controller().clearNumSel(ItemSection::Melt);
        screen->controller().clearNumSel(ItemSection::Combo);
        screen->controller().setViewOpen(CalculatorView::Query, false);
        type("cc-weight", QStringLiteral("1"));
        action.run();
        EXPECT_EQ(takeAlert(), noCoin) << action.name;
        screen->controller().setViewOpen(CalculatorView::Query, false);
        screen->controller().selectNumType(ItemSection::Melt, bare);
        screen->controller().selectNumType(ItemSection::Combo, bare);
        // Waits until neither section is still loading dates for the bare coin.
        ASSERT_EVENTUALLY(!screen->state().mvNum.loadingDates && !screen->state().ccNum.loadingDates);
        EXPECT_FALSE(screen->state().mvNum.grade);
        EXPECT_TRUE(picker("mv-coin-grade")->items().isEmpty());
        action.run();
        EXPECT_EQ(takeAlert(), noValue) << action.name;
    }
    // No action left a combination line, a melt text or a query result.
    EXPECT_TRUE(screen->state().comboItems.empty());
    EXPECT_FALSE(screen->state().mvMeltText);
    EXPECT_FALSE(screen->state().queryResult);
}

// A live sample server whose date answers arrive 300 ms late. The server's certificate is checked
// against the test authority.
TEST(CoinScreenLive, DatesArriveOnDemandAndALateAnswerIsNotApplied)
{
    SampleServerProcess server;
    ASSERT_TRUE(server.started());
    NumismaticConfig config;
    config.baseUrl = server.baseUrl(QStringLiteral("cat-slow-dates-300"));
    config.caCertificates = SampleServerProcess::testAuthority();
    ScreenServices services;
    NumismaticService catalogue(services.apiLog, config);
    catalogue.load();
    ASSERT_EVENTUALLY(catalogue.loaded);
    // live is set, so the catalogue came from the server rather than the bundled copy.
    ASSERT_TRUE(catalogue.live);
    platform::Platform platform;
    QWidget window;
    window.resize(1000, 800);
    auto* screen =
        new CalculatorScreen(platform, {services.clock, services.apiLog, catalogue, services.orlixApi}, &window);
    // The melt section gets the numismatic metal before the window is shown.
    screen->controller().setMetal(ItemSection::Melt, "Gold - Numismatic");
    window.show();
    const auto typeWithKey = [&](const std::string& key) {
        return *std::find_if(catalogue.types.begin(), catalogue.types.end(), [&](auto& t) { return t->key == key; });
    };
    const auto eagle = typeWithKey("us-20-saint-gaudens-motto");
    const auto ducat = typeWithKey("at-1-ducat");
    // With its type values cleared, the ducat can be valued only by date.
    ducat->typeValues.clear(); // a type known only by its dates
    // A reference to the screen's melt selection, read again after each step.
    const NumSel& sel = screen->state().mvNum;
    auto* datePicker = find<PickerWidget>(screen, "mv-coin-date");

    screen->controller().selectNumType(ItemSection::Melt, ducat);
    // While the dates are being fetched, the date label ends in an ellipsis, the picker shows
    // nothing and the book shows a dash.
    EXPECT_TRUE(sel.loadingDates);
    EXPECT_EQ(datePicker->label(), q(en("numDate") + " …"));
    EXPECT_EQ(datePicker->shownValue(), QString());
    EXPECT_EQ(find<CoinBookLine>(screen, "mv-coin-book")->book(), QStringLiteral("Book: —"));
    ASSERT_EVENTUALLY(!sel.loadingDates);
    EXPECT_EQ(sel.dateIndex, 0) << "without type values the first date is chosen";
    // The first date, 1910, at the default grade XF 40, has a book of $330.
    EXPECT_EQ(sel.grade, "XF40");
    EXPECT_EQ(datePicker->label(), q(en("numDate")));
    EXPECT_EQ(datePicker->shownValue(), QStringLiteral("1910"));
    EXPECT_EQ(find<CoinBookLine>(screen, "mv-coin-book")->book(), QStringLiteral("Book: $330.00"));

    // The eagle's dates are asked for; the ducat is picked again before they arrive.
    screen->controller().selectNumType(ItemSection::Melt, eagle);
    // The eagle's dates are now being fetched.
    EXPECT_TRUE(sel.loadingDates);
    // The ducat's dates are already stored in the catalogue, so picking it again needs no fetch
    // and ends the loading state.
    screen->controller().selectNumType(ItemSection::Melt, ducat);
    EXPECT_FALSE(sel.loadingDates) << "the ducat's dates are known now";
    // Waits up to ten seconds for the eagle's answer to reach the catalogue. The selection must
    // stay on the ducat and its dates.
    ASSERT_EVENTUALLY_WITHIN(eagle->dates.has_value(), 10000);
    EXPECT_EQ(sel.type, ducat);
    EXPECT_EQ(sel.dates, *ducat->dates) << "the late answer is stored in the catalogue only";
    // Without type values, the ducat's date picker lists its dates alone, with no "any date"
    // entry.
    EXPECT_EQ(datePicker->items().size(), static_cast<int>(ducat->dates->size()));

    // With type values the date stays at "any common date".
    screen->controller().selectNumType(ItemSection::Melt, eagle);
    EXPECT_FALSE(sel.loadingDates);
    // The eagle's dates are known now, so nothing is fetched. Because it has type values, no date
    // is chosen.
    EXPECT_EQ(sel.dateIndex, -1);
    EXPECT_EQ(datePicker->shownValue(), q(en("numAnyDate")));
    // The server saw one dates request per type, because the eagle's second pick used the stored
    // answer.
    EXPECT_EQ(server.count(QStringLiteral("/dates fields= -> delayed 300 ms")), 2) << "each type asked once";
}
