/*
 * Tests the calculator screen through its widgets and its controller, on a screen that
 * ScreenFixture opens before each test. Some tests act as a user would, with clicks and key
 * presses on widgets found by object name. Others push state straight into the controller with
 * applySettings, applyPrices and its setters, then read the widget texts back. ReParentings, an
 * application-wide event filter, records any widget that moves to a new parent while a screen is
 * built. Dialogs, view layers and layout are checked through openDialog, viewLayer and geometry,
 * with EXPECT_EVENTUALLY wherever the screen changes only after the event loop runs.
 */
#include "base/i18n.h"
#include "screens/calculator_screen.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui_support.h"
#include "widgets/section_widget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

class CalculatorScreenTest : public ScreenFixture {
protected:
    void SetUp() override { openScreen(); }

    // Types into the value field one key at a time, as a user would, so the screen receives
    // textEdited for each key. clear() emits textChanged but not textEdited, which is why the
    // empty case must be signalled by hand.
    void typeValue(const QString& text)
    {
        QLineEdit* field = find<QLineEdit>(screen, "uc-value");
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, text);
        if (text.isEmpty()) // clearing by hand is an edit too
            Q_EMIT field->textEdited(QString());
    }

    // Reads the converter's result label, which holds the caption, the number and the unit.
    QString result() const { return textOf(screen, "uc-result"); }
};

// Records the widgets of one window that get a new parent after they were made. A widget
// made under its parent gets its parent while only its QWidget part exists, so its class
// then is QWidget's.
class ReParentings : public QObject {
public:
    // The filter is installed on the whole application, so it sees the events of every object, not
    // only those under the window.
    explicit ReParentings(const QWidget* window)
        : _window(window)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter in the destructor stops it from being called once this object is gone.
    ~ReParentings() override { qApp->removeEventFilter(this); }
    // Each entry is a class name and an object name, joined into failure messages by the tests.
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only parent changes of widgets count. A metaObject still equal to QWidget's marks the
        // set-parent inside a constructor, as the class comment explains, so only later moves
        // reach the record.
        if (event->type() != QEvent::ParentChange || !watched->isWidgetType() ||
            watched->metaObject() == &QWidget::staticMetaObject)
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->window() == _window) // not the pickers' own pop-up lists
            seen << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        // The filter returns false on every path, so events still reach their widgets; it only
        // watches.
        return false;
    }

private:
    // Only widgets whose top-level window is this one are recorded; others, such as pop-up lists,
    // are ignored.
    const QWidget* _window;
};

} // namespace

TEST_F(CalculatorScreenTest, EveryWidgetIsMadeUnderItsFinalParent)
{
    // A widget that moves to another parent is styled again with all it holds.
    QWidget other;
    // The filter is created before the screen so that every parent change made during construction
    // is seen.
    ReParentings moved(&other);
    auto* second = new CalculatorScreen(platform, services.forScreen(), &other);
    EXPECT_TRUE(moved.seen.isEmpty()) << moved.seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_NE(second->findChild<QLabel*>(QStringLiteral("spot-gold")), nullptr) << "the screen was built";
    // Nor do the rows built when a choice first needs them.
    for (const RuleKind kind : {RuleKind::Watch, RuleKind::Weighted, RuleKind::Numismatic}) {
        for (const ItemSection section : {ItemSection::Melt, ItemSection::Combo})
            second->controller().setMetal(section, std::string(metalRuleOf(kind).choice));
    }
    EXPECT_NE(second->findChild<QWidget*>(QStringLiteral("mv-weighted-style")), nullptr) << "the rows were built";
    EXPECT_TRUE(moved.seen.isEmpty()) << moved.seen.join(QStringLiteral(", ")).toStdString();
    // Nor does the setup view when it is first opened, with the rows of a pawn shop.
    second->controller().applySettings({{"businessType", "PawnShop"}});
    second->controller().setViewOpen(CalculatorView::Setup, true);
    // This widget exists only because the pawn-shop business type was applied before the view was
    // first opened.
    EXPECT_NE(second->findChild<QWidget*>(QStringLiteral("setup-pawn-extension")), nullptr) << "the view was built";
    EXPECT_TRUE(moved.seen.isEmpty()) << moved.seen.join(QStringLiteral(", ")).toStdString();
}

