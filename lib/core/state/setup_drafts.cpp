/*
 * Moves settings between the calculator state and the setup view's editable texts. fillDrafts
 * formats each setting as text. initControllers also clears the description and template label,
 * while syncDrafts keeps them. buildData reads the texts back into a settings map, replacing
 * unreadable numbers with the table's defaults and clamping each one to its range. Pay-factor and
 * gold-discount rows are key/text lists that draftText looks up by key.
 */
#include "state/setup_drafts.h"

#include "base/constants.h"
#include "base/conversions.h"
#include "base/qt_strings.h"
#include "models/scale_reading.h"
#include "models/weighted.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orlix {

namespace {

// A typed number, fallback when it is none, kept within low..high.
double clampedNumber(const std::string& text, double fallback, double low, double high)
{
    // The fallback is clamped too. With fallback 25 and range 0 to 500, "abc" gives 25 and "900"
    // gives 500.
    return std::clamp(parseNumber(text).value_or(fallback), low, high);
}

// Fills the drafts from the settings in force; the description and template label are the
// callers' to set.
void fillDrafts(SetupDrafts& drafts, const CalculatorState& s)
{
    drafts.company = s.companyName;
    drafts.address = s.companyAddress;
    drafts.state = s.companyState;
    drafts.disclaimer = s.disclaimer;
    drafts.templateDoc = s.templateDoc;

    drafts.premium = shortestDecimal(s.auctionPremium);
    drafts.numismatic = shortestDecimal(s.numismaticPct);
    drafts.watch = shortestDecimal(s.watchPct);
    drafts.weighted = shortestDecimal(s.weightedPct);
    drafts.flatware = shortestDecimal(s.weightedSetup.flatwarePct);
    drafts.knife = shortestDecimal(s.weightedSetup.knifePct);
    drafts.pad = shortestDecimal(s.pad);
    drafts.retail = shortestDecimal(s.retailDiscount);
    drafts.pawnExt = shortestDecimal(s.pawnExtensionPct);
    // The cast truncates the days to a whole number.
    drafts.keepDocs = std::to_string(static_cast<long long>(s.keepDocumentsDays));

    drafts.currency = s.currency;
    drafts.language = s.language;
    drafts.businessType = s.businessType;
    drafts.staleAfter = shortestDecimal(s.staleAfterMinutes);
    drafts.autoRefresh = shortestDecimal(s.autoRefreshMinutes);
    drafts.printSpotPrices = s.printSpotPrices;

    drafts.scalePort = s.scalePort;
    drafts.scaleProtocol = s.scaleProtocol;
    drafts.scaleBaud = fixedDecimals(s.scaleBaud, 0);
    drafts.scaleDataBits = fixedDecimals(s.scaleDataBits, 0);
    drafts.scaleParity = s.scaleParity;
    drafts.scaleStopBits = fixedDecimals(s.scaleStopBits, 0);
    drafts.scaleWait = fixedDecimals(s.scaleWait, 0);

    drafts.factorCtrls.clear();
    for (const std::string& choice : metalChoices()) {
        const auto found = s.payFactors.find(choice);
        // A choice missing from payFactors shows 0 for an offset rule and 100 for a percentage,
        // the same fallbacks parsePayFactor uses.
        const double value = found != s.payFactors.end() ? found->second : holdsOffset(choice) ? 0.0 : 100.0;
        drafts.factorCtrls.push_back({choice, shortestDecimal(value)});
    }
    drafts.gdfCtrls.clear();
    // Rows follow the order of defaultGoldDiscounts and take its value for any karat the state
    // lacks.
    for (const auto& [karat, fallback] : defaultGoldDiscounts()) {
        const auto found = s.goldDiscountFactors.find(karat);
        drafts.gdfCtrls.push_back(
            {karat, shortestDecimal(found != s.goldDiscountFactors.end() ? found->second : fallback)});
    }
}

// A missing row reads as an empty text instead of a null pointer.
const std::string& textOf(const DraftFields& fields, std::string_view key)
{
    static const std::string none;
    const std::string* text = draftText(fields, key);
    return text ? *text : none;
}

} // namespace

// The non-const form reuses the const lookup. The const_cast only removes a const this overload
// added itself.
std::string* draftText(DraftFields& fields, std::string_view key)
{
    return const_cast<std::string*>(draftText(std::as_const(fields), key));
}

const std::string* draftText(const DraftFields& fields, std::string_view key)
{
    // When a key appears twice, the first row wins.
    const auto found = std::find_if(fields.begin(), fields.end(), [key](const DraftField& f) { return f.key == key; });
    return found != fields.end() ? &found->text : nullptr;
}

void SetupDrafts::initControllers(const CalculatorState& state)
{
    fillDrafts(*this, state);
    // syncDrafts leaves these two untouched, so a resync keeps what was typed in them.
    desc.clear();
    templateLabel.clear();
}

void SetupDrafts::syncDrafts(const CalculatorState& state)
{
    fillDrafts(*this, state);
}

