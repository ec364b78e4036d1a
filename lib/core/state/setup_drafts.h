#pragma once
// The setup view's drafts: every setting as the person types it, filled from the settings in
// force and turned back into a settings map on Exit. No widget here; the view shows these
// texts and hands every edit back in.

#include "base/settings_keys.h"
#include "state/calculator_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace orlix {

// One text field of a keyed group (a metal choice's pay factor, a karat's gold discount).
struct DraftField {
    std::string key;
    std::string text;
    bool operator==(const DraftField&) const = default;
};
using DraftFields = std::vector<DraftField>;

// The field of key, nullptr when the group has none.
std::string* draftText(DraftFields& fields, std::string_view key);
const std::string* draftText(const DraftFields& fields, std::string_view key);

struct SetupDrafts {
    std::string company;
    std::string address;
    std::string state;
    std::string disclaimer;
    std::string desc; // the template description, kept while the view is reopened
    std::string premium;
    std::string numismatic;
    std::string watch;
    std::string weighted;
    std::string flatware;
    std::string knife;
    std::string pad;
    std::string retail;
    std::string pawnExt;
    std::string keepDocs; // days the journal keeps documents; "0": always
    std::string templateDoc;
    DraftFields factorCtrls; // the 14 metal choices in picker order
    DraftFields gdfCtrls;    // the gold karats "6k" to "24k" in karat order
    std::string currency;
    std::string language;
    std::string businessType;
    std::string templateLabel; // the template in force, empty until one is saved or loaded
    std::string staleAfter;    // minutes
    std::string autoRefresh;   // minutes, 0 for none
    bool printSpotPrices = false;
    // The counter scale: the port as typed or picked, the protocol's name, whole numbers as text.
    std::string scalePort;
    std::string scaleProtocol;
    std::string scaleBaud;
    std::string scaleDataBits;
    std::string scaleParity;
    std::string scaleStopBits;
    std::string scaleWait;

    // The drafts of a view just made: the settings in force, no description, no template.
    void initControllers(const CalculatorState& state);
    // The drafts of a view shown again: the settings in force; the description and the
    // template label stay as they were.
    void syncDrafts(const CalculatorState& state);
    // The drafts as a settings map, keys in settingTable's order without
    // "activeTemplateLabel": every number read, defaulted and clamped.
    SettingsMap buildData() const;

    bool operator==(const SetupDrafts&) const = default;
};

// A pay factor as typed: a dollar offset (any sign, 0 when unreadable) for a choice that pays
// by offset, else a percentage clamped to 0..200 (100 when unreadable).
double parsePayFactor(std::string_view text, std::string_view choice);

// Whether the setup view has a pay-factor row for choice: the numismatic, watch and
// weighted choices are paid by their own percentages instead.
bool hasPayFactorRow(std::string_view choice);
// The label of choice's pay-factor row: "Gold %:", "Gold - Bullion +-:", "Silver - Coinage +-:".
std::string payFactorLabel(std::string_view choice);

} // namespace orlix
