// A counter clerk's keyboard: Tab in reading order with a visible focus, Escape on every
// view, the focus back where it was after an alert, Delete on a combination line, and the
// highlighted row in a picker's open list.
#include "base/constants.h"
#include "screens/calculator_screen.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui_support.h"
#include "views/help_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Every test starts from a freshly made screen that is already shown.
class KeyboardTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        showScreen(true);
    }

    // What a person would call the focused control: its own name, or its picker's.
    static QString nameOf(const QWidget* widget)
    {
        // Climbs from the widget through its parents to the first one with a name. A widget named
        // picker-box is passed over, so focus inside a picker reports the name above it. A null
        // widget, or a chain with no names, gives (unnamed).
        for (; widget; widget = widget->parentWidget()) {
            if (!widget->objectName().isEmpty() && widget->objectName() != QStringLiteral("picker-box"))
                return widget->objectName();
        }
        return QStringLiteral("(unnamed)");
    }
    static QString focusName() { return nameOf(QApplication::focusWidget()); }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to whichever widget holds the focus, as a real keypress would.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the keyboard";
        QTest::keyClick(focused, key, modifiers);
    }

    // The focus ring: the focused control looks different from the same control unfocused.
    static bool showsFocus(QWidget* widget)
    {
        // Grabs the widget once with focus and once without, then gives the focus back with a Tab
        // reason. This lets the Tab walk continue from the same stop.
        const QImage focused = widget->grab().toImage();
        widget->clearFocus();
        const QImage plain = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        return focused != plain;
    }
};

TEST_F(KeyboardTest, TabWalksTheScreenInReadingOrderShowingTheFocusAtEveryStop)
{
    // 25 stops in reading order: 3 in the header, 2 for prices, 7 for melt value, 10 for the
    // combination and 3 for the converter.
    const QStringList expected {// header
                                "header-setup", "header-help", "header-exit",
                                // spot prices
                                "trends-button", "refresh-prices",
                                // melt value: title bar, metal and purity, weight and unit, actions
                                "mv-math", "mv-metal", "mv-purity", "mv-weight", "mv-unit", "mv-calculate", "mv-query",
                                // combination: title bar, inputs, lines, footer
                                "cc-invoice", "cc-pawn-ticket", "cc-metal", "cc-purity", "cc-weight", "cc-unit",
                                "cc-add", "cc-lines", "cc-remove", "cc-clear",
                                // unit converter
                                "uc-value", "uc-from", "uc-to"};
    find<QPushButton>(screen, "header-setup")->setFocus(Qt::TabFocusReason);
    QStringList walked {focusName()};
    QStringList unmarked;
    // Tab is pressed once per expected stop, so walked ends up one longer than expected. Its extra
    // last entry must be the first stop again, proving that Tab wraps around.
    for (int i = 0; i < expected.size(); ++i) {
        // The ring is checked at each stop before Tab leaves it.
        if (!showsFocus(QApplication::focusWidget()))
            unmarked << focusName();
        press(Qt::Key_Tab);
        walked << focusName();
    }
    EXPECT_EQ(walked.mid(0, expected.size()), expected);
    EXPECT_EQ(walked.last(), expected.first()) << "Tab wraps around";
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QLatin1Char(' ')).toStdString() << " show no focus";

    // Shift+Tab walks back; a stop scrolled out of sight is brought into it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), expected.last());
    QWidget* last = QApplication::focusWidget();
    // A non-empty visible height means the last stop, reached backwards from the first, was
    // scrolled into view.
    EXPECT_TRUE(last->visibleRegion().boundingRect().height() > 0) << "scrolled into sight";
}

