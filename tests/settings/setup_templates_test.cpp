// The templates of the setup view without widgets: their label, what a save stores and
// what a load puts onto the drafts.
#include "state/setup_templates.h"

#include <gtest/gtest.h>

using namespace orlix;

namespace {

// Drafts as a fresh calculator puts them in force. The tests compare against copies of these
// drafts rather than against literal defaults, so they hold whatever the default state is.
SetupDrafts draftsInForce()
{
    SetupDrafts drafts;
    drafts.initControllers(CalculatorState());
    return drafts;
}

TEST(SetupTemplates, LabelNamesTheTemplateAndItsDescription)
{
    const struct {
        const char* name;
        const char* description;
        const char* label;
    } cases[] = {
        {"A", "", "(A)"},
        {"B", "Estate sales", "(B: Estate sales)"},
        {"D", "Köln: Laden 2", "(D: Köln: Laden 2)"},
    };
    // An empty description gives the bare "(name)"; any other gives "(name: description)", and a
    // colon inside the description is kept as typed, as the D case shows.
    for (const auto& c : cases)
        EXPECT_EQ(templateLabel(c.name, c.description), c.label) << c.name << " " << c.description;

    // The description is trimmed at both ends, a trailing newline included. A value that is not
    // text and a missing key both read as an empty description.
    EXPECT_EQ(templateDescription(SettingsMap {{"templateDesc", "  Estate sales \n"}}), "Estate sales");
    EXPECT_EQ(templateDescription(SettingsMap {{"templateDesc", 5}}), "");
    EXPECT_EQ(templateDescription(SettingsMap::object()), "");
}

TEST(SetupTemplates, LoadFillsThePresentKeysInTheirStoredForm)
{
    SetupDrafts drafts = draftsInForce();
    drafts.company = "Typed before";
    drafts.businessType = "PawnShop";
    drafts.desc = "old";
    // Copy taken before the load, so that every key the stored map lacks can be checked as
    // untouched afterwards.
    const SetupDrafts before = drafts;

    // Numbers come back in their stored form: 100.0 gives "100.0", 100 gives "100" and -3 gives
    // "-3". "Nonsense" names no factor control, and the size check below shows that it adds none.
    const SettingsMap stored = SettingsMap::parse(R"({
        "templateDesc": " Estate sales ", "companyAddress": "Main St 1", "auctionPremium": 100.0, "pad": 100,
        "weightedKnifePct": 12.5, "language": "fr", "currency": "EUR",
        "payFactors": {"Gold": 90.5, "Gold - Bullion +-": -3, "Nonsense": 5},
        "goldDiscountFactors": {"18k": 76}
    })");
    applyTemplate(drafts, "C", stored);

    EXPECT_EQ(drafts.templateLabel, "(C: Estate sales)");
    EXPECT_EQ(drafts.desc, "Estate sales");
    EXPECT_EQ(drafts.address, "Main St 1");
    EXPECT_EQ(drafts.premium, "100.0");
    EXPECT_EQ(drafts.pad, "100");
    EXPECT_EQ(drafts.knife, "12.5");
    EXPECT_EQ(drafts.language, "fr");
    EXPECT_EQ(drafts.currency, "EUR");
    EXPECT_EQ(*draftText(drafts.factorCtrls, "Gold"), "90.5");
    EXPECT_EQ(*draftText(drafts.factorCtrls, "Gold - Bullion +-"), "-3");
    EXPECT_EQ(*draftText(drafts.gdfCtrls, "18k"), "76");
    // A missing business type goes back to the dealer's; every other missing key stays.
    EXPECT_EQ(drafts.businessType, "MetalsDealer");
    EXPECT_EQ(drafts.company, before.company);
    EXPECT_EQ(drafts.numismatic, before.numismatic);
    EXPECT_EQ(*draftText(drafts.factorCtrls, "Silver"), *draftText(before.factorCtrls, "Silver"));
    EXPECT_EQ(*draftText(drafts.gdfCtrls, "24k"), *draftText(before.gdfCtrls, "24k"));
    EXPECT_EQ(drafts.factorCtrls.size(), before.factorCtrls.size());

    // Without a description the label is the letter alone and the description stays.
    SetupDrafts bare = before;
    applyTemplate(bare, "D", SettingsMap {{"businessType", "PawnShop"}});
    EXPECT_EQ(bare.templateLabel, "(D)");
    EXPECT_EQ(bare.desc, "old");
    EXPECT_EQ(bare.businessType, "PawnShop");
}

TEST(SetupTemplates, SavedTemplateLoadsBackToTheSameSettings)
{
    SetupDrafts drafts = draftsInForce();
    drafts.company = "Gold & Co";
    drafts.desc = "  Estate sales ";
    drafts.premium = "2.5";
    drafts.retail = "250";
    drafts.language = "de";
    drafts.businessType = "PawnShop";
    drafts.pawnExt = "7";
    *draftText(drafts.factorCtrls, "Silver - Coinage") = "-1.25";
    *draftText(drafts.gdfCtrls, "14k") = "55";
    drafts.templateLabel = "(A)";
    drafts.scalePort = "/dev/ttyACM0";
    drafts.scaleProtocol = "ohaus";
    drafts.scaleBaud = "2400";
    drafts.scaleParity = "odd";
    drafts.scaleWait = "12";

    // The save leaves out the label in force and trims the description. Retail typed as "250" is
    // stored as 200.0, not as typed.
    const SettingsMap saved = templateToSave(drafts);
    EXPECT_FALSE(saved.contains("activeTemplateLabel"));
    EXPECT_EQ(saved.at("templateDesc"), "Estate sales");
    EXPECT_EQ(saved.at("retailDiscount"), 200.0);

    SetupDrafts loaded = draftsInForce();
    applyTemplate(loaded, "B", saved);
    EXPECT_EQ(loaded.templateLabel, "(B: Estate sales)");
    EXPECT_EQ(loaded.scalePort, "/dev/ttyACM0");
    EXPECT_EQ(loaded.scaleBaud, "2400");
    // Saving the loaded drafts again must give the identical map, so every saved field survives a
    // save and a load, the scale settings among them.
    EXPECT_EQ(templateToSave(loaded), saved);
}

} // namespace
