/*
 * Checks the weighted-silver model and the rows that show it. WeightedSel holds the chosen style,
 * the share and pieces text controllers and a shell flag. weightedForStyle turns a typed override,
 * the shell flag, the style, a unit, a gross weight and a purity into sterling and fine ounces,
 * with a low to high range only while the style's own share is used. WeightedSetup shares read
 * from settings feed weightedStylesFor, which rebuilds the styles with those shares. The last test
 * drives WeightedRows offscreen with real key and mouse events.
 */
#include "base/conversions.h"
#include "base/i18n.h"
#include "controllers/calculator_controller.h"
#include "models/weighted.h"
#include "support/screen_services.h"
#include "support/wait.h"
#include "widgets/picker_widget.h"
#include "widgets/weighted_rows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using json = nlohmann::ordered_json;

namespace {

// Rebuilds the style list for the given setup on every call and returns a reference into a static
// vector. Each call therefore invalidates references handed out by earlier calls, which is why one
// test copies knife12 while the earlier knife15 reference is never used after the next call. An
// unknown key throws and fails the test.
const WeightedStyle& styleByKey(const std::string& key, const WeightedSetup& setup = {})
{
    static std::vector<WeightedStyle> styles;
    styles = weightedStylesFor(setup);
    for (const WeightedStyle& style : styles) {
        if (style.key == key)
            return style;
    }
    throw std::out_of_range(key);
}

std::string text(const TextController* controller)
{
    return controller->text().toStdString();
}

} // namespace

// The default selection is the short candlestick at 12% share, one piece and no shell, out of 12
// styles.
TEST(WeightedSelection, StartsOnTheShortCandlestick)
{
    WeightedSel selection;
    EXPECT_EQ(selection.style.menuLabel(), "Candlestick short (<6 in) (12%)");
    EXPECT_EQ(text(selection.pctCtrl), "12");
    EXPECT_EQ(text(selection.piecesCtrl), "1");
    EXPECT_FALSE(selection.shell());
    EXPECT_EQ(
        weightedNote(selection.style, false, "en"),
        "Weighted candlestick under 6 in tall · estimate 8–20%\nTypical: about 0.34 ozt sterling per small stick");
    EXPECT_EQ(weightedStyles().size(), 12u);
}

TEST(WeightedEstimate, TypedSharesOverrideTheStyle)
{
    const WeightedStyle& stick = styleByKey("candlestick_short");
    // Worked numbers: 10 ozt gross × 0.12 share gives 1.2 ozt sterling, and × 0.925 purity gives
    // 1.11 ozt fine. The range uses the note's 8–20%: 10 × 0.08 × 0.925 = 0.74 and 10 × 0.20 ×
    // 0.925 = 1.85.
    const auto preset = weightedForStyle(std::nullopt, false, stick, "ozt", 10, 0.925);
    EXPECT_DOUBLE_EQ(preset.sterlingOzt, 1.2);
    EXPECT_DOUBLE_EQ(preset.fineOzt, 1.11);
    ASSERT_TRUE(preset.fineLowOzt && preset.fineHighOzt);
    EXPECT_DOUBLE_EQ(*preset.fineLowOzt, 0.74);
    EXPECT_DOUBLE_EQ(*preset.fineHighOzt, 1.85);
    // Exact equality, not DOUBLE_EQ: the product must be formed in this order for the rounding to
    // match bit for bit.
    EXPECT_EQ(preset.fineOzt, 10 * 0.12 * 0.925) << "left to right, as written";

    struct Case {
        const char* typed;
        double share;
        bool range;
    };
    // "0" is raised to a 1% share and "150" is cut to 100%, and either override drops the range.
    // Text that is unparsable, empty, "12,5", or equal to the style's 12 (even as " 12.0 ") leaves
    // the preset 0.12 share and keeps the range.
    const Case cases[] = {
        {"25", 0.25, false}, {"0", 0.01, false},     {"150", 1.0, false},  {"abc", 0.12, true},
        {"12", 0.12, true},  {" 12.0 ", 0.12, true}, {"12,5", 0.12, true}, {"", 0.12, true},
    };
    for (const Case& c : cases) {
        WeightedSel selection;
        selection.pctCtrl->setText(QString::fromUtf8(c.typed));
        const auto estimate = weightedForStyle(selection.overridePct(), selection.shell(), stick, "ozt", 10, 0.925);
        EXPECT_DOUBLE_EQ(estimate.share, c.share) << c.typed;
        EXPECT_EQ(estimate.fineLowOzt.has_value(), c.range) << c.typed;
    }
}

