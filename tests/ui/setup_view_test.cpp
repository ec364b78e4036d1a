// The setup view driven through its real widgets: opened by the header's button, typed
// into and chosen on, left with Exit or Escape; then the controller's settings in force and
// the preferences store are read.
#include "base/i18n.h"
#include "screens/calculator_screen.h"
#include "services/settings_service.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui_support.h"
#include "views/setup_view.h"
#include "widgets/view_layer.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace orlix;
using namespace orlix::testing;

namespace {

// Fixture whose helpers drive the setup view through its real widgets: open() presses the header
// button, type() and choose() act by key and mouse, exitView() leaves by the Exit button, and
// stored() reads the preferences file back; state() and screen come from ScreenFixture and show
// the controller's side.
class SetupViewTest : public ScreenFixture {
protected:
    // Each test starts from an opened screen, since every helper reaches the view through screen.
    void SetUp() override { openScreen(); }

    // Opens the view with the header's button, as the person does.
    SetupView* open() { return openFromHeader<SetupView>("header-setup"); }

    // What a field of the view shows, one-line or multi-line.
    static QString shown(const QWidget* view, const QString& name)
    {
        // A line edit is looked for first, then a text edit; a name that matches neither records a
        // non-fatal failure and returns an empty string, so the test goes on and its own
        // comparison fails as well.
        if (auto* line = view->findChild<QLineEdit*>(name))
            return line->text();
        if (auto* text = view->findChild<QTextEdit*>(name))
            return text->toPlainText();
        ADD_FAILURE() << "no field named " << name.toStdString();
        return {};
    }

    // Empties a field and types text into it.
    static void type(QWidget* view, const QString& name, const QString& text)
    {
        // The field is cleared by selecting all and pressing Delete, then filled with key clicks,
        // so the field's own input handling runs as it would for a person; an empty text just
        // leaves the field cleared, which is how the Exit cases reach a field's default.
        if (auto* line = view->findChild<QLineEdit*>(name)) {
            line->setFocus();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, text);
            return;
        }
        auto* edit = view->findChild<QTextEdit*>(name);
        // ASSERT_NE ends only this helper, not the calling test; the failure is still recorded.
        ASSERT_NE(edit, nullptr) << "no field named " << name.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Each newline becomes a Return press between the pieces: "Main St 1\nTown" is typed as
        // "Main St 1", Return, "Town".
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[i]);
        }
    }

    // Presses a chip or template button, found by object name, with the left mouse button.
    static void choose(QWidget* view, const char* chip)
    {
        auto* button = find<QPushButton>(view, chip);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Leaves by the Exit button. The view's removal from the screen is awaited rather than checked
    // at once, and the controller must then report the setup view closed. Tests read state() and
    // stored() only after this returns.
    void exitView(SetupView* view)
    {
        QTest::mouseClick(find<QPushButton>(view, "setup-exit"), Qt::LeftButton);
        ASSERT_EVENTUALLY(screen->findChild<SetupView*>() == nullptr);
        EXPECT_FALSE(screen->controller().isViewOpen(CalculatorView::Setup));
    }

    // The settings the store holds now.
    SettingsMap stored() const
    {
        // Reads the store anew from storePath(), apart from the controller, so a test sees what
        // was written. A load error is a non-fatal failure, and a missing map becomes an empty
        // map, so later contains() checks fail instead of reading from nothing.
        const SettingsService::Result result = SettingsService::loadNow(Preferences(storePath()));
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        return result.map.value_or(SettingsMap());
    }

    // Returns an empty string when the label is missing or hidden, so a hidden label never matches
    // an expected text such as "(A)".
    QString templateLabel(const QWidget* view) const
    {
        const auto* label = find<QLabel>(view, "setup-template-label");
        return label && label->isVisible() ? label->text() : QString();
    }
};