// Every metal shows its own inputs in the two item cards; Tab still reads each card from top
// to bottom and left to right, stops only where something can be seen, and leaves the card for
// the next one.
TEST_F(KeyboardTest, TabReadsEachMetalsInputsInOrder)
{
    // The first direct child of page-column is the column whose own children are the item cards.
    QWidget* column = find<QWidget>(screen, "page-column")->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(column, nullptr);
    std::vector<std::string> choices = metalChoices();
    // This choice exists only in the combination, so the melt card keeps its previous metal for
    // it.
    choices.emplace_back(otherChoice); // in the combination only
    for (const std::string& choice : choices) {
        SCOPED_TRACE(choice);
        if (choice != otherChoice)
            controller().setMetal(ItemSection::Melt, choice);
        controller().setMetal(ItemSection::Combo, choice);
        // A short wait lets the cards rebuild their inputs for the new metal.
        QTest::qWait(20);
        find<QPushButton>(screen, "mv-math")->setFocus(Qt::TabFocusReason);
        QStringList walked;
        QWidget* card = nullptr;
        QPoint last;
        // The walk runs from mv-math until the converter's first field. The 40-stop cap ends a
        // walk that never gets there, and the check after the loop then fails.
        for (int stop = 0; stop < 40 && focusName() != QStringLiteral("uc-value"); ++stop) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            walked << focusName();
            EXPECT_TRUE(focused->isVisible()) << focusName().toStdString() << " is hidden";
            // The card the stop belongs to.
            QWidget* inCard = focused;
            // Climbs to the ancestor directly under the column: the card this stop belongs to.
            while (inCard->parentWidget() && inCard->parentWidget() != column)
                inCard = inCard->parentWidget();
            // The position is measured inside the card, so scrolling the page does not change it.
            const QPoint at = focused->mapTo(inCard, QPoint(0, 0)); // the same wherever the page is scrolled
            if (inCard == card) {
                // Two stops share a row when their tops differ by less than half the field height
                // plus 4. For a 30-pixel field that is under 19 pixels. On a shared row the stop
                // must lie further right; otherwise it must lie lower.
                const bool sameRow = std::abs(at.y() - last.y()) < focused->height() / 2 + 4;
                EXPECT_TRUE(sameRow ? at.x() > last.x() : at.y() > last.y())
                    << focusName().toStdString()
                    << " comes before the stop above or left of it: " << walked.join(QLatin1Char(' ')).toStdString();
            }
            // When the card changes, the first stop in the new card is not compared with the old
            // card's last stop.
            card = inCard;
            last = at;
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(focusName(), QStringLiteral("uc-value")) << walked.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(KeyboardTest, EscapeClosesEveryViewAndTheFocusGoesBack)
{
    struct Case {
        const char* name;
        CalculatorView view;
        std::function<void(CalculatorController&)> open;
    };
    const auto flag = [](CalculatorView view) {
        // Builds an opener that only sets the view's open flag.
        return [view](CalculatorController& c) { c.setViewOpen(view, true); };
    };
    const Case cases[] = {
        {"math", CalculatorView::Math, flag(CalculatorView::Math)},
        {"query", CalculatorView::Query, [](CalculatorController& c) { c.openQuery(); }},
        {"other item", CalculatorView::Other, flag(CalculatorView::Other)},
        {"trends", CalculatorView::Trends, flag(CalculatorView::Trends)},
        {"coin picker", CalculatorView::CoinPicker,
         [](CalculatorController& c) {
             // The coin picker opens only for a numismatic metal, and only once the catalogue
             // loaded below is in.
             c.setMetal(ItemSection::Melt, "Gold - Numismatic");
             c.openNumPicker(ItemSection::Melt);
         }},
        {"setup", CalculatorView::Setup, flag(CalculatorView::Setup)},
    };
    services.numismatic.load(); // the shipped catalogue: the coin picker opens once it is in
    ASSERT_EVENTUALLY(services.numismatic.loaded);
    QLineEdit* weight = find<QLineEdit>(screen, "mv-weight");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus starts on the melt weight each time, so after Escape it must come back there.
        weight->setFocus(Qt::MouseFocusReason);
        c.open(controller());
        // Views appear asynchronously, so the test waits for the view's layer to exist.
        ASSERT_EVENTUALLY(screen->viewLayer(c.view) != nullptr);
        QWidget* layer = screen->viewLayer(c.view);
        EXPECT_TRUE(layer->isAncestorOf(QApplication::focusWidget())) << c.name << ": the view takes the keyboard";
        press(Qt::Key_Escape);
        // The open flag drops at once on Escape, while the layer is removed later.
        EXPECT_FALSE(screen->isViewOpen(c.view)) << c.name;
        ASSERT_EVENTUALLY(screen->viewLayer(c.view) == nullptr);
        EXPECT_EQ(QApplication::focusWidget(), weight)
            << c.name << ": the focus is back, now " << focusName().toStdString();
    }
}

TEST_F(KeyboardTest, AfterAnAlertTheFocusReturnsToTheFieldThatCausedIt)
{
    struct Case {
        const char* field;
        std::function<void(CalculatorController&)> prepare;
        // When this is null, Return is pressed in the field instead.
        const char* button; // pressed with the mouse instead of Enter in the field
    };
    // Case order matters. The last case does nothing to prepare and relies on the query view still
    // being open from the case before it.
    const Case cases[] = {
        {"mv-weight", [](CalculatorController&) {}, nullptr}, // Enter calculates: no weight
        {"cc-weight", [](CalculatorController&) {}, nullptr}, // Enter adds: no weight
        {"mv-weight", [](CalculatorController&) {}, "mv-calculate"},
        {"cc-weight", [](CalculatorController&) {}, "cc-add"},
        {"query-offer", [](CalculatorController& c) { c.openQuery(); }, nullptr}, // over a view: no offer
        {"query-offer", [](CalculatorController&) {}, "query-calculate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Enter");
        c.prepare(controller());
        // Processes pending events so that a view opened by prepare exists before its field is
        // looked up.
        QTest::qWait(0);
        auto* field = find<QLineEdit>(screen, c.field);
        ASSERT_TRUE(field && field->isVisible()) << c.field;
        field->setFocus(Qt::MouseFocusReason);
        // The text x is not a number, so calculating, adding or querying raises an alert.
        QTest::keyClicks(field, QStringLiteral("x"));
        if (c.button)
            QTest::mouseClick(find<QPushButton>(screen, c.button), Qt::LeftButton);
        else
            press(Qt::Key_Return);
        ASSERT_NE(screen->openDialog(), nullptr) << c.field << ": an alert";
        // The alert's first button takes the keyboard, so Return dismisses it.
        EXPECT_EQ(QApplication::focusWidget(), screen->openDialog()->button(0)) << c.field;
        press(Qt::Key_Return); // OK
        ASSERT_EVENTUALLY(screen->openDialog() == nullptr);
        EXPECT_EQ(focusName(), QString::fromLatin1(c.field)) << c.field;
        // Cases share fields (mv-weight twice), so each case starts from an empty field.
        field->clear();
    }
}

// Enter, Return and the keypad's Enter press the focused button on the screen and in every
// view, as Space does and as they do in an alert.
TEST_F(KeyboardTest, EnterPressesTheFocusedButtonOnTheScreenInHelpAndInSetup)
{
    // The help view is looked up on every call, since it exists only while Help is open.
    const auto help = [this] { return screen->findChild<HelpView*>(); };
    struct Step {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> pressed;
    };
    // Each step depends on the previous one. For example, help-open-about exists only after
    // header-help has opened Help. The steps alternate between Return and the keypad's Enter.
    const Step steps[] = {
        {"header-help", Qt::Key_Return, Qt::NoModifier, [&] { return screen->isViewOpen(CalculatorView::Help); }},
        {"help-open-about", Qt::Key_Enter, Qt::KeypadModifier, [&] { return help()->showsAbout(); }},
        {"help-back", Qt::Key_Return, Qt::NoModifier, [&] { return !help()->showsAbout(); }},
        {"help-close", Qt::Key_Enter, Qt::KeypadModifier, [&] { return !screen->isViewOpen(CalculatorView::Help); }},
        {"header-setup", Qt::Key_Enter, Qt::KeypadModifier, [&] { return screen->isViewOpen(CalculatorView::Setup); }},
        {"setup-exit", Qt::Key_Return, Qt::NoModifier, [&] { return !screen->isViewOpen(CalculatorView::Setup); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        ASSERT_EVENTUALLY(screen->findChild<QPushButton*>(QString::fromLatin1(step.button)) != nullptr);
        auto* button = find<QPushButton>(screen, step.button);
        ASSERT_EVENTUALLY(button->isVisible());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        // The condition must be false before the key, so that passing afterwards shows the key did
        // it.
        ASSERT_FALSE(step.pressed());
        press(step.key, step.modifiers);
        EXPECT_EVENTUALLY(step.pressed());
    }
}

TEST_F(KeyboardTest, DeleteRemovesTheLineChosenWithTheArrowKeys)
{
    // The three lines differ only in their metal, which names them in the checks below.
    const auto line = [](const char* metal) { return ComboItem {metal, "24k", 1, "ozt", 100, {}, {}}; };
    controller().setComboItems({line("first"), line("second"), line("third")});
    auto* lines = find<QAbstractItemView>(screen, "cc-lines");
    lines->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        std::optional<int> selected;
        QStringList left;
    };
    const QStringList all {"first", "second", "third"};
    const Step steps[] = {
        {Qt::Key_Delete, std::nullopt, all}, // nothing chosen: nothing goes
        {Qt::Key_Down, 0, all},
        {Qt::Key_Down, 1, all},
        {Qt::Key_Down, 2, all},
        {Qt::Key_Down, 2, all}, // stays on the last line
        {Qt::Key_Up, 1, all},
        {Qt::Key_Delete, std::nullopt, {"first", "third"}},
        {Qt::Key_Up, 1, {"first", "third"}},
        {Qt::Key_Backspace, std::nullopt, {"first"}},
    };
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(controller().state().selectedCombo, step.selected) << "key " << step.key;
        QStringList left;
        for (const ComboItem& item : controller().state().comboItems)
            left << QString::fromStdString(item.metal);
        EXPECT_EQ(left, step.left) << "key " << step.key;
    }
    // Neither deletion asked for confirmation, and Delete with nothing chosen opened no dialog
    // either.
    EXPECT_EQ(screen->openDialog(), nullptr) << "Delete without a chosen line asks nothing";
}

TEST_F(KeyboardTest, ThePickersOpenListHighlightsItsCurrentRow)
{
    // The picker's inner combo box owns the popup list.
    QComboBox* combo = find<PickerWidget>(screen, "mv-metal")->comboBox();
    combo->setFocus(Qt::TabFocusReason);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_EVENTUALLY(list->isVisible());
    // Down moves the popup list's current row, which must then be a valid row.
    QTest::keyClick(list, Qt::Key_Down);
    const int current = list->currentIndex().row();
    ASSERT_GE(current, 0);
    const QImage image = list->viewport()->grab().toImage();
    const auto colourOf = [&](int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // Samples 3 pixels in from the row's left edge, at its vertical middle, in the grabbed
        // viewport.
        return image.pixelColor(rect.left() + 3, rect.center().y());
    };
    const QColor highlighted = colourOf(current);
    // Compares the current row with row 0, or with row 1 when the current row is 0.
    const QColor other = colourOf(current == 0 ? 1 : 0);
    EXPECT_NE(highlighted, other);
    // Lightness runs from 0 to 255, so under 200 keeps the highlight clearly darker than white.
    EXPECT_LT(highlighted.lightness(), 200) << "plainly visible: " << highlighted.name().toStdString();
    combo->hidePopup();
}

} // namespace
