// The setup view's drafts without any widget: what the fields show when the view opens, how
// the typed texts become a settings map, and that the map put in force reads back the same.
#include "controllers/calculator_controller.h"
#include "state/setup_drafts.h"
#include "support/screen_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orlix;
using namespace orlix::testing;
using json = nlohmann::ordered_json;

namespace {

// A draft field by a short name: a member's name, or "factor:<choice>" / "gdf:<karat>".
std::string& field(SetupDrafts& drafts, const std::string& name)
{
    // Pointers to the std::string members of SetupDrafts, so that a test can name any of them by
    // text. The map is built once, on the first call.
    static const std::map<std::string, std::string SetupDrafts::*> members {
        {"company", &SetupDrafts::company},
        {"address", &SetupDrafts::address},
        {"state", &SetupDrafts::state},
        {"disclaimer", &SetupDrafts::disclaimer},
        {"desc", &SetupDrafts::desc},
        {"premium", &SetupDrafts::premium},
        {"numismatic", &SetupDrafts::numismatic},
        {"watch", &SetupDrafts::watch},
        {"weighted", &SetupDrafts::weighted},
        {"flatware", &SetupDrafts::flatware},
        {"knife", &SetupDrafts::knife},
        {"pad", &SetupDrafts::pad},
        {"retail", &SetupDrafts::retail},
        {"pawnExt", &SetupDrafts::pawnExt},
        {"templateDoc", &SetupDrafts::templateDoc},
        {"currency", &SetupDrafts::currency},
        {"language", &SetupDrafts::language},
        {"businessType", &SetupDrafts::businessType},
        {"templateLabel", &SetupDrafts::templateLabel},
        {"staleAfter", &SetupDrafts::staleAfter},
        {"autoRefresh", &SetupDrafts::autoRefresh},
        {"scalePort", &SetupDrafts::scalePort},
        {"scaleProtocol", &SetupDrafts::scaleProtocol},
        {"scaleBaud", &SetupDrafts::scaleBaud},
        {"scaleDataBits", &SetupDrafts::scaleDataBits},
        {"scaleParity", &SetupDrafts::scaleParity},
        {"scaleStopBits", &SetupDrafts::scaleStopBits},
        {"scaleWait", &SetupDrafts::scaleWait},
    };
    // The prefix decides the lookup: "factor:Gold" searches factorCtrls for the key "Gold"
    // (substr(7) drops the prefix), and "gdf:18k" searches gdfCtrls for "18k".
    std::string* text = nullptr;
    if (name.starts_with("factor:"))
        text = draftText(drafts.factorCtrls, name.substr(7));
    else if (name.starts_with("gdf:"))
        text = draftText(drafts.gdfCtrls, name.substr(4));
    else if (const auto found = members.find(name); found != members.end())
        text = &(drafts.*(found->second));
    // A null pointer from any branch ends in an exception, so a mistyped name fails the test
    // instead of editing nothing.
    if (!text)
        throw std::invalid_argument("no draft field " + name);
    return *text;
}

// Opens the drafts on a default-constructed CalculatorState, the way the view is opened on default
// settings.
SetupDrafts openedOnDefaults()
{
    SetupDrafts drafts;
    drafts.initControllers(CalculatorState());
    return drafts;
}

// The offset rule as the product describes it, by name.
bool offsetByName(const std::string& choice)
{
    // Offset choices are those whose name contains "+-" plus the two named silver coin choices.
    // "Gold - Bullion +-" is offset, and "Gold" is a percent.
    return choice.find("+-") != std::string::npos || choice == "Silver - Coinage" || choice == "Silver - Morgan/Peace";
}

} // namespace