// Opening with the settings of a first start shows their defaults in the number fields.
TEST_F(SetupViewTest, OpeningShowsTheSettingsInForce)
{
    // Field object names with the text each shows on a first start. Names like "setup-factor-Gold
    // - Bullion +-" carry the choice's name with its spaces and signs, and the number fields show
    // one decimal, e.g. 15.0.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"setup-premium", "0.0"},
        {"setup-numismatic", "100.0"},
        {"setup-watch", "100.0"},
        {"setup-flatware", "100.0"},
        {"setup-knife", "15.0"},
        {"setup-retail", "100.0"},
        {"setup-pawn-extension", "0.0"},
        {"setup-factor-Gold", "100.0"},
        {"setup-factor-Gold - Bullion +-", "0.0"},
        {"setup-factor-Silver - Coinage", "0.0"},
        {"setup-gdf-18k", "75.0"},
        {"setup-company", ""},
        {"setup-state", ""},
    };
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(shown(view, QString::fromLatin1(c.field)), QString::fromLatin1(c.text)) << c.field;
    // The choices paid by their own percentages have no pay-factor row.
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("setup-factor-Gold - Watch")), nullptr);
    // A chip marks its selection with the dynamic property "chosen": USD and MetalsDealer are
    // chosen on a first start, EUR is not.
    EXPECT_TRUE(find<QPushButton>(view, "setup-currency-USD")->property("chosen").toBool());
    EXPECT_FALSE(find<QPushButton>(view, "setup-currency-EUR")->property("chosen").toBool());
    EXPECT_TRUE(find<QPushButton>(view, "setup-business-MetalsDealer")->property("chosen").toBool());
    // The row is hidden because the business type is not PawnShop.
    EXPECT_FALSE(find<QWidget>(view, "setup-pawn-extension-row")->isVisible());
    // The sections still to come are empty places, not controls.
    for (const char* place : {"setup-update-tile-place"}) {
        QWidget* widget = find<QWidget>(view, place);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->children().isEmpty()) << place;
    }
    // The view stays within 500 by 700 pixels.
    EXPECT_LE(view->width(), 500);
    EXPECT_LE(view->height(), 700);
}

