// The calculator's work without any widget: settings in force, the start-up order, the
// combination's lines and what the controller reports about each change.
#include "base/i18n.h"
#include "controllers/calculator_controller.h"
#include "support/screen_services.h"
#include "support/wait.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;
using json = nlohmann::ordered_json;

namespace {

// Exercises the calculator controller with no widgets, using test screen services and a
// preferences file in a temporary folder. SetUp applies fixed spot prices: 2000 for every gold
// choice and 30 for every other choice. A QSignalSpy on the alert signal records each title and
// message. alerts() joins each pair as "title|message", so expected texts can be built from tr()
// keys. Tests call the same setters a screen would (setMetal, setUnit, setFieldText), then trigger
// an action, then inspect state() and the spies. The price refresh and the save alert arrive
// later, so those tests wait with eventual assertions.
class CalculatorControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FactorMap prices;
        for (const std::string& choice : metalChoices())
            prices[choice] = baseMetal(choice) == BaseMetal::Gold ? 2000 : 30;
        controller.applyPrices(prices);
    }

    const CalculatorState& state() const { return controller.state(); }

    // Every alert so far as "title|message".
    std::vector<std::string> alerts() const
    {
        std::vector<std::string> list;
        for (const QList<QVariant>& args : alertSpy)
            list.push_back((args.at(0).toString() + QLatin1Char('|') + args.at(1).toString()).toStdString());
        return list;
    }

    QTemporaryDir dir;
    ScreenServices services;
    // Members initialise in declaration order: dir must exist before its path is used, and the
    // controller must exist before the spy that watches it.
    CalculatorController controller {services.forScreen(Preferences(dir.filePath(QStringLiteral("Orlix.conf"))))};
    QSignalSpy alertSpy {&controller, &CalculatorController::alert};
};

} // namespace

TEST_F(CalculatorControllerTest, SettingsAreAppliedKeyByKey)
{
    QSignalSpy changed(&controller, &CalculatorController::settingsChanged);
    controller.applySettings(json {{"payFactors", {{"Gold", 91}, {"Copper", 50}}},
                                   {"goldDiscountFactors", {{"18k", 74.0}, {"19k", 80.0}}},
                                   {"retailDiscount", "90"}, // a string where a number belongs: ignored
                                   {"watchPct", nullptr},
                                   {"auctionPremium", 12},
                                   {"companyName", "Main Street Gold"},
                                   {"language", 7}});
    // The whole map raises settingsChanged once, not once per key.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state().payFactors.at("Gold"), 91);
    // Keys left out of the map keep their defaults, so Silver stays at 100.
    EXPECT_EQ(state().payFactors.at("Silver"), 100);
    // Copper is not added to payFactors by applySettings.
    EXPECT_FALSE(state().payFactors.contains("Copper"));
    EXPECT_EQ(state().goldDiscountFactors.at("18k"), 74);
    // 14k keeps its default of 58.33, while 19k is not added.
    EXPECT_EQ(state().goldDiscountFactors.at("14k"), 58.33);
    EXPECT_FALSE(state().goldDiscountFactors.contains("19k"));
    EXPECT_EQ(state().retailDiscount, 100);
    // A null value is skipped too, leaving watchPct at its default of 100.
    EXPECT_EQ(state().watchPct, 100);
    EXPECT_EQ(state().auctionPremium, 12);
    EXPECT_EQ(state().companyName, "Main Street Gold");
    // A number where the language code belongs leaves "en".
    EXPECT_EQ(state().language, "en");
    controller.applySettings(json::object());
    EXPECT_EQ(state().payFactors.at("Gold"), 91) << "an empty map changes nothing";
    // A knife share from the setup reaches both sections' weighted inputs.
    controller.applySettings(json {{"weightedKnifePct", 12}});
    EXPECT_EQ(state().weightedSetup.knifePct, 12);
}