// Every number field shows at least one decimal (15.0, 0.0); a value such as 41.67 shows both of
// its digits.
TEST(SetupDrafts, OpeningOnTheDefaultsShowsEveryNumberWithADecimal)
{
    const std::vector<std::pair<std::string, std::string>> shown {
        {"premium", "0.0"},
        {"numismatic", "100.0"},
        {"watch", "100.0"},
        {"weighted", "100.0"},
        {"flatware", "100.0"},
        {"knife", "15.0"},
        {"pad", "0.0"},
        {"retail", "100.0"},
        {"pawnExt", "0.0"},
        {"factor:Gold", "100.0"},
        {"factor:Gold - Bullion +-", "0.0"},
        {"factor:Silver - Coinage", "0.0"},
        {"factor:Silver - Morgan/Peace", "0.0"},
        {"factor:Palladium", "100.0"},
        {"gdf:6k", "25.0"},
        {"gdf:10k", "41.67"},
        {"gdf:18k", "75.0"},
        {"gdf:24k", "99.9"},
        {"currency", "USD"},
        {"language", "en"},
        {"businessType", "MetalsDealer"},
        {"company", ""},
        {"desc", ""},
        {"templateLabel", ""},
        {"staleAfter", "15.0"},
        {"autoRefresh", "0.0"},
        {"scalePort", ""},
        {"scaleProtocol", "auto"},
        {"scaleBaud", "9600"},
        {"scaleDataBits", "8"},
        {"scaleParity", "none"},
        {"scaleStopBits", "1"},
        {"scaleWait", "5"},
    };
    SetupDrafts drafts = openedOnDefaults();
    for (const auto& [name, text] : shown)
        EXPECT_EQ(field(drafts, name), text) << name;

    // There is one pay factor field per metal choice, in the order metalChoices() gives.
    std::vector<std::string> factorKeys;
    for (const DraftField& f : drafts.factorCtrls)
        factorKeys.push_back(f.key);
    EXPECT_EQ(factorKeys, metalChoices()) << "one field per choice, in picker order";
    std::vector<std::string> karats;
    for (const DraftField& f : drafts.gdfCtrls)
        karats.push_back(f.key);
    // Nine karat fields, in ascending order.
    EXPECT_EQ(karats, (std::vector<std::string> {"6k", "8k", "9k", "10k", "12k", "14k", "18k", "22k", "24k"}));
}

