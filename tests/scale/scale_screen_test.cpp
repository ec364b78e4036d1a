// The counter scale on the calculator and in the setup view, driven through the real widgets
// offscreen, against the sample scale on a pseudo-terminal.
#include "base/i18n.h"
#include "sample_scale_process.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "views/setup_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Opens the calculator screen before each test. The helpers find widgets by object name, so a
// renamed widget makes a lookup return null.
class ScaleScreenTest : public ScreenFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openScreen()); }

    QPushButton* button(const char* name) const { return screen->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLineEdit* field(const char* name) const { return screen->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The protocol defaults to mtsics, so tests for other protocols must pass the name. Checking
    // started first makes a sample scale that failed to launch stop the test here, rather than
    // show up later as a timeout.
    void useScale(const SampleScaleProcess& scale, const char* protocol = "mtsics")
    {
        ASSERT_TRUE(scale.started());
        controller().applySettings({{"scalePort", scale.port().toStdString()}, {"scaleProtocol", protocol}});
    }
    // True only while the open dialog is the scale-waiting one and is visible, so an alert in its
    // place does not count.
    bool waitingShown() const
    {
        DialogLayer* dialog = screen->openDialog();
        return dialog && dialog->objectName() == QLatin1String("scale-waiting") && dialog->isVisible();
    }
    // Expected texts come from the English table with the same keys and arguments the screen uses,
    // so the tests follow wording changes.
    std::string words(const char* key, const TextArgs& args = {}) const { return orlix::tr("en", key, args); }
};

TEST_F(ScaleScreenTest, WithoutAScaleThereAreNoButtonsAndThenThereAre)
{
    // Before any scale is set, the read buttons are not created at all, not merely hidden.
    for (const char* name : {"mv-scale", "cc-scale", "uc-scale"})
        EXPECT_EQ(button(name), nullptr) << name;
    // F2 in a weight field does nothing without a scale.
    field("mv-weight")->setFocus();
    QTest::keyClick(field("mv-weight"), Qt::Key_F2);
    EXPECT_FALSE(controller().scaleWaiting());
    EXPECT_EQ(screen->openDialog(), nullptr);

    // A scale named in the settings brings the buttons; none named hides them again.
    controller().applySettings({{"scalePort", "/dev/ttyUSB0"}});
    // The named port need not exist: naming one is enough to show the buttons, because nothing is
    // read yet.
    for (const char* name : {"mv-scale", "cc-scale", "uc-scale"}) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_TRUE(button(name)->isVisible()) << name;
        EXPECT_EQ(button(name)->accessibleName().toStdString(), words("scaleRead"));
    }
    // An empty port means no scale. The buttons stay as objects but are hidden, so this loop
    // checks visibility rather than null.
    controller().applySettings({{"scalePort", ""}});
    for (const char* name : {"mv-scale", "cc-scale", "uc-scale"})
        EXPECT_FALSE(button(name)->isVisible()) << name;
}