// What is typed is read, defaulted and clamped on Exit, then in force and in the store.
TEST_F(SetupViewTest, ExitPutsTheTypedDraftsInForceAndSavesThem)
{
    // Each case types into one field, leaves by Exit, and expects the same value in force (read by
    // inForce from the controller's state) and in the store under key. Retail "0" and "-5" become
    // 1.0 and "250" becomes 200.0. A premium of "600" becomes 500.0. A cleared numismatic field
    // falls back to 100.0. "85,5" for flatware reads as 85.5, while "2,5" for the premium gives
    // 0.0. "abc" gives the field's first-start value (100.0 for Gold, 0.0 for Gold - Bullion +-).
    const struct {
        const char* field; // nullptr: Exit without any change
        QString typed;
        SettingsMap::json_pointer key;
        SettingsMap expected;
        std::function<SettingsMap(const CalculatorState&)> inForce;
    } cases[] = {
        {"setup-retail", QStringLiteral("0"), SettingsMap::json_pointer("/retailDiscount"), 1.0,
         [](const CalculatorState& s) { return SettingsMap(s.retailDiscount); }},
        {"setup-retail", QStringLiteral("-5"), SettingsMap::json_pointer("/retailDiscount"), 1.0,
         [](const CalculatorState& s) { return SettingsMap(s.retailDiscount); }},
        {"setup-retail", QStringLiteral("250"), SettingsMap::json_pointer("/retailDiscount"), 200.0,
         [](const CalculatorState& s) { return SettingsMap(s.retailDiscount); }},
        {"setup-premium", QStringLiteral("600"), SettingsMap::json_pointer("/auctionPremium"), 500.0,
         [](const CalculatorState& s) { return SettingsMap(s.auctionPremium); }},
        {"setup-premium", QStringLiteral("2,5"), SettingsMap::json_pointer("/auctionPremium"), 0.0,
         [](const CalculatorState& s) { return SettingsMap(s.auctionPremium); }},
        {"setup-numismatic", QString(), SettingsMap::json_pointer("/numismaticPct"), 100.0,
         [](const CalculatorState& s) { return SettingsMap(s.numismaticPct); }},
        {"setup-flatware", QStringLiteral("85,5"), SettingsMap::json_pointer("/weightedFlatwarePct"), 85.5,
         [](const CalculatorState& s) { return SettingsMap(s.weightedSetup.flatwarePct); }},
        {"setup-factor-Gold - Bullion +-", QStringLiteral("-12.5"),
         SettingsMap::json_pointer("/payFactors/Gold - Bullion +-"), -12.5,
         [](const CalculatorState& s) { return SettingsMap(s.payFactors.at("Gold - Bullion +-")); }},
        {"setup-factor-Gold - Bullion +-", QStringLiteral("abc"),
         SettingsMap::json_pointer("/payFactors/Gold - Bullion +-"), 0.0,
         [](const CalculatorState& s) { return SettingsMap(s.payFactors.at("Gold - Bullion +-")); }},
        {"setup-factor-Gold", QStringLiteral("abc"), SettingsMap::json_pointer("/payFactors/Gold"), 100.0,
         [](const CalculatorState& s) { return SettingsMap(s.payFactors.at("Gold")); }},
        {"setup-factor-Gold", QStringLiteral("250"), SettingsMap::json_pointer("/payFactors/Gold"), 200.0,
         [](const CalculatorState& s) { return SettingsMap(s.payFactors.at("Gold")); }},
        {"setup-gdf-18k", QString(), SettingsMap::json_pointer("/goldDiscountFactors/18k"), 75.0,
         [](const CalculatorState& s) { return SettingsMap(s.goldDiscountFactors.at("18k")); }},
        {"setup-gdf-24k", QString(), SettingsMap::json_pointer("/goldDiscountFactors/24k"), 99.9,
         [](const CalculatorState& s) { return SettingsMap(s.goldDiscountFactors.at("24k")); }},
        {"setup-state", QStringLiteral("fl"), SettingsMap::json_pointer("/companyState"), "FL",
         [](const CalculatorState& s) { return SettingsMap(s.companyState); }},
        {"setup-state", QStringLiteral(" f"), SettingsMap::json_pointer("/companyState"), "F",
         [](const CalculatorState& s) { return SettingsMap(s.companyState); }},
        {"setup-company", QStringLiteral("  Gold & Co  "), SettingsMap::json_pointer("/companyName"), "Gold & Co",
         [](const CalculatorState& s) { return SettingsMap(s.companyName); }},
        {"setup-address", QStringLiteral("Main St 1\nTown"), SettingsMap::json_pointer("/companyAddress"),
         "Main St 1\nTown", [](const CalculatorState& s) { return SettingsMap(s.companyAddress); }},
        {"setup-template-doc", QStringLiteral("<p>[Customer]</p> "), SettingsMap::json_pointer("/templateDoc"),
         "<p>[Customer]</p> ", [](const CalculatorState& s) { return SettingsMap(s.templateDoc); }},
        {"setup-stale-after", QStringLiteral("30"), SettingsMap::json_pointer("/staleAfterMinutes"), 30.0,
         [](const CalculatorState& s) { return SettingsMap(s.staleAfterMinutes); }},
        {"setup-auto-refresh", QStringLiteral("x"), SettingsMap::json_pointer("/autoRefreshMinutes"), 0.0,
         [](const CalculatorState& s) { return SettingsMap(s.autoRefreshMinutes); }},
        {nullptr, QString(), SettingsMap::json_pointer("/pad"), 0.0,
         [](const CalculatorState& s) { return SettingsMap(s.pad); }},
    };
    // Every case opens a fresh view, so each case starts from what the case before put in force
    // and saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field ? c.field : "no change") + " <- " + c.typed.toStdString());
        SetupView* view = open();
        ASSERT_NE(view, nullptr);
        if (c.field)
            type(view, QString::fromLatin1(c.field), c.typed);
        // Exit comes first because only leaving the view puts the drafts in force and writes the
        // store.
        exitView(view);
        EXPECT_EQ(c.inForce(state()), c.expected);
        const SettingsMap map = stored();
        // A missing key stops the test here, so the next line never reads a key the store lacks.
        ASSERT_TRUE(map.contains(c.key));
        EXPECT_EQ(map.at(c.key), c.expected);
        // Every setting is written, and the active template's label with them.
        for (const SettingKey& key : settingKeys())
            EXPECT_TRUE(map.contains(key.key)) << key.key;
    }
    // Typed into a one-line field, the state shows in capitals and takes at most two letters.
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    // The view is read without leaving it, so this checks the field's own display, not the value
    // put in force on Exit.
    type(view, QStringLiteral("setup-state"), QStringLiteral("txz"));
    EXPECT_EQ(shown(view, QStringLiteral("setup-state")), QStringLiteral("TX"));
}