TEST(SetupDrafts, TypedTextsAreReadDefaultedAndClamped)
{
    // One typed text, and the value the built map must hold for it.
    struct Case {
        std::string field;
        std::string typed;
        // A JSON pointer into the built map.
        std::string pointer; // where the map holds it
        json saved;
    };
    // Worked rules: retail clamps to 1..200 and is 100.0 when empty. A comma reads as a decimal
    // point for flatware and knife, but premium gives 0.0 and weighted 100.0. pawnExt keeps -20
    // and 999. Offset pay factors keep negatives and 900, while percent ones clamp to 0..200 and
    // take 100 when unreadable. staleAfter rounds 7.6 to 8 and clamps to 1..1440. Unknown protocol
    // and parity revert to auto and none. "Morgan~1Peace" is the pointer escape of the "/" in the
    // name.
    const Case cases[] = {
        {"retail", "0", "/retailDiscount", 1.0},
        {"retail", "-5", "/retailDiscount", 1.0},
        {"retail", "250", "/retailDiscount", 200.0},
        {"retail", " 90 ", "/retailDiscount", 90.0},
        {"retail", "", "/retailDiscount", 100.0},
        {"premium", "600", "/auctionPremium", 500.0},
        {"premium", "-3", "/auctionPremium", 0.0},
        {"premium", "2,5", "/auctionPremium", 0.0},
        {"premium", "12.5", "/auctionPremium", 12.5},
        {"premium", "inf", "/auctionPremium", 0.0},
        {"numismatic", "", "/numismaticPct", 100.0},
        {"numismatic", "250", "/numismaticPct", 200.0},
        {"numismatic", "-1", "/numismaticPct", 0.0},
        {"watch", "abc", "/watchPct", 100.0},
        {"watch", "nan", "/watchPct", 100.0},
        {"weighted", "150", "/weightedPct", 150.0},
        {"weighted", "90,5", "/weightedPct", 100.0},
        {"pad", "600", "/pad", 500.0},
        {"pad", "", "/pad", 0.0},
        {"flatware", "85,5", "/weightedFlatwarePct", 85.5},
        {"flatware", "", "/weightedFlatwarePct", 100.0},
        {"flatware", "150", "/weightedFlatwarePct", 100.0},
        {"knife", "", "/weightedKnifePct", 15.0},
        {"knife", "0", "/weightedKnifePct", 1.0},
        {"knife", " 12,25 ", "/weightedKnifePct", 12.25},
        {"pawnExt", "-20", "/pawnExtensionPct", -20.0},
        {"pawnExt", "999", "/pawnExtensionPct", 999.0},
        {"pawnExt", "x", "/pawnExtensionPct", 0.0},
        {"factor:Gold - Bullion +-", "-12.5", "/payFactors/Gold - Bullion +-", -12.5},
        {"factor:Gold - Bullion +-", "abc", "/payFactors/Gold - Bullion +-", 0.0},
        {"factor:Silver - Coinage", "-1.25", "/payFactors/Silver - Coinage", -1.25},
        {"factor:Silver - Morgan/Peace", "900", "/payFactors/Silver - Morgan~1Peace", 900.0},
        {"factor:Gold", "abc", "/payFactors/Gold", 100.0},
        {"factor:Gold", "250", "/payFactors/Gold", 200.0},
        {"factor:Gold", "-5", "/payFactors/Gold", 0.0},
        {"factor:Gold - Bullion %", "97,5", "/payFactors/Gold - Bullion %", 100.0},
        {"gdf:18k", "", "/goldDiscountFactors/18k", 75.0},
        {"gdf:24k", "", "/goldDiscountFactors/24k", 99.9},
        {"gdf:14k", "250", "/goldDiscountFactors/14k", 200.0},
        {"gdf:14k", "58,5", "/goldDiscountFactors/14k", 58.33},
        {"gdf:9k", "-1", "/goldDiscountFactors/9k", 0.0},
        {"state", "fl", "/companyState", "FL"},
        {"state", "  ny  ", "/companyState", "NY"},
        {"company", "  Main Street Gold \n", "/companyName", "Main Street Gold"},
        {"address", "\n1 Main St\nAnytown ", "/companyAddress", "1 Main St\nAnytown"},
        {"disclaimer", " As is. ", "/disclaimer", "As is."},
        {"desc", " Winter prices ", "/templateDesc", "Winter prices"},
        {"templateDoc", "  doc \n", "/templateDoc", "  doc \n"},
        {"language", "de", "/language", "de"},
        {"staleAfter", "", "/staleAfterMinutes", 15.0},
        {"staleAfter", "0", "/staleAfterMinutes", 1.0},
        {"staleAfter", "7.6", "/staleAfterMinutes", 8.0},
        {"staleAfter", "5000", "/staleAfterMinutes", 1440.0},
        {"autoRefresh", "abc", "/autoRefreshMinutes", 0.0},
        {"autoRefresh", "-3", "/autoRefreshMinutes", 0.0},
        {"autoRefresh", " 10 ", "/autoRefreshMinutes", 10.0},
        {"autoRefresh", "2.4", "/autoRefreshMinutes", 2.0},
        {"scalePort", " /dev/ttyUSB0 ", "/scalePort", "/dev/ttyUSB0"},
        {"scaleProtocol", "sma", "/scaleProtocol", "sma"},
        {"scaleProtocol", "serial", "/scaleProtocol", "auto"},
        {"scaleBaud", "19200", "/scaleBaud", 19200.0},
        {"scaleBaud", "x", "/scaleBaud", 9600.0},
        {"scaleBaud", "5", "/scaleBaud", 300.0},
        {"scaleDataBits", "7", "/scaleDataBits", 7.0},
        {"scaleDataBits", "9", "/scaleDataBits", 8.0},
        {"scaleParity", "even", "/scaleParity", "even"},
        {"scaleParity", "mark", "/scaleParity", "none"},
        {"scaleStopBits", "2", "/scaleStopBits", 2.0},
        {"scaleStopBits", "", "/scaleStopBits", 1.0},
        {"scaleWait", "0", "/scaleWait", 1.0},
        {"scaleWait", "600", "/scaleWait", 60.0},
        {"scaleWait", "7.6", "/scaleWait", 8.0},
    };
    // The cases are independent; one that fails still lets the rest run.
    for (const Case& c : cases) {
        // Fresh drafts for each case, so only the one edited field differs from the defaults.
        SetupDrafts drafts = openedOnDefaults();
        // field() returns a reference, so this assignment writes into the draft itself.
        field(drafts, c.field) = c.typed;
        // Reading, defaulting and clamping happen in buildData; the drafts keep the raw typed
        // text.
        const SettingsMap m = drafts.buildData();
        // Compared as written, so that a whole number must be a floating-point one (100.0).
        EXPECT_EQ(m.at(json::json_pointer(c.pointer)).dump(), c.saved.dump())
            << c.field << " typed as \"" << c.typed << "\"";
    }
}