TEST_F(CalculatorScreenTest, SpotPricesShowADashUntilPricesArriveThenTheDisplayCurrency)
{
    for (const char* name : {"spot-gold", "spot-silver", "spot-platinum", "spot-palladium"})
        EXPECT_TRUE(textOf(screen, name).endsWith(QStringLiteral(": —"))) << name;
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: —"));
    EXPECT_EQ(textOf(screen, "spot-last-updated"), QStringLiteral("Last updated: —"));

    // No rates are passed and there is no platinum price, so platinum keeps its dash while gold
    // and silver show dollars to two places.
    screen->controller().applyPrices({{"Gold", 2000}, {"Silver", 25.5}}, std::nullopt,
                                     std::optional<std::string>("Dec 15, 2026 9:30 AM"));
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: $2000.00"));
    EXPECT_EQ(textOf(screen, "spot-silver"), QStringLiteral("Silver: $25.50"));
    EXPECT_EQ(textOf(screen, "spot-platinum"), QStringLiteral("Platinum: —"));
    EXPECT_EQ(textOf(screen, "spot-last-updated"), QStringLiteral("Last updated: Dec 15, 2026 9:30 AM"));

    screen->controller().applySettings({{"currency", "EUR"}}); // no rate yet: the symbol, unconverted
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: €2000.00"));
    // The empty price map leaves the earlier prices in place. The EUR rate of 1.1 divides the
    // price: 2000 / 1.1 = 1818.1818…, shown as 1818.18.
    screen->controller().applyPrices({}, RateMap {{"EUR", 1.1}});
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: €1818.18"));
}

TEST_F(CalculatorScreenTest, UnitConverterConvertsWhatIsTyped)
{
    struct Case {
        const char* value;
        const char* from;
        const char* to;
        const char* shown;
    };
    // Results show four decimals. 1 ozt is 20 dwt, and 2.5 ozt × 31.1035 = 77.75875, shown as
    // 77.7588. Surrounding spaces are trimmed and a minus sign is kept. Empty text, letters, a
    // comma decimal and 1e400, which overflows a double, all show the dash instead of failing.
    const Case cases[] = {
        {"1", "ozt", "dwt", "Result: 20.0000 dwt"},
        {"31.1035", "grams", "ozt", "Result: 1.0000 ozt"},
        {"1", "dollars", "ozt", "Result: 0.7944 ozt"},
        {" 2.5 ", "ozt", "grams", "Result: 77.7588 grams"},
        {"-1", "ozt", "dwt", "Result: -20.0000 dwt"},
        {"", "ozt", "dwt", "Result: —"},
        {"abc", "ozt", "dwt", "Result: —"},
        {"1,5", "ozt", "dwt", "Result: —"},
        {"1e400", "ozt", "dwt", "Result: —"},
    };
    for (const Case& c : cases) {
        // The units are picked before typing, so each case's result comes from its own units and
        // its own value.
        pick(find<PickerWidget>(screen, "uc-from"), QString::fromLatin1(c.from));
        pick(find<PickerWidget>(screen, "uc-to"), QString::fromLatin1(c.to));
        typeValue(QString::fromLatin1(c.value));
        EXPECT_EQ(result(), QString::fromUtf8(c.shown)) << c.value << " " << c.from << "->" << c.to;
    }
}

TEST_F(CalculatorScreenTest, ChangingAUnitRecalculatesAtOnce)
{
    typeValue(QStringLiteral("1"));
    EXPECT_EQ(result(), QStringLiteral("Result: 20.0000 dwt"));
    pick(find<PickerWidget>(screen, "uc-to"), QStringLiteral("grams"));
    EXPECT_EQ(result(), QStringLiteral("Result: 31.1035 grams"));
    // The picker writes the chosen unit into the screen's state as well as recalculating.
    EXPECT_EQ(screen->state().ucTo, "grams");
    pick(find<PickerWidget>(screen, "uc-from"), QStringLiteral("dwt"));
    // From dwt to grams, 1 dwt = 31.1035 / 20 = 1.555175 grams, shown as 1.5552.
    EXPECT_EQ(result(), QStringLiteral("Result: 1.5552 grams"));
    // An unknown unit that reaches the converter clears the result instead of failing.
    screen->controller().setConverterUnits(screen->state().ucFrom, "each");
    EXPECT_EQ(result(), QStringLiteral("Result: —"));
}