// The pawn extension row is there only for a pawn shop; its value is kept when it goes.
TEST_F(SetupViewTest, PawnExtensionRowFollowsTheBusinessType)
{
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    QWidget* row = find<QWidget>(view, "setup-pawn-extension-row");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isVisible());
    // Choosing PawnShop shows the row and marks that chip chosen.
    choose(view, "setup-business-PawnShop");
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(find<QPushButton>(view, "setup-business-PawnShop")->property("chosen").toBool());
    type(view, QStringLiteral("setup-pawn-extension"), QStringLiteral("12.5"));
    // Going back to MetalsDealer hides the row, but the typed 12.5 stays in the draft and is put
    // in force and saved on Exit along with the business type.
    choose(view, "setup-business-MetalsDealer");
    EXPECT_FALSE(row->isVisible());
    exitView(view);
    EXPECT_EQ(state().businessType, "MetalsDealer");
    EXPECT_EQ(state().pawnExtensionPct, 12.5);
    EXPECT_EQ(stored().at("pawnExtensionPct"), 12.5);
}

// Printing the spot prices on documents is off until the box is ticked; ticked, it is saved
// and put in force, and the view opens ticked again.
TEST_F(SetupViewTest, PrintingTheSpotPricesIsAChoiceOffByDefault)
{
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    auto* box = find<QCheckBox>(view, "setup-print-spot-prices");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("Print the spot prices on documents"));
    // The click lands 10 pixels in from the left edge, halfway down, to tick the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    exitView(view);
    EXPECT_TRUE(state().printSpotPrices);
    EXPECT_EQ(stored().at("printSpotPrices"), true);
    // Reopened, the box shows the setting now in force.
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(find<QCheckBox>(view, "setup-print-spot-prices")->isChecked());
    // Choosing French relabels the box at once, while the view stays open.
    choose(view, "setup-language-fr");
    EXPECT_EQ(find<QCheckBox>(view, "setup-print-spot-prices")->text(),
              QStringLiteral("Imprimer les cours spot sur les documents"));
}