TEST_F(CalculatorControllerTest, StartUpLoadsTheStoredSettingsThenAsksForPrices)
{
    Preferences store(dir.filePath(QStringLiteral("Orlix.conf")));
    // saveNow returns an empty string on success.
    ASSERT_EQ(SettingsService::saveNow(store, QStringLiteral("BKLSettings"), json {{"currency", "GBP"}, {"pad", 5.0}}),
              QString());
    std::string currencyWhenRefreshed;
    // Records the currency at the moment refreshing turns on, which proves the stored settings
    // were applied first.
    QObject::connect(&controller, &CalculatorController::refreshingChanged, [&](bool refreshing) {
        if (refreshing)
            currencyWhenRefreshed = state().currency;
    });
    controller.initState();
    ASSERT_EVENTUALLY(!currencyWhenRefreshed.empty());
    EXPECT_EQ(currencyWhenRefreshed, "GBP") << "the refresh starts once the settings are in force";
    EXPECT_EQ(state().pad, 5);
    // The feed of a test build is a closed port: the refresh ends with an alert and no prices.
    ASSERT_EVENTUALLY(alertSpy.count() == 1);
    // rfind(prefix, 0) == 0 checks that the alert begins with the network error title followed by
    // "|".
    EXPECT_EQ(alerts().front().rfind(tr("en", "alertNetworkError") + "|", 0), 0u) << alerts().front();
    EXPECT_EQ(state().spotPrices.at("Gold"), 2000) << "a failed refresh leaves the prices";
}

TEST_F(CalculatorControllerTest, AFailedSaveIsReportedAndTheNewValuesStay)
{
    // The store becomes a folder: nothing can be written to it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Orlix.conf"))));
    // The new value is kept in state even though writing it fails.
    controller.handleSetupSave(json {{"companyName", "New name"}});
    EXPECT_EQ(state().companyName, "New name");
    ASSERT_EVENTUALLY(alertSpy.count() == 1);
    // The message begins with a fixed text, followed by the reason the write failed.
    EXPECT_EQ(alerts().front().rfind(tr("en", "alertSaveError") + "|Could not save settings:\n", 0), 0u)
        << alerts().front();
}