TEST_F(ScaleScreenTest, EachWeightFieldTakesASteadyWeightAndItsUnit)
{
    // The sample scale first reports unsteady weights, so each read must wait them out before it
    // takes 12.3400 g.
    SampleScaleProcess scale({"--protocol", "mtsics", "--unstable", "2", "--weight", "12.3400"});
    ASSERT_NO_FATAL_FAILURE(useScale(scale));
    // Each read button is paired with the field it fills and the state member that holds that
    // field's unit; the converter's unit is ucFrom.
    const struct {
        const char* button;
        CalculatorField field;
        std::function<std::string(const CalculatorState&)> unit;
    } cases[] = {
        {"mv-scale", CalculatorField::MvWeight, [](const CalculatorState& s) { return s.mvUnit; }},
        {"cc-scale", CalculatorField::CcWeight, [](const CalculatorState& s) { return s.ccUnit; }},
        {"uc-scale", CalculatorField::UcValue, [](const CalculatorState& s) { return s.ucFrom; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* read = button(c.button);
        ASSERT_TRUE(read && read->isVisible());
        EXPECT_EQ(read->accessibleName().toStdString(), words("scaleRead"));
        // The waiting dialog shows at once, but the read completes asynchronously, so the field is
        // checked only after scaleWaiting clears.
        QTest::mouseClick(read, Qt::LeftButton);
        ASSERT_TRUE(waitingShown());
        EXPECT_EQ(screen->openDialog()->message().toStdString(), words("scaleWaiting"));
        ASSERT_EVENTUALLY(!controller().scaleWaiting());
        EXPECT_EQ(state().text(c.field), "12.3400");
        // The scale's g must arrive as the calculator's grams.
        EXPECT_EQ(c.unit(state()), "grams");
        EXPECT_EQ(screen->openDialog(), nullptr) << "the waiting dialog goes, and no alert comes";
    }
    // What the field shows is what the scale printed.
    EXPECT_EQ(field("mv-weight")->text(), QStringLiteral("12.3400"));
    EXPECT_EQ(field("uc-value")->text(), QStringLiteral("12.3400"));
}

TEST_F(ScaleScreenTest, F2ReadsIntoTheFocusedWeightField)
{
    // The dwt unit differs from the field's own unit, so the check on ccUnit proves the unit came
    // from the scale.
    SampleScaleProcess scale({"--protocol", "and", "--weight", "3.25", "--unit", "dwt"});
    ASSERT_NO_FATAL_FAILURE(useScale(scale, "and"));
    // The screen is shown so the line edit can really take keyboard focus, since F2 acts on the
    // weight field that holds it.
    ASSERT_NO_FATAL_FAILURE(showScreen(true));
    QLineEdit* weight = field("cc-weight");
    weight->setFocus();
    ASSERT_TRUE(weight->hasFocus());
    QTest::keyClick(weight, Qt::Key_F2);
    EXPECT_TRUE(controller().scaleWaiting());
    ASSERT_EVENTUALLY(state().text(CalculatorField::CcWeight) == "3.25");
    EXPECT_EQ(state().ccUnit, "dwt");
    // Only the focused field is filled; the other weight field stays empty.
    EXPECT_EQ(state().text(CalculatorField::MvWeight), "");
}

TEST_F(ScaleScreenTest, AFailureIsSaidInWordsAndLeavesTheFieldAlone)
{
    // Covers a reading over range, a unit with no calculator mapping (the message names it), and
    // the scale hanging up mid-read.
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        {{"--overload"}, words("scaleOverload")},
        {{"--unit", "lb"}, words("scaleUnknownUnit", {{"unit", "lb"}})},
        {{"--hang-up-after", "3"}, words("scaleGone")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SampleScaleProcess scale(QStringList {"--protocol", "mtsics"} + c.arguments);
        ASSERT_NO_FATAL_FAILURE(useScale(scale));
        // A known value is set first so the test can show that a failure leaves the field and its
        // ozt unit untouched.
        controller().setFieldText(CalculatorField::MvWeight, "5");
        QTest::mouseClick(button("mv-scale"), Qt::LeftButton);
        ASSERT_EVENTUALLY(!controller().scaleWaiting());
        EXPECT_EQ(takeAlert(), words("scaleTitle") + "|" + c.message);
        EXPECT_EQ(state().text(CalculatorField::MvWeight), "5");
        EXPECT_EQ(state().mvUnit, "ozt");
    }
    // A metal counted in coin sizes has no weight unit to take the scale's.
    SampleScaleProcess scale({"--protocol", "mtsics"});
    ASSERT_NO_FATAL_FAILURE(useScale(scale));
    controller().setMetal(ItemSection::Melt, "Gold - US Coin");
    QTest::mouseClick(button("mv-scale"), Qt::LeftButton);
    ASSERT_EVENTUALLY(!controller().scaleWaiting());
    EXPECT_EQ(takeAlert(),
              words("scaleTitle") + "|" +
                  words("scaleUnitNotOffered", {{"metal", "Gold - US Coin"}, {"unit", "grams"}}));
    // The field still holds the 5 set in the loop's last pass.
    EXPECT_EQ(state().text(CalculatorField::MvWeight), "5");
}

TEST_F(ScaleScreenTest, EscapeStopsTheWaitingAndNothingIsFilled)
{
    // The sample scale answers slowly, so the Escape lands while the read is still pending.
    SampleScaleProcess scale({"--protocol", "ohaus", "--slow", "1500"});
    ASSERT_NO_FATAL_FAILURE(useScale(scale, "ohaus"));
    QTest::mouseClick(button("cc-scale"), Qt::LeftButton);
    ASSERT_TRUE(waitingShown());
    // The read button is disabled while waiting and enabled again once the wait ends.
    EXPECT_FALSE(button("cc-scale")->isEnabled());
    // Escape goes to the dialog itself. The cancel takes effect before keyClick returns, so the
    // checks below need no waiting.
    QTest::keyClick(screen->openDialog(), Qt::Key_Escape);
    EXPECT_FALSE(controller().scaleWaiting());
    EXPECT_EQ(screen->openDialog(), nullptr);
    EXPECT_TRUE(button("cc-scale")->isEnabled());
    EXPECT_EQ(state().text(CalculatorField::CcWeight), "");
    // The scale can be asked again at once.
    SampleScaleProcess again({"--protocol", "ohaus", "--weight", "1.5"});
    // A second sample scale that answers promptly shows that the cancelled read leaves nothing
    // behind to block the next one.
    ASSERT_NO_FATAL_FAILURE(useScale(again, "ohaus"));
    QTest::mouseClick(button("cc-scale"), Qt::LeftButton);
    ASSERT_EVENTUALLY(!controller().scaleWaiting());
    EXPECT_EQ(state().text(CalculatorField::CcWeight), "1.5");
}

TEST_F(ScaleScreenTest, SetupTestsTheScaleAndKeepsItsSettings)
{
    // The sample scale stays unsteady for many readings, so the setup test must show the weight as
    // unsteady rather than wait for it to settle.
    SampleScaleProcess scale({"--protocol", "sma", "--weight", "0.750", "--unit", "ozt", "--unstable", "100"});
    ASSERT_TRUE(scale.started());
    auto* view = openFromHeader<SetupView>("header-setup");
    ASSERT_NE(view, nullptr);
    auto* port = view->findChild<QComboBox*>(QStringLiteral("setup-scale-port"));
    ASSERT_NE(port, nullptr);
    // The port path is typed into the editable combo box, as a user would enter a path that is not
    // in its list.
    port->setEditText(scale.port());
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("setup-scale-protocol-sma")), Qt::LeftButton);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("setup-scale-test")), Qt::LeftButton);
    auto* result = view->findChild<QLabel*>(QStringLiteral("setup-scale-result"));
    ASSERT_NE(result, nullptr);
    // The test shows the weight as it stands, steady or not.
    const std::string shows = words("setupScaleShows", {{"weight", "0.750 ozt " + words("setupScaleUnsteady")}});
    ASSERT_EVENTUALLY(result->text().toStdString() == shows);

    // Leaving setup saves the port and protocol. The state and the calculator's visible button
    // show them afterwards.
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("setup-exit")), Qt::LeftButton);
    ASSERT_EVENTUALLY(screen->findChild<SetupView*>() == nullptr);
    EXPECT_EQ(state().scalePort, scale.port().toStdString());
    EXPECT_EQ(state().scaleProtocol, "sma");
    EXPECT_TRUE(button("mv-scale")->isVisible());
}

} // namespace
