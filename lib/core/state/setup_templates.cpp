/*
 * Moves the four setup templates to and from the setup drafts. Saving takes buildData's settings
 * map, adds the trimmed description and removes the active label. Loading sets the template label
 * first and then reads key by key through small helpers. Each helper copies a value only when the
 * key exists with the expected JSON type, so an absent or mistyped key leaves its draft as typed;
 * the business type is the exception. Keyed groups fill only the fields whose key the stored
 * object has.
 */
#include "state/setup_templates.h"

#include "base/conversions.h"
#include "base/qt_strings.h"

#include <utility>

namespace orlix {

namespace {

// A text key of map into draft, when present as a text.
void takeText(const SettingsMap& map, const char* key, std::string& draft)
{
    // An absent key, or a value that is not a string (a number stored under "companyName", say),
    // leaves the draft untouched.
    const auto found = map.find(key);
    if (found != map.end() && found->is_string())
        draft = found->get<std::string>();
}

// A number as the template stored it: 100.0 stays "100.0", 100 stays "100".
void takeNumber(const SettingsMap& value, std::string& draft)
{
    // A number stored as a string, such as "100", is not a number here and leaves the draft as it
    // was.
    if (value.is_number())
        draft = value.dump();
}

void takeNumber(const SettingsMap& map, const char* key, std::string& draft)
{
    const auto found = map.find(key);
    if (found != map.end())
        takeNumber(*found, draft);
}

// A whole number ("9600", not "9600.0"): the scale's settings are picked from lists.
void takeWhole(const SettingsMap& map, const char* key, std::string& draft)
{
    const auto found = map.find(key);
    // Formatting with zero decimals turns a stored 9600.0 into "9600", which matches an entry in
    // the picked lists.
    if (found != map.end() && found->is_number())
        draft = fixedDecimals(found->get<double>(), 0);
}

// The fields of a keyed group whose key the stored object has.
void takeFields(const SettingsMap& map, const char* key, DraftFields& fields)
{
    const auto found = map.find(key);
    // A missing group, or one stored as anything but an object, leaves every field of the group as
    // it was.
    if (found == map.end() || !found->is_object())
        return;
    // The loop walks the drafts' fields, not the stored object, so a stored key with no draft
    // field is ignored and the group keeps its own order.
    for (DraftField& field : fields) {
        const auto value = found->find(field.key);
        if (value != found->end())
            takeNumber(*value, field.text);
    }
}

} // namespace

std::string templateLabel(std::string_view name, std::string_view description)
{
    std::string label = "(" + std::string(name);
    if (!description.empty())
        label += ": " + std::string(description);
    return label + ")";
}

std::string templateDescription(const SettingsMap& map)
{
    const auto found = map.find("templateDesc");
    if (found == map.end() || !found->is_string())
        return {};
    return trimmedText(found->get<std::string>());
}

SettingsMap templateToSave(const SetupDrafts& drafts)
{
    SettingsMap map = drafts.buildData();
    // The description is stored trimmed, so "  Estate sales " is saved as "Estate sales".
    map["templateDesc"] = trimmedText(drafts.desc);
    // Erasing here keeps the label of the template in force out of every stored template, whatever
    // buildData's map held.
    map.erase("activeTemplateLabel");
    return map;
}

void applyTemplate(SetupDrafts& drafts, std::string_view name, const SettingsMap& map)
{
    const std::string description = templateDescription(map);
    // The label always changes, even when the template has no description: loading "A" without one
    // gives "(A)".
    drafts.templateLabel = templateLabel(name, description);
    takeText(map, "companyName", drafts.company);
    takeText(map, "companyAddress", drafts.address);
    takeText(map, "companyState", drafts.state);
    takeText(map, "disclaimer", drafts.disclaimer);
    takeText(map, "templateDoc", drafts.templateDoc);
    // If templateDesc is present but is not a string, templateDescription returns empty, so the
    // description draft is cleared rather than kept.
    if (map.contains("templateDesc"))
        drafts.desc = description;
    takeNumber(map, "auctionPremium", drafts.premium);
    takeNumber(map, "numismaticPct", drafts.numismatic);
    takeNumber(map, "watchPct", drafts.watch);
    takeNumber(map, "weightedPct", drafts.weighted);
    takeNumber(map, "weightedFlatwarePct", drafts.flatware);
    takeNumber(map, "weightedKnifePct", drafts.knife);
    takeNumber(map, "pad", drafts.pad);
    takeNumber(map, "retailDiscount", drafts.retail);
    takeNumber(map, "pawnExtensionPct", drafts.pawnExt);
    takeNumber(map, "keepDocumentsDays", drafts.keepDocs);
    takeText(map, "currency", drafts.currency);
    takeText(map, "language", drafts.language);
    // Unlike every other key, a missing business type resets the draft.
    drafts.businessType = "MetalsDealer";
    takeText(map, "businessType", drafts.businessType);
    takeFields(map, "payFactors", drafts.factorCtrls);
    takeFields(map, "goldDiscountFactors", drafts.gdfCtrls);
    takeText(map, "scalePort", drafts.scalePort);
    takeText(map, "scaleProtocol", drafts.scaleProtocol);
    takeWhole(map, "scaleBaud", drafts.scaleBaud);
    takeWhole(map, "scaleDataBits", drafts.scaleDataBits);
    takeText(map, "scaleParity", drafts.scaleParity);
    takeWhole(map, "scaleStopBits", drafts.scaleStopBits);
    takeWhole(map, "scaleWait", drafts.scaleWait);
}

} // namespace orlix