TEST(WeightedSelection, ShellAndStylesWithoutFiller)
{
    WeightedSel selection;
    // With the shaker style and the shell checked, the share text becomes "100", the estimate's
    // share is 1, and there is no range.
    selection.select(styleByKey("shaker"));
    selection.setShell(true);
    EXPECT_EQ(text(selection.pctCtrl), "100");
    const auto estimate =
        weightedForStyle(selection.overridePct(), selection.shell(), selection.style, "grams", 31.1035, 0.925);
    EXPECT_EQ(estimate.share, 1);
    EXPECT_FALSE(estimate.fineLowOzt);
    EXPECT_EQ(weightedComboLabel(selection.style, selection.pieces(), selection.shell(), estimate.share),
              "Weighted: Salt or pepper shaker shell (100%)");

    // Flatware has no filler, so selecting it clears the shell flag; its own share shows as 100.
    selection.select(styleByKey("flatware"));
    EXPECT_FALSE(selection.shellFlag) << "a style without filler clears the box";
    EXPECT_EQ(text(selection.pctCtrl), "100");
    selection.setShell(true);
    // For the shell style, shell() reports true while shellFlag stays false, so callers must ask
    // shell() rather than read the flag.
    selection.select(styleByKey("shell"));
    EXPECT_FALSE(selection.shellFlag);
    EXPECT_TRUE(selection.shell()) << "the shell style always weighs the shell";
    EXPECT_EQ(weightedComboLabel(selection.style, 1, selection.shell(), 1.0),
              "Weighted: Shell only, filler removed (100%)");
}

// A setup of {100, 15} gives flatware 100% and knives 15%. A knife share of 15 keeps the range and
// the style's own note. A share of 12 from Setup drops the range and ends the note's first line
// with " · from Setup: 12%".
TEST(WeightedSetupShares, ResolveIntoTheStyles)
{
    const WeightedStyle& knife15 = styleByKey("knife_hollow", {100, 15});
    EXPECT_EQ(knife15.menuLabel(), "Sterling knives (sterling handles) (15%)");
    EXPECT_TRUE(weightedForStyle(std::nullopt, false, knife15, "ozt", 3, 0.925).fineLowOzt.has_value());
    EXPECT_EQ(weightedNote(knife15, false, "en").substr(0, 20), "Hollow sterling hand");

    const WeightedStyle knife12 = styleByKey("knife_hollow", {100, 12});
    EXPECT_EQ(knife12.menuLabel(), "Sterling knives (sterling handles) (12%)");
    EXPECT_FALSE(weightedForStyle(std::nullopt, false, knife12, "ozt", 3, 0.925).fineLowOzt.has_value());
    const std::string note = weightedNote(knife12, false, "en");
    EXPECT_TRUE(note.substr(0, note.find('\n')).ends_with(" · from Setup: 12%")) << note;
    // shareFromSetup holds only while nothing overrides the share: with 20 typed it is false.
    EXPECT_TRUE(shareFromSetup(knife12, std::nullopt, false));
    EXPECT_FALSE(shareFromSetup(knife12, 20.0, false));

    // "90,5" is read with a comma as the decimal mark, giving 90.5. The missing knife key keeps
    // the default setup's 15.
    const WeightedSetup typed = WeightedSetup::fromSettings(json {{"weightedFlatwarePct", "90,5"}}, {});
    EXPECT_EQ(typed.flatwarePct, 90.5);
    EXPECT_EQ(typed.knifePct, 15) << "a missing key keeps the current share";
    const WeightedStyle& flatware = styleByKey("flatware", typed);
    EXPECT_DOUBLE_EQ(flatware.share, 0.905);
    // The menu label rounds 90.5 to 91%, while the share field shows the exact "90.5".
    EXPECT_EQ(flatware.menuLabel(), "Sterling flatware (91%)");
    WeightedSel selection;
    selection.select(flatware);
    EXPECT_EQ(text(selection.pctCtrl), "90.5");
}