// A language chip turns the view's texts at once, the calculator's on leaving the view,
// whether by Exit or by Escape in a field.
TEST_F(SetupViewTest, LanguageSwitchesTheViewAtOnceAndTheCalculatorOnExit)
{
    // There are two cases: German left by the Exit button and French left by Escape in a field.
    // Each gives the view's title and Exit text in that language, and the header's setup button
    // text after leaving.
    const struct {
        const char* chip;
        std::string code;
        bool escape;
        QString title, exit, headerSetup;
    } cases[] = {
        {"setup-language-de", "de", false, QStringLiteral("Einstellungen"), QStringLiteral("Beenden"),
         QStringLiteral("Einst.")},
        {"setup-language-fr", "fr", true, QStringLiteral("Configuration"), QStringLiteral("Quitter"),
         QStringLiteral("Config.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case first puts English in force, so the view opens titled "Setup" whatever the
        // case before left.
        screen->controller().applySettings(SettingsMap {{"language", "en"}});
        SetupView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(textOf(view, "setup-title"), QStringLiteral("Setup"));
        choose(view, c.chip);
        EXPECT_EQ(textOf(view, "setup-title"), c.title);
        EXPECT_EQ(find<QPushButton>(view, "setup-exit")->text(), c.exit);
        // The company-name label's expected text is taken from the translation table with trq for
        // the chosen code, not written out here.
        const QList<QLabel*> labels = view->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == trq(QString::fromStdString(c.code), "setupCompanyName");
        }));
        // The calculator keeps its language until the view is left.
        EXPECT_EQ(state().language, "en");
        // The header's button, outside the view, still reads "Setup".
        EXPECT_EQ(find<QPushButton>(screen, "header-setup")->text(), QStringLiteral("Setup"));
        // Escape in the company field closes the view without the Exit button, and the language
        // must still be in force and stored afterwards; exitView is not used here because it
        // clicks Exit.
        if (c.escape) {
            auto* company = find<QLineEdit>(view, "setup-company");
            company->setFocus();
            QTest::keyClick(company, Qt::Key_Escape);
            ASSERT_EVENTUALLY(screen->findChild<SetupView*>() == nullptr);
        } else {
            exitView(view);
        }
        // Either way of leaving puts the language in force, writes it to the store and relabels
        // the header's button.
        EXPECT_EQ(state().language, c.code);
        EXPECT_EQ(stored().at("language"), c.code);
        EXPECT_EQ(find<QPushButton>(screen, "header-setup")->text(), c.headerSetup);
    }
}

// Tab walks the fields top to bottom with the scroll following, Enter in a one-line field
// moves on, and a chip is chosen with Space.
TEST_F(SetupViewTest, KeyboardWalksTheFieldsInOrder)
{
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    auto* scroll = find<QScrollArea>(view, "setup-scroll");
    auto* company = find<QLineEdit>(view, "setup-company");
    company->setFocus();
    // Return in the one-line company field moves focus on to the address field.
    QTest::keyClick(company, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(view, "setup-address"));

    // The walk ends at the last field, the 24k gold discount factor; the cap of 200 steps ends the
    // loop if Tab never reaches it.
    QWidget* last = find<QWidget>(view, "setup-gdf-24k");
    int previousY = -1;
    int steps = 0;
    // Each step presses Tab in the focused widget and reads the new focus, which must stay inside
    // the view.
    for (QWidget* focus = QApplication::focusWidget(); focus != last && steps < 200; ++steps) {
        QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the scroll follows on the same turn of the loop
        focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(view->isAncestorOf(focus)) << "Tab left the view";
        // This is the field's top-left in the scroll content's coordinates. Its y must never fall
        // below the previous one, so fields on the same row pass and a jump upward fails.
        const QPoint top = focus->mapTo(scroll->widget(), QPoint(0, 0));
        EXPECT_GE(top.y(), previousY) << focus->objectName().toStdString() << " is above the field before it";
        previousY = top.y();
        // The focused field is inside the scroll's visible part.
        const QRect visible(QPoint(0, scroll->verticalScrollBar()->value()), scroll->viewport()->size());
        // The visible part, in content coordinates, begins at the scroll bar's value and has the
        // viewport's size. With a value of 300 and a viewport 480 high, rows 300 to 779 are
        // visible. The whole field, its x range included, must lie inside that part.
        EXPECT_TRUE(visible.contains(QRect(top, focus->size())))
            << focus->objectName().toStdString() << " at " << top.y() << "+" << focus->height() << " outside "
            << visible.top() << ".." << visible.bottom() << " x " << top.x() << "+" << focus->width() << " in "
            << visible.width();
    }
    EXPECT_EQ(QApplication::focusWidget(), last);
    // Reaching the last field must have scrolled the content down.
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);

    auto* euro = find<QPushButton>(view, "setup-currency-EUR");
    euro->setFocus();
    // Space on the focused EUR chip chooses it.
    QTest::keyClick(euro, Qt::Key_Space);
    EXPECT_TRUE(euro->property("chosen").toBool());
    auto* pawn = find<QPushButton>(view, "setup-business-PawnShop");
    pawn->setFocus();
    // Return on the focused PawnShop chip chooses it too, as the shown pawn row proves.
    QTest::keyClick(pawn, Qt::Key_Return);
    EXPECT_TRUE(find<QWidget>(view, "setup-pawn-extension-row")->isVisible());
    exitView(view);
    // Both keyboard choices are in force after Exit.
    EXPECT_EQ(state().currency, "EUR");
    EXPECT_EQ(state().businessType, "PawnShop");
}

