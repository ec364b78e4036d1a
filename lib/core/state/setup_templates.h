#pragma once
// The four templates A to D as the setup view uses them: the label of the template in
// force, and a loaded template put onto the view's drafts. No widget here.

#include "base/settings_keys.h"
#include "state/setup_drafts.h"

#include <array>
#include <string>
#include <string_view>

namespace orlix {

inline constexpr std::array<const char*, 4> templateNames = {"A", "B", "C", "D"};

// "(A)" without a description, else "(B: Estate sales)".
std::string templateLabel(std::string_view name, std::string_view description);

// A stored template's "templateDesc", trimmed; empty when it has none (or not a text).
std::string templateDescription(const SettingsMap& map);

// The map template name stores: the drafts as settings, with the trimmed description and
// never the label of the template in force.
SettingsMap templateToSave(const SetupDrafts& drafts);

// Puts the loaded template name onto the drafts: every key present (and of its type) fills
// its draft, numbers in the stored number's own form ("100.0", "100"); a missing business
// type resets it to "MetalsDealer"; every other missing key leaves its draft alone. The
// template label becomes the template's.
void applyTemplate(SetupDrafts& drafts, std::string_view name, const SettingsMap& map);

} // namespace orlix