TEST_F(CalculatorScreenTest, ExitAsksFirstAndCancelKeepsEverything)
{
    // The value 3 gives 60 dwt; the checks after Cancel show that both the typed text and the
    // result survive the dialog.
    typeValue(QStringLiteral("3"));
    QTest::mouseClick(find<QPushButton>(screen, "header-exit"), Qt::LeftButton);
    DialogLayer* dialog = screen->openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Exit"));
    EXPECT_EQ(dialog->message(), QStringLiteral("Exit the app?"));
    EXPECT_EQ(dialog->button(0)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->button(1)->text(), QStringLiteral("Exit"));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->button(0), Qt::LeftButton);
    // The dialog is removed through the event loop rather than during the click, so this waits for
    // it.
    EXPECT_EVENTUALLY(!screen->openDialog());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(find<QLineEdit>(screen, "uc-value")->text(), QStringLiteral("3"));
    EXPECT_EQ(result(), QStringLiteral("Result: 60.0000 dwt"));

    // Escape is Cancel too.
    QTest::mouseClick(find<QPushButton>(screen, "header-exit"), Qt::LeftButton);
    ASSERT_NE(screen->openDialog(), nullptr);
    // The key goes to the dialog itself, not to a button, so Escape is handled at the dialog
    // level.
    QTest::keyClick(screen->openDialog(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(!screen->openDialog());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CalculatorScreenTest, ExitConfirmedClosesTheWindow)
{
    screen->controller().applySettings({{"language", "fr"}});
    QTest::mouseClick(find<QPushButton>(screen, "header-exit"), Qt::LeftButton);
    DialogLayer* dialog = screen->openDialog();
    ASSERT_NE(dialog, nullptr);
    // The message is compared with the French translation table rather than a literal, so it
    // follows whatever that table holds.
    EXPECT_EQ(dialog->message().toStdString(), tr("fr", "exitMsg"));
    QTest::mouseClick(dialog->button(1), Qt::LeftButton);
    // Button 1 is Exit; the window hides once the event loop has processed the confirmation.
    EXPECT_EVENTUALLY(!window.isVisible());
}

TEST_F(CalculatorScreenTest, TextsFollowTheLanguageAtTheNextRedraw)
{
    auto* converter = find<SectionWidget>(screen, "unit-converter-section");
    EXPECT_EQ(find<QPushButton>(screen, "header-setup")->text(), QStringLiteral("Setup"));
    EXPECT_EQ(converter->title(), QStringLiteral("Unit Converter"));
    // Each language in turn, each one a change, ending back in English.
    const auto all = languages();
    // i runs from 1 to size and the index is i % size. With three languages that is 1, 2, 0, so
    // each step changes the language and the last step returns to index 0, the starting language.
    for (std::size_t i = 1; i <= all.size(); ++i) {
        const std::string language(all[i % all.size()].code);
        screen->controller().applySettings({{"language", language}});
        EXPECT_EQ(find<QPushButton>(screen, "header-setup")->text().toStdString(), tr(language, "setup"));
        EXPECT_EQ(converter->title().toStdString(), tr(language, "unitConverter"));
        EXPECT_EQ(find<QPushButton>(screen, "refresh-prices")->text().toStdString(), tr(language, "refreshPrices"));
        EXPECT_EQ(find<PickerWidget>(screen, "uc-from")->label().toStdString(), tr(language, "from"));
        EXPECT_TRUE(textOf(screen, "uc-result").startsWith(QString::fromStdString(tr(language, "result"))));
    }
    screen->controller().applySettings({{"language", "de"}});
    EXPECT_EQ(find<QPushButton>(screen, "header-setup")->text(), QStringLiteral("Einst."));
    // Fixed English texts stay English.
    EXPECT_EQ(find<QPushButton>(screen, "trends-button")->text(), QStringLiteral("Trends"));
    // The metal name stays English in German as well, and the dash remains because no prices were
    // applied.
    EXPECT_EQ(textOf(screen, "spot-gold"), QStringLiteral("Gold: —"));
}

TEST_F(CalculatorScreenTest, ViewsAreLayersDrawnInTheirOrderOverADisabledPage)
{
    // Each call gives a factory that makes a QLabel named after its view and wraps it with
    // buildViewLayer. The screen pointer is copied into the factory so that it does not depend on
    // this lambda.
    auto builder = [this](const char* name) {
        return [name, s = screen] {
            auto* view = new QLabel(QString::fromLatin1(name));
            view->setObjectName(QString::fromLatin1(name));
            return s->buildViewLayer(view);
        };
    };
    EXPECT_TRUE(find<QPushButton>(screen, "header-setup")->isEnabled()) << "the setup view is built in";
    EXPECT_TRUE(find<QPushButton>(screen, "header-help")->isEnabled()) << "the help view is built in";
    // A null builder means the view cannot be made, and the header button for it is disabled.
    screen->viewStack().setBuilder(CalculatorView::Help, nullptr);
    EXPECT_FALSE(find<QPushButton>(screen, "header-help")->isEnabled()) << "a button whose view does not exist";
    screen->viewStack().setBuilder(CalculatorView::Setup, nullptr);
    EXPECT_FALSE(find<QPushButton>(screen, "header-setup")->isEnabled()) << "its view withdrawn";
    screen->viewStack().setBuilder(CalculatorView::Setup, builder("setup-view"));
    screen->viewStack().setBuilder(CalculatorView::Trends, builder("trends-view"));
    EXPECT_TRUE(find<QPushButton>(screen, "header-setup")->isEnabled());

    QTest::mouseClick(find<QPushButton>(screen, "trends-button"), Qt::LeftButton);
    // Trends is open by now, so this click lands on the trends layer rather than the header
    // button, and setup stays closed.
    QTest::mouseClick(find<QPushButton>(screen, "header-setup"), Qt::LeftButton); // still reachable? no: covered
    EXPECT_TRUE(screen->state().showTrends);
    EXPECT_FALSE(screen->state().showSetup) << "the page below a layer takes no input";

    // Opened through the controller, setup still sits below trends, which was opened first: layers
    // are stacked by view kind, not by opening order.
    screen->controller().setViewOpen(CalculatorView::Setup, true);
    QWidget* setup = screen->viewLayer(CalculatorScreen::View::Setup);
    QWidget* trends = screen->viewLayer(CalculatorScreen::View::Trends);
    ASSERT_TRUE(setup && trends);
    EXPECT_EQ(setup->geometry(), screen->rect());
    const auto children = screen->children();
    // A child later in the children list is drawn above the earlier ones.
    EXPECT_LT(children.indexOf(setup), children.indexOf(trends)) << "trends is drawn over setup";
    // The point at the centre hits trends' label, so trends covers the whole screen above setup.
    EXPECT_EQ(screen->childAt(screen->rect().center())->objectName(), QStringLiteral("trends-view"));

    screen->controller().setViewOpen(CalculatorView::Trends, false);
    // Closing removes the layer only after the event loop runs, so each removal is awaited.
    EXPECT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Trends));
    screen->controller().setViewOpen(CalculatorView::Setup, false);
    EXPECT_EVENTUALLY(!screen->viewLayer(CalculatorScreen::View::Setup));
    EXPECT_TRUE(find<QPushButton>(screen, "header-setup")->isEnabled());
}