TEST(WeightedSetupShares, AreClampedAndBadValuesIgnored)
{
    struct Case {
        json settings;
        double flatware;
        double knife;
    };
    const WeightedSetup current {80, 20};
    // Shares are clamped to 1–100: 0 becomes 1 and 250 becomes 100. A null keeps the current
    // share. A non-numeric string and an array give 100 and 15, the default setup's shares. A
    // settings value that is no object keeps both current shares.
    const Case cases[] = {
        {json {{"weightedFlatwarePct", 0.0}, {"weightedKnifePct", 250.0}}, 1, 100},
        {json {{"weightedFlatwarePct", nullptr}}, 80, 20},
        {json {{"weightedFlatwarePct", "abc"}, {"weightedKnifePct", json::array()}}, 100, 15},
        {json {{"weightedKnifePct", " 12.5 "}}, 80, 12.5},
        {json::array(), 80, 20},
    };
    for (const Case& c : cases) {
        const WeightedSetup setup = WeightedSetup::fromSettings(c.settings, current);
        EXPECT_EQ(setup.flatwarePct, c.flatware) << c.settings.dump();
        EXPECT_EQ(setup.knifePct, c.knife) << c.settings.dump();
    }
}

TEST(WeightedSelection, ApplySetupKeepsWhatTheUserTyped)
{
    struct Case {
        const char* name;
        const char* typed; // nullptr: nothing typed over the share
        bool shell;
        const char* shown;
    };
    const Case cases[] = {
        {"untouched", nullptr, false, "12"},
        {"typed", "30", false, "30"},
        {"shell", nullptr, true, "100"},
    };
    // Moving the setup from 15% to 12% always resets the style's share to 0.12 and clears
    // presetShare. The field follows only while nothing was typed; a typed 30 stays, and a shell
    // keeps showing 100.
    for (const Case& c : cases) {
        WeightedSel selection;
        selection.applySetup({100, 15});
        selection.select(styleByKey("knife_hollow", {100, 15}));
        if (c.shell)
            selection.setShell(true);
        if (c.typed)
            selection.pctCtrl->setText(QString::fromLatin1(c.typed));
        selection.applySetup({100, 12});
        EXPECT_EQ(text(selection.pctCtrl), c.shown) << c.name;
        EXPECT_DOUBLE_EQ(selection.style.share, 0.12) << c.name;
        EXPECT_FALSE(selection.style.presetShare) << c.name;
    }
}

TEST(WeightedSelection, PiecesAreWholeAndAtLeastOne)
{
    struct Case {
        const char* typed;
        int pieces;
    };
    // Pieces round half up, so 2.5 and 2.6 both give 3. Surrounding spaces are ignored. Zero,
    // negatives, empty, non-numeric and overflowing text such as "1e400" all give 1.
    const Case cases[] = {{"2.6", 3}, {"2.5", 3}, {"0", 1}, {"-3", 1}, {"", 1}, {" 4 ", 4}, {"x", 1}, {"1e400", 1}};
    for (const Case& c : cases) {
        WeightedSel selection;
        selection.piecesCtrl->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(selection.pieces(), c.pieces) << c.typed;
    }
    const WeightedStyle& shaker = styleByKey("shaker");
    // The " x2" suffix appears only for more than one piece.
    EXPECT_EQ(weightedComboLabel(shaker, 2, false, 0.15), "Weighted: Salt or pepper shaker x2 (15%)");
    EXPECT_EQ(weightedComboLabel(shaker, 1, false, 0.15), "Weighted: Salt or pepper shaker (15%)");
}

// The controller gives an estimate only for a weighted purity. Sterling on 10 ozt gives the same
// 1.11 fine ozt as above, while ".999 (Fine)" gives none.
TEST(WeightedEstimateOnTheCalculator, NeedsAWeightedPurity)
{
    orlix::testing::ScreenServices services;
    CalculatorController controller(services.forScreen());
    const CalculatorState& state = controller.state();
    const auto estimate =
        controller.weightedEstimateForItem("Silver - Weighted", ".925 (Sterling)", "ozt", state.mvWeighted, 10);
    ASSERT_TRUE(estimate);
    EXPECT_DOUBLE_EQ(estimate->fineOzt, 1.11);
    EXPECT_FALSE(controller.weightedEstimateForItem("Silver - Weighted", ".999 (Fine)", "ozt", state.mvWeighted, 10));
    EXPECT_EQ(state.weightedSetup.knifePct, 15);
}