TEST(SetupDrafts, TheMapHasTheTableKeysInOrder)
{
    std::vector<std::string> expected;
    for (const SettingKey& entry : settingKeys()) {
        // activeTemplateLabel is a table key that buildData never puts in the map.
        if (std::string_view(entry.key) != "activeTemplateLabel")
            expected.emplace_back(entry.key);
    }
    // Untouched drafts opened on the defaults.
    const SettingsMap m = openedOnDefaults().buildData();
    std::vector<std::string> keys;
    for (const auto& [key, value] : m.items())
        keys.push_back(key);
    EXPECT_EQ(keys, expected);

    std::vector<std::string> choices;
    for (const auto& [key, value] : m.at("payFactors").items())
        choices.push_back(key);
    // Pay factors come out in picker order, one per choice.
    EXPECT_EQ(choices, metalChoices());
    std::vector<std::string> karats;
    for (const auto& [key, value] : m.at("goldDiscountFactors").items())
        karats.push_back(key);
    std::vector<std::string> expectedKarats;
    // The karat order is the order defaultGoldDiscounts() gives.
    for (const auto& [karat, percent] : defaultGoldDiscounts())
        expectedKarats.push_back(karat);
    EXPECT_EQ(karats, expectedKarats);
    // Untouched drafts give the defaults back.
    SettingsMap defaults = defaultSettingsMap();
    // Comparing dumps checks key order and number formatting as well as the values.
    defaults.erase("activeTemplateLabel");
    EXPECT_EQ(m.dump(), defaults.dump());
}

// The business type is switched only after the extension is typed, and the typed value must
// survive the switch either way.
TEST(SetupDrafts, APawnExtensionIsKeptWhateverTheBusinessType)
{
    for (const char* businessType : {"PawnShop", "MetalsDealer"}) {
        SetupDrafts drafts = openedOnDefaults();
        // Typed while the type is PawnShop, as a user would type it before changing the type.
        drafts.businessType = "PawnShop";
        drafts.pawnExt = "12.5";
        drafts.businessType = businessType;
        const SettingsMap m = drafts.buildData();
        EXPECT_EQ(m.at("businessType"), businessType);
        EXPECT_EQ(m.at("pawnExtensionPct"), 12.5) << businessType;
    }
}

TEST(SetupDrafts, OpeningClearsTheDescriptionShowingAgainKeepsIt)
{
    CalculatorState state;
    state.companyName = "Main Street Gold";
    state.auctionPremium = 2.5;
    // syncDrafts must show the default for a choice absent from the state: 100.0 for the percent
    // "Gold" and 0.0 for the offset "Silver - Coinage".
    state.payFactors.erase("Gold");             // a choice missing from the settings in force
    state.payFactors.erase("Silver - Coinage"); // ... and an offset one
    // A karat absent from the state shows its default, 75.0.
    state.goldDiscountFactors.erase("18k");

    SetupDrafts drafts = openedOnDefaults();
    drafts.desc = "Winter prices";
    drafts.templateLabel = "B";
    // Typed but never applied, so it must give way to the value in force.
    drafts.company = "typed, not saved";
    // syncDrafts reloads the fields from the state but keeps the view's own description and
    // template label.
    drafts.syncDrafts(state);
    EXPECT_EQ(drafts.company, "Main Street Gold");
    EXPECT_EQ(drafts.premium, "2.5");
    EXPECT_EQ(field(drafts, "factor:Gold"), "100.0");
    EXPECT_EQ(field(drafts, "factor:Silver - Coinage"), "0.0");
    EXPECT_EQ(field(drafts, "gdf:18k"), "75.0");
    EXPECT_EQ(drafts.desc, "Winter prices");
    EXPECT_EQ(drafts.templateLabel, "B");

    // initControllers, as when the view opens, clears those two fields as well.
    drafts.initControllers(state);
    EXPECT_EQ(drafts.company, "Main Street Gold");
    EXPECT_EQ(drafts.desc, "");
    EXPECT_EQ(drafts.templateLabel, "");
}