TEST_F(CalculatorScreenTest, AlertShowsTitleMessageAndOk)
{
    screen->showAlert(QStringLiteral("Network Error"),
                      QString::fromStdString(tr("en", "alertFetchFailed") + "timeout"));
    DialogLayer* dialog = screen->openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), QStringLiteral("Failed to fetch prices:\ntimeout"));
    EXPECT_EQ(dialog->button(0)->text(), QStringLiteral("OK"));
    // The screen below is dimmed.
    const QColor corner = screen->grab().toImage().pixelColor(100, screen->height() / 2);
    EXPECT_LT(corner.lightness(), 140) << corner.name().toStdString();
    // Return on the focused OK button closes the alert like a click.
    QTest::keyClick(dialog->button(0), Qt::Key_Return);
    EXPECT_EVENTUALLY(!screen->openDialog());
}

TEST_F(CalculatorScreenTest, TheColumnOfCardsStaysReadableOnAWideWindow)
{
    // The screen is resized along with the window because the fixture's screen does not follow the
    // window's size by itself in this test.
    window.resize(2400, 900);
    screen->resize(window.size());
    auto* spot = find<SectionWidget>(screen, "spot-prices-section");
    // On a 2400-pixel screen the card column stops growing at 760 pixels and is centred to within
    // 20 pixels.
    EXPECT_EVENTUALLY(spot->width() <= 760);
    const int centre = spot->mapTo(screen, spot->rect().center()).x();
    EXPECT_NEAR(centre, screen->width() / 2, 20);
    // All four spot cells fit on one line at this width.
    EXPECT_EQ(find<QLabel>(screen, "spot-gold")->y(), find<QLabel>(screen, "spot-palladium")->y());

    // At 420 pixels wide the spot cells wrap, so palladium moves to a lower line than gold.
    window.resize(420, 700);
    screen->resize(window.size());
    EXPECT_EVENTUALLY(find<QLabel>(screen, "spot-palladium")->y() > find<QLabel>(screen, "spot-gold")->y());
}

TEST_F(CalculatorScreenTest, TotalIsThePlainSumOfTheLines)
{
    screen->controller().setComboItems({{"Gold", "14k", 1, "ozt", 0.1, {}, {}}, {"Silver", "", 1, "ozt", 0.2, {}, {}}});
    // The expected value is 0.1 + 0.2 rather than 0.3; in double arithmetic these differ, so the
    // check fails if the total is rounded or summed in another way.
    EXPECT_EQ(screen->controller().total(), 0.1 + 0.2);
    // The label formats that same unrounded sum through displayMoney, so label and total agree.
    EXPECT_EQ(textOf(screen, "cc-total"), QStringLiteral("Total: ") + screen->displayMoney(0.1 + 0.2));
}