// Texts of 10,000 characters are kept whole and leave the view's size alone.
TEST_F(SetupViewTest, LongTextsAreKeptWhole)
{
    // "Goldsmiths " has 11 characters, so 1000 repeats give 11000. left(10000) keeps 909 whole
    // repeats plus the "G" of the next, so the text neither starts nor ends with a space and
    // trimmed() leaves it as it is.
    const QString longText = QStringLiteral("Goldsmiths ").repeated(1000).left(10000);
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    const QSize before = view->size();
    // The texts are inserted in one call each rather than typed key by key.
    find<QLineEdit>(view, "setup-company")->insert(longText);
    find<QTextEdit>(view, "setup-address")->insertPlainText(longText);
    find<QTextEdit>(view, "setup-template-doc")->insertPlainText(longText);
    // qWait(0) lets pending events run, so any layout change would show in the size compared next.
    QTest::qWait(0);
    EXPECT_EQ(view->size(), before);
    auto* scroll = find<QScrollArea>(view, "setup-scroll");
    // The content is no wider than the viewport, so the long line did not widen the form.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    exitView(view);
    // Company and address are compared trimmed, as Exit trims them. The template text is stored as
    // typed, just as the "<p>[Customer]</p> " case keeps its trailing space.
    EXPECT_EQ(state().companyName, longText.trimmed().toStdString());
    EXPECT_EQ(state().companyAddress, longText.trimmed().toStdString());
    EXPECT_EQ(stored().at("templateDoc"), longText.toStdString());
}

// The language chips are the program's languages in their order, each in its own name.
TEST_F(SetupViewTest, OffersEachLanguageInItsOwnName)
{
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    // Only the direct children of the language container count, in their child order.
    const QList<QPushButton*> chips =
        find<QWidget>(view, "setup-language")->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    // A count mismatch is fatal, so the index loop never reads past the chips.
    ASSERT_EQ(static_cast<std::size_t>(chips.size()), languages().size());
    for (std::size_t i = 0; i < languages().size(); ++i) {
        const Language& language = languages()[i];
        // Each chip's object name ends in the language's code, and its text is the language's
        // name.
        EXPECT_EQ(chips[static_cast<qsizetype>(i)]->objectName().toStdString(),
                  "setup-language-" + std::string(language.code));
        EXPECT_EQ(chips[static_cast<qsizetype>(i)]->text().toStdString(), language.name);
    }
    exitView(view);
}

// In every language each row fits the view's width: nothing is cut at the right edge.
TEST_F(SetupViewTest, EveryLanguageFitsTheWidth)
{
    // Each language is put in force with the PawnShop business type, so the pawn extension row is
    // shown and its text is measured too.
    for (const Language& each : languages()) {
        const std::string language(each.code);
        SCOPED_TRACE(language);
        screen->controller().applySettings({{"language", language}, {"businessType", "PawnShop"}});
        SetupView* view = open();
        ASSERT_NE(view, nullptr);
        auto* scroll = find<QScrollArea>(view, "setup-scroll");
        // qWait(0) lets the layout settle before the widths are read.
        QTest::qWait(0);
        // The content's minimum size hint, the narrowest it can be laid out without squeezing its
        // widgets, must fit the viewport, not only its current width.
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
        exitView(view);
    }
}