// The rows as a person uses them, offscreen.
TEST(WeightedRowsWidget, ShowsTheSelectionAndReportsEveryEdit)
{
    WeightedSel selection;
    QWidget window; // holds the rows and, as the card does, their style picker
    // The rows are parented to the window, so the window deletes them; the reference avoids a
    // second owner.
    auto& rows = *new WeightedRows(selection, &window, &window);
    int edits = 0;
    std::string purity = ".925 (Sterling)";
    // Each edit re-syncs the rows as their card would, so the counter counts callbacks, not
    // repaints.
    rows.onEdited = [&] {
        ++edits;
        rows.sync("en", {}, purity);
    };
    rows.onPurityPicked = [&](const std::string& picked) { purity = picked; };
    rows.sync("en", {}, purity);
    // The window is sized and shown and then waited on until exposed, because key and mouse events
    // reach only exposed widgets, even offscreen.
    window.resize(700, 300);
    rows.resize(700, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* pct = rows.findChild<QLineEdit*>(QStringLiteral("weighted-pct"));
    auto* pieces = rows.findChild<QLineEdit*>(QStringLiteral("weighted-pieces"));
    auto* shell = rows.findChild<QCheckBox*>(QStringLiteral("weighted-shell"));
    auto* note = rows.findChild<QLabel*>(QStringLiteral("weighted-note"));
    ASSERT_TRUE(pct && pieces && shell && note);
    EXPECT_EQ(rows.stylePicker()->shownValue(), QStringLiteral("Candlestick short (<6 in) (12%)"));
    EXPECT_EQ(rows.stylePicker()->items().size(), 12);
    EXPECT_EQ(pct->text(), QStringLiteral("12"));
    EXPECT_TRUE(shell->isEnabled());
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Weighted candlestick under 6 in tall · estimate 8–20%")));
    EXPECT_EQ(weightedWeightCaption(selection, "en"), "Gross weight");

    // clear() is no edit, so the two keystrokes in the share and one in pieces make the three
    // edits.
    pct->clear();
    QTest::keyClicks(pct, QStringLiteral("25"));
    EXPECT_EQ(selection.overridePct(), 25.0);
    QTest::keyClicks(pieces, QStringLiteral("2"));
    EXPECT_EQ(selection.pieces(), 12) << "typed after the 1 already there";
    const int afterTyping = edits;
    EXPECT_EQ(afterTyping, 3) << "every keystroke is an edit";

    // Checking the shell forces the share to 100 and disables the field, since the shell weighs
    // all its own silver.
    QTest::mouseClick(shell, Qt::LeftButton);
    EXPECT_TRUE(selection.shell());
    EXPECT_EQ(pct->text(), QStringLiteral("100"));
    EXPECT_FALSE(pct->isEnabled());
    EXPECT_EQ(weightedWeightCaption(selection, "de"), tr("de", "weightedShellWeight"));

    {
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so
        // the test emits it as a user pick would.
        QComboBox* combo = rows.stylePicker()->comboBox();
        const int index = combo->findText(QStringLiteral("Sterling flatware (100%)"));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    EXPECT_EQ(selection.style.key, "flatware");
    EXPECT_FALSE(shell->isChecked());
    EXPECT_FALSE(shell->isEnabled()) << "no filler, no shell";
    EXPECT_TRUE(pct->isEnabled());

    {
        // The purity picker is found by object name; activating it reaches onPurityPicked, which
        // updates the purity the next sync uses.
        QComboBox* combo = rows.findChild<PickerWidget*>(QStringLiteral("weighted-purity"))->comboBox();
        combo->setCurrentIndex(combo->findText(QStringLiteral(".800 (US Coin)")));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    EXPECT_EQ(purity, ".800 (US Coin)");
    EXPECT_GT(edits, afterTyping + 2);

    // A re-sync in another language relabels the picker and the disclaimer from that language's
    // texts.
    rows.sync("es", {}, purity);
    EXPECT_EQ(rows.stylePicker()->label().toStdString(), tr("es", "weightedStyle"));
    EXPECT_EQ(rows.findChild<QLabel*>(QStringLiteral("weighted-disclaimer"))->text().toStdString(),
              tr("es", "weightedDisclaimer"));
}