SettingsMap SetupDrafts::buildData() const
{
    SettingsMap m = SettingsMap::object();
    m["companyName"] = trimmedText(company);
    m["companyAddress"] = trimmedText(address);
    // The state is trimmed and upper-cased, so " ny " is stored as "NY".
    m["companyState"] = QString::fromStdString(state).trimmed().toUpper().toStdString();
    m["disclaimer"] = trimmedText(disclaimer);
    m["templateDesc"] = trimmedText(desc);
    m["auctionPremium"] = clampedNumber(premium, defaultNumber("auctionPremium"), 0, 500);
    m["numismaticPct"] = clampedNumber(numismatic, defaultNumber("numismaticPct"), 0, 200);
    m["watchPct"] = clampedNumber(watch, defaultNumber("watchPct"), 0, 200);
    m["weightedPct"] = clampedNumber(weighted, defaultNumber("weightedPct"), 0, 200);
    // The two shares are the only fields that take a decimal comma.
    m["weightedFlatwarePct"] = clampSetupPctText(flatware, defaultNumber("weightedFlatwarePct"));
    m["weightedKnifePct"] = clampSetupPctText(knife, defaultNumber("weightedKnifePct"));
    m["pad"] = clampedNumber(pad, defaultNumber("pad"), 0, 500);
    // The retail discount's lowest value is 1, not 0.
    m["retailDiscount"] = clampedNumber(retail, defaultNumber("retailDiscount"), 1, 200);
    m["currency"] = currency;
    m["language"] = language;
    m["businessType"] = businessType;
    m["templateDoc"] = templateDoc;
    // Kept whatever the business type, so switching away from pawn and back loses nothing.
    m["pawnExtensionPct"] = parseNumber(pawnExt).value_or(defaultNumber("pawnExtensionPct"));

    SettingsMap factors = SettingsMap::object();
    for (const std::string& choice : metalChoices())
        factors[choice] = parsePayFactor(textOf(factorCtrls, choice), choice);
    m["payFactors"] = std::move(factors);

    SettingsMap discounts = SettingsMap::object();
    for (const auto& [karat, fallback] : defaultGoldDiscounts())
        discounts[karat] = clampedNumber(textOf(gdfCtrls, karat), fallback, 0, 200);
    m["goldDiscountFactors"] = std::move(discounts);
    // Whole days; an empty or unreadable field keeps documents, as before there was a limit.
    m["keepDocumentsDays"] = std::round(clampedNumber(keepDocs, defaultNumber("keepDocumentsDays"), 0, 36500));
    m["scalePort"] = trimmedText(scalePort);
    // An unknown protocol name reverts to the table's default.
    m["scaleProtocol"] = scaleProtocolFromName(scaleProtocol) ? scaleProtocol : defaultText("scaleProtocol");
    m["scaleBaud"] = std::round(clampedNumber(scaleBaud, defaultNumber("scaleBaud"), 300, 921600));
    // Only 7 or 8 survive: 7.5 gives 7. Likewise, 1.5 stop bits gives 2.
    m["scaleDataBits"] = clampedNumber(scaleDataBits, defaultNumber("scaleDataBits"), 7, 8) < 8 ? 7.0 : 8.0;
    m["scaleParity"] = scaleParity == "even" || scaleParity == "odd" ? scaleParity : defaultText("scaleParity");
    m["scaleStopBits"] = clampedNumber(scaleStopBits, defaultNumber("scaleStopBits"), 1, 2) > 1 ? 2.0 : 1.0;
    m["scaleWait"] = std::round(clampedNumber(scaleWait, defaultNumber("scaleWait"), 1, 60));
    // Whole minutes: the screen counts the prices' age in minutes. A day at most, and old
    // prices need at least a minute.
    m["staleAfterMinutes"] = std::round(clampedNumber(staleAfter, defaultNumber("staleAfterMinutes"), 1, 1440));
    m["autoRefreshMinutes"] = std::round(clampedNumber(autoRefresh, defaultNumber("autoRefreshMinutes"), 0, 1440));
    m["printSpotPrices"] = printSpotPrices;
    return m;
}

// For a percentage choice, "abc" gives 100 and "250" gives 200. An offset choice keeps "-12.5" as
// -12.5, and an unreadable offset gives 0.
double parsePayFactor(std::string_view text, std::string_view choice)
{
    const std::optional<double> value = parseNumber(text);
    if (holdsOffset(choice))
        return value.value_or(0.0); // a dollar offset may be negative and has no bound
    return std::clamp(value.value_or(100.0), 0.0, 200.0);
}

// The final return covers a value outside the listed kinds.
bool hasPayFactorRow(std::string_view choice)
{
    switch (metalRule(choice).kind) {
    case RuleKind::GoldScrap:
    case RuleKind::PurityScrap:
    case RuleKind::SizedPieces:
    case RuleKind::BullionOffset:
    case RuleKind::Coinage: return true;
    case RuleKind::Watch:
    case RuleKind::Weighted:
    case RuleKind::Numismatic:
    case RuleKind::Other:
    case RuleKind::Unknown: return false;
    }
    return false;
}

std::string payFactorLabel(std::string_view choice)
{
    // The unit follows the rule; a choice whose name already carries it is not given it twice.
    const std::string_view unit = holdsOffset(choice) ? "+-" : "%";
    // A hypothetical percentage choice "Gold" gets the label "Gold %:", while a name that already
    // contains "%" gets only ":".
    std::string label(choice);
    if (choice.find(unit) == std::string_view::npos)
        label.append(" ").append(unit);
    return label + ":";
}

} // namespace orlix