// The rules table decides offset or percent and which choices have a row; this must agree
// with the product's rule by name for every choice.
TEST(SetupDrafts, PayFactorRowsFollowTheRulesTable)
{
    // These three choices take no row in the pay factor list.
    const std::vector<std::string> noRow {"Gold - Numismatic", "Gold - Watch", "Silver - Weighted"};
    std::vector<std::string> labels;
    // The loop below relies on exactly these 14 choices.
    ASSERT_EQ(metalChoices().size(), 14u);
    for (const std::string& choice : metalChoices()) {
        const bool offset = offsetByName(choice);
        // parsePayFactor: unreadable text gives 0 for offset and 100 for percent. -7.5 is kept as
        // an offset but is 0 as a percent. 1000 is kept as an offset but clamps to 200 as a
        // percent.
        EXPECT_EQ(parsePayFactor("abc", choice), offset ? 0 : 100) << choice;
        EXPECT_EQ(parsePayFactor(" -7.5 ", choice), offset ? -7.5 : 0) << choice;
        EXPECT_EQ(parsePayFactor("1000", choice), offset ? 1000 : 200) << choice;
        const bool hasRow = std::find(noRow.begin(), noRow.end(), choice) == noRow.end();
        EXPECT_EQ(hasPayFactorRow(choice), hasRow) << choice;
        // A name already carrying "+-" or "%" gets only ":". Otherwise " +-:" is added for an
        // offset and " %:" for a percent, giving "Silver - Coinage +-:" and "Gold %:".
        const bool marked = choice.find("+-") != std::string::npos || choice.find('%') != std::string::npos;
        EXPECT_EQ(payFactorLabel(choice), choice + (marked ? ":" : offset ? " +-:" : " %:")) << choice;
        if (hasRow)
            labels.push_back(payFactorLabel(choice));
    }
    // Eleven rows: the 14 choices minus the three without one.
    EXPECT_EQ(
        labels,
        (std::vector<std::string> {"Gold %:", "Gold - Bullion %:", "Gold - Bullion +-:", "Gold - US Coin %:",
                                   "Silver %:", "Silver - Bullion %:", "Silver - Bullion +-:", "Silver - Coinage +-:",
                                   "Silver - Morgan/Peace +-:", "Platinum %:", "Palladium %:"}));
}

// A controller whose preferences file lives in the fixture's temporary folder.
class SetupDraftsRoundTrip : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScreenServices services;
    // Members are initialised in declaration order, so dir and services exist before the
    // controller is built from them.
    CalculatorController controller {services.forScreen(Preferences(dir.filePath(QStringLiteral("Orlix.conf"))))};
};

TEST_F(SetupDraftsRoundTrip, TheSavedMapReadsBackAsTheSameDrafts)
{
    // Every edited text is written the way the view shows values, so a faithful round trip must
    // give the same text back.
    SetupDrafts typed = openedOnDefaults();
    const std::vector<std::pair<std::string, std::string>> edits {
        {"company", "Main Street Gold"},
        {"address", "1 Main St\nAnytown"},
        {"state", "FL"},
        {"disclaimer", "As is."},
        {"desc", "Winter prices"},
        {"premium", "12.5"},
        {"numismatic", "80.0"},
        {"watch", "95.5"},
        {"weighted", "110.0"},
        {"flatware", "85.5"},
        {"knife", "12.0"},
        {"pad", "3.0"},
        {"retail", "90.0"},
        {"pawnExt", "-4.25"},
        {"templateDoc", "  doc \n"},
        {"currency", "EUR"},
        {"language", "de"},
        {"businessType", "PawnShop"},
        {"factor:Gold", "97.0"},
        {"factor:Gold - Bullion +-", "-12.5"},
        {"factor:Silver - Morgan/Peace", "1.75"},
        {"factor:Gold - Numismatic", "0.0"},
        {"gdf:18k", "74.0"},
        {"gdf:24k", "99.5"},
    };
    // Writes each edit into its draft field.
    for (const auto& [name, text] : edits)
        field(typed, name) = text;

    // Puts the built map in force on the controller.
    controller.applySettings(typed.buildData());
    SetupDrafts back = openedOnDefaults();
    back.desc = typed.desc; // the description belongs to the view, not to the settings in force
    // Drafts rebuilt from the state in force must equal the typed ones as a whole and field by
    // field.
    back.syncDrafts(controller.state());
    EXPECT_EQ(back, typed);
    for (const auto& [name, text] : edits)
        EXPECT_EQ(field(back, name), text) << name;

    // Exit without a change writes the settings in force as they are.
    SetupDrafts unchanged;
    // Drafts opened on the state in force and left as they are.
    unchanged.initControllers(controller.state());
    const FactorMap payFactorsBefore = controller.state().payFactors;
    const double retailBefore = controller.state().retailDiscount;
    // Applying untouched drafts must not change any value in force.
    controller.applySettings(unchanged.buildData());
    SetupDrafts again;
    again.initControllers(controller.state());
    // Reopening gives the same drafts, and the pay factors and retail discount are unchanged.
    EXPECT_EQ(again, unchanged);
    EXPECT_EQ(controller.state().payFactors, payFactorsBefore);
    EXPECT_EQ(controller.state().retailDiscount, retailBefore);
}