// The template buttons: a save stores the drafts and puts them in force at once, a load
// fills the drafts only; the header names the template in force.
TEST_F(SetupViewTest, TemplatesSaveAndLoadTheDrafts)
{
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    // Template A was never saved: its label, and no description.
    ASSERT_EVENTUALLY(templateLabel(view) == QStringLiteral("(A)"));
    EXPECT_EQ(shown(view, QStringLiteral("setup-desc")), QString());

    type(view, QStringLiteral("setup-company"), QStringLiteral("B Co"));
    // The description is typed with spaces around it and saved trimmed as "Estate sales", which
    // also fills the label and the toast.
    type(view, QStringLiteral("setup-desc"), QStringLiteral(" Estate sales "));
    choose(view, "setup-save-B");
    ASSERT_EVENTUALLY(view->toast() == QStringLiteral("Template B: Estate sales saved."));
    EXPECT_EQ(templateLabel(view), QStringLiteral("(B: Estate sales)"));
    // Saving puts the drafts in force at once: the label and the company name are in the
    // controller's state before Exit.
    EXPECT_EQ(state().activeTemplateLabel, "(B: Estate sales)"); // in force before Exit
    EXPECT_EQ(state().companyName, "B Co");
    // Template B is read straight from the store. It holds the drafts and the description but not
    // the active label, which is written only with the main settings.
    const auto savedB = SettingsService::loadTemplateNow(Preferences(storePath()), "B").map;
    ASSERT_TRUE(savedB.has_value());
    EXPECT_EQ(savedB->at("companyName"), "B Co");
    EXPECT_EQ(savedB->at("templateDesc"), "Estate sales");
    EXPECT_FALSE(savedB->contains("activeTemplateLabel"));
    EXPECT_EQ(stored().at("activeTemplateLabel"), "(B: Estate sales)");

    // Clearing the description and saving A gives a label and a toast with the letter alone.
    type(view, QStringLiteral("setup-desc"), QString());
    choose(view, "setup-save-A");
    ASSERT_EVENTUALLY(view->toast() == QStringLiteral("Template A saved."));
    EXPECT_EQ(templateLabel(view), QStringLiteral("(A)"));

    // A template never saved: an alert, and the drafts stay.
    choose(view, "setup-load-D");
    // Loading D, which was never saved, opens an alert with one OK button instead of changing the
    // drafts.
    ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
    EXPECT_EQ(screen->openDialog()->message(), QStringLiteral("Not Found: Template D has not been saved yet."));
    EXPECT_EQ(screen->openDialog()->button(0)->text(), QStringLiteral("OK"));
    // Pressing OK closes the alert; the company draft stays "B Co" and the label still names A.
    screen->openDialog()->press(0);
    EXPECT_EQ(shown(view, QStringLiteral("setup-company")), QStringLiteral("B Co"));
    EXPECT_EQ(templateLabel(view), QStringLiteral("(A)"));

    // Template C without a business type, in French.
    Preferences store(storePath());
    // Template C is written into the store directly under templateKey("C"), and saveNow returns an
    // empty string on success. It has no businessType and no numismaticPct, and it sets French.
    ASSERT_EQ(SettingsService::saveNow(store, SettingsService::templateKey("C"),
                                       SettingsMap::parse(R"({"companyName": "C Co", "templateDesc": "Coins",
                                           "language": "fr", "retailDiscount": 90.0, "pad": 3,
                                           "payFactors": {"Silver": 80.5}})")),
              QString());
    // PawnShop is chosen before the load, so the load must set it back to MetalsDealer for a
    // template without a business type.
    choose(view, "setup-business-PawnShop");
    choose(view, "setup-load-C");
    ASSERT_EVENTUALLY(templateLabel(view) == QStringLiteral("(C: Coins)"));
    // The toast and the title are in French straight after the load, before Exit. The toast text
    // comes from the translation table with L and D filled in.
    EXPECT_EQ(view->toast(), trq(QStringLiteral("fr"), "setupToastLoaded", {{"L", "C"}, {"D", "Coins"}}));
    EXPECT_EQ(textOf(view, "setup-title"), QStringLiteral("Configuration"));
    EXPECT_TRUE(find<QPushButton>(view, "setup-business-MetalsDealer")->property("chosen").toBool());
    EXPECT_FALSE(find<QWidget>(view, "setup-pawn-extension-row")->isVisible());
    // These are the loaded fields as shown: numbers with one decimal, "3" for pad, and numismatic
    // at its first-start 100.0 because C lacks it.
    const struct {
        const char* field;
        const char* text;
    } loaded[] = {{"setup-company", "C Co"}, {"setup-desc", "Coins"},         {"setup-retail", "90.0"},
                  {"setup-pad", "3"},        {"setup-factor-Silver", "80.5"}, {"setup-numismatic", "100.0"}};
    for (const auto& c : loaded)
        EXPECT_EQ(shown(view, QString::fromLatin1(c.field)), QString::fromUtf8(c.text)) << c.field;
    EXPECT_EQ(state().companyName, "B Co"); // a load changes only the drafts
    // Exit puts template C's values, its language and its label "(C: Coins)" in force.
    exitView(view);
    EXPECT_EQ(state().companyName, "C Co");
    EXPECT_EQ(state().language, "fr");
    EXPECT_EQ(state().retailDiscount, 90.0);
    EXPECT_EQ(state().payFactors.at("Silver"), 80.5);
    EXPECT_EQ(state().activeTemplateLabel, "(C: Coins)");

    // Opened again, the label names template A once more.
    view = open();
    ASSERT_NE(view, nullptr);
    // On reopening, the view's label names A again even though "(C: Coins)" is the label in force.
    ASSERT_EVENTUALLY(templateLabel(view) == QStringLiteral("(A)"));
}