TEST_F(CalculatorControllerTest, LinesAreAddedRemovedAndClearedOneAtATime)
{
    QSignalSpy added(&controller, &CalculatorController::comboLineAdded);
    QSignalSpy removed(&controller, &CalculatorController::comboLineRemoved);
    QSignalSpy cleared(&controller, &CalculatorController::comboCleared);
    struct Case {
        const char* metal;
        const char* weight;
        std::string alert; // or empty: a line is added
    };
    // Traced in order: a US Coin with weight 2 is added, Gold with no weight is refused, a
    // numismatic line with no coin chosen is refused with the coin alert, and Silver 10 and
    // bullion 1.25 are added, so three lines land at rows 0, 1 and 2.
    const Case cases[] = {
        {"Gold - US Coin", "2", ""},
        {"Gold", "", tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight")},
        {"Gold - Numismatic", "1", "Gold - Numismatic|" + tr("en", "numSelectCoin")},
        {"Silver", "10", ""},
        {"Gold - Bullion +-", "1.25", ""},
    };
    for (const Case& c : cases) {
        const std::size_t before = state().comboItems.size();
        alertSpy.clear();
        controller.setMetal(ItemSection::Combo, c.metal);
        controller.setFieldText(CalculatorField::CcWeight, c.weight);
        controller.addComboItem();
        EXPECT_EQ(alerts(), c.alert.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.alert})
            << c.metal;
        ASSERT_EQ(state().comboItems.size(), before + (c.alert.empty() ? 1 : 0)) << c.metal;
        // The weight is cleared only when a line is added; a refused weight stays typed so it can
        // be corrected.
        EXPECT_EQ(state().ccWeight.empty(), c.alert.empty() || std::string(c.weight).empty())
            << "an added line clears the weight: " << c.metal;
    }
    ASSERT_EQ(added.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(added.at(i).at(0).toInt(), i) << "each line is reported at its own row";
    // The US Coin line takes the purity ".900".
    EXPECT_EQ(state().comboItems[0].purity, ".900");
    EXPECT_EQ(state().comboItems[2].purity, "") << "bullion lines carry no purity";
    // The total is the plain sum of the lines' USD values.
    EXPECT_DOUBLE_EQ(controller.total(),
                     state().comboItems[0].valueUsd + state().comboItems[1].valueUsd + state().comboItems[2].valueUsd);

    // "Other" opens the view with empty fields instead of adding.
    controller.setFieldText(CalculatorField::OtherName, "old");
    controller.setMetal(ItemSection::Combo, "Other");
    controller.setFieldText(CalculatorField::CcWeight, "3");
    controller.addComboItem();
    EXPECT_TRUE(controller.isViewOpen(CalculatorView::Other));
    // Opening the Other view empties the name typed before, here "old".
    EXPECT_TRUE(state().otherName.empty());
    controller.setViewOpen(CalculatorView::Other, false);

    // With no line selected, removing a line raises an alert instead.
    controller.removeComboItem();
    EXPECT_EQ(alerts().back(), tr("en", "alertNoSelection") + "|" + tr("en", "alertSelectItem"));
    controller.selectComboLine(1);
    EXPECT_EQ(state().selectedCombo, 1);
    controller.removeComboItem();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 1);
    ASSERT_EQ(state().comboItems.size(), 2u);
    EXPECT_EQ(state().comboItems[1].metal, "Gold - Bullion +-");
    // After a removal no line is selected, and the last line moves up to row 1.
    EXPECT_FALSE(state().selectedCombo);

    controller.clearComboItems();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(state().comboItems.empty());
    // Removing and clearing never report an added line.
    EXPECT_EQ(added.count(), 3) << "nothing else was added";
}

// A typed number that would make a line worth more than any item may be (or no finite
// amount at all) is refused as invalid input, as the melt value and the query refuse it;
// no-break spaces around a number are blanks.
TEST_F(CalculatorControllerTest, AmountsOutOfRangeAreInvalidInputNeverALine)
{
    const std::string invalidWeight = tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidWeight");
    const std::string invalidValue = tr("en", "alertInvalidInput") + "|" + tr("en", "alertValidValue");
    QSignalSpy fieldToFix(&controller, &CalculatorController::fieldToFix);
    struct Case {
        const char* metal;
        const char* unit;
        const char* weight;
        const char* otherValue; // for "Other": the value typed in its view
        std::string alert;      // or empty: a line is added
    };
    // Limits traced from the cases: a weight of 1000000 ozt is accepted and 1000001 refused, and
    // an Other value of 10000000000000 is accepted and 10000000000001 refused. The Silver weight
    // with no-break blanks around it is read as 10 and added.
    const Case cases[] = {
        {"Gold", "ozt", "1e306", "", invalidWeight},
        {"Gold", "grams", "1e306", "", invalidWeight},
        {"Gold", "ozt", "1000001", "", invalidWeight},
        {"Gold - US Coin", "$20", "2000000", "", invalidWeight},
        {"Gold", "ozt", "1000000", "", ""},
        {"Silver", "ozt",
         "\xC2\xA0"
         "10\xE2\x80\xAF",
         "", ""},
        {"Other", "each", "3", "1e306", invalidValue},
        {"Other", "each", "3", "10000000000001", invalidValue},
        {"Other", "ozt", "1e7", "5", invalidWeight},
        {"Other", "each", "3", "10000000000000", ""},
    };
    for (const Case& c : cases) {
        const std::size_t before = state().comboItems.size();
        alertSpy.clear();
        fieldToFix.clear();
        controller.setMetal(ItemSection::Combo, c.metal);
        controller.setUnit(ItemSection::Combo, c.unit);
        controller.setFieldText(CalculatorField::CcWeight, c.weight);
        controller.addComboItem();
        // "Other" opens its view instead of adding, so the value is typed there and the line is
        // added with addOtherItem().
        if (controller.isViewOpen(CalculatorView::Other)) {
            controller.setFieldText(CalculatorField::OtherName, "Dental gold");
            controller.setFieldText(CalculatorField::OtherValue, c.otherValue);
            controller.addOtherItem();
            controller.setViewOpen(CalculatorView::Other, false);
        }
        EXPECT_EQ(alerts(), c.alert.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.alert})
            << c.metal << " " << c.weight;
        ASSERT_EQ(state().comboItems.size(), before + (c.alert.empty() ? 1 : 0)) << c.metal << " " << c.weight;
        if (!c.alert.empty()) {
            // Each refusal sends exactly one fieldToFix signal. It names OtherValue for a bad
            // value and CcWeight for a bad weight, including the Other case with a weight of 1e7
            // ozt.
            ASSERT_EQ(fieldToFix.count(), 1) << c.weight;
            EXPECT_EQ(fieldToFix.at(0).at(0).value<CalculatorField>(),
                      c.alert == invalidValue ? CalculatorField::OtherValue : CalculatorField::CcWeight);
        }
    }
    // Every accepted line has a finite value no larger than maxItemUsd, so the total is finite
    // too.
    for (const ComboItem& line : state().comboItems)
        EXPECT_TRUE(std::isfinite(line.valueUsd) && line.valueUsd <= maxItemUsd) << line.metal;
    EXPECT_TRUE(std::isfinite(controller.total()));

    // The melt value: the same weight is refused, and no "Infinity" is ever shown.
    controller.setMetal(ItemSection::Melt, "Gold");
    controller.setFieldText(CalculatorField::MvWeight, "1e306");
    alertSpy.clear();
    controller.calcMeltValue();
    EXPECT_EQ(alerts(), std::vector<std::string> {invalidWeight});
    EXPECT_FALSE(state().mvMeltText) << *state().mvMeltText;
    controller.setFieldText(CalculatorField::QueryOffer, "100");
    alertSpy.clear();
    // The melt weight is still 1e306, so the query is refused with the weight alert even though
    // the offer of 100 is valid.
    controller.calcQueryPercentage();
    EXPECT_EQ(alerts(), std::vector<std::string> {invalidWeight});
    EXPECT_FALSE(state().queryResult);
    // An offer is an amount too.
    controller.setFieldText(CalculatorField::MvWeight, "1");
    controller.setFieldText(CalculatorField::QueryOffer, "1e306");
    alertSpy.clear();
    controller.calcQueryPercentage();
    EXPECT_EQ(alerts(), std::vector<std::string> {invalidValue});
    EXPECT_FALSE(state().queryResult);
}

// A document is made of the combination's lines: with none, nothing opens and no number
// is used.
TEST_F(CalculatorControllerTest, ADocumentNeedsALine)
{
    // Both document kinds are refused with the same alert while the combination is empty.
    for (const DocumentKind kind : {DocumentKind::invoice, DocumentKind::pawnTicket}) {
        alertSpy.clear();
        controller.openDocument(kind);
        EXPECT_EQ(alerts(),
                  std::vector<std::string> {tr("en", "alertNoItemsTitle") + "|" + tr("en", "alertNoItemsForDocument")});
        EXPECT_FALSE(controller.isViewOpen(CalculatorView::Invoice));
    }
    controller.setMetal(ItemSection::Combo, "Silver");
    controller.setFieldText(CalculatorField::CcWeight, "1");
    controller.addComboItem();
    alertSpy.clear();
    controller.openDocument(DocumentKind::pawnTicket);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(controller.isViewOpen(CalculatorView::Invoice));
    // The Invoice view serves both kinds, and documentKind records which one was asked for.
    EXPECT_EQ(state().documentKind, DocumentKind::pawnTicket);
}