// A store that cannot be read or written: the alert names the template and the error, and
// neither the drafts nor the label change.
TEST_F(SetupViewTest, AFailingStoreAlertsAndChangesNothing)
{
    // After putFolderInTheStoresWay, every save and load below is expected to fail.
    ASSERT_NO_FATAL_FAILURE(putFolderInTheStoresWay());
    // Each case's message is the start of the alert: the title, the template's letter, then a
    // newline before the store's own error text.
    const struct {
        const char* button;
        QString message;
    } cases[] = {
        {"setup-save-B", QStringLiteral("Save Error: Could not save template B:\n")},
        {"setup-load-C", QStringLiteral("Load Error: Could not load template C:\n")},
    };
    SetupView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_EVENTUALLY(templateLabel(view) == QStringLiteral("(A)"));
    // This draft must survive both failures unchanged.
    type(view, QStringLiteral("setup-company"), QStringLiteral("Typed"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        choose(view, c.button);
        ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
        DialogLayer* dialog = screen->openDialog();
        EXPECT_TRUE(dialog->message().startsWith(c.message)) << dialog->message().toStdString();
        // The dialog's title label is hidden because the title is written into the message.
        EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("dialog-title"))->isVisibleTo(dialog))
            << "one message, no separate title";
        // The message must be longer than the prefix, so some error text follows the newline.
        EXPECT_GT(dialog->message().size(), c.message.size()) << "the error's own text is missing";
        // Pressing the only button closes the alert before the next case.
        dialog->press(0);
        ASSERT_EVENTUALLY(screen->openDialog() == nullptr);
        EXPECT_EQ(templateLabel(view), QStringLiteral("(A)"));
        EXPECT_EQ(shown(view, QStringLiteral("setup-company")), QStringLiteral("Typed"));
        // Nothing reached the controller: the company name in force stays empty and no toast
        // shows.
        EXPECT_EQ(state().companyName, "");
        EXPECT_EQ(view->toast(), QString());
    }
}

} // namespace
