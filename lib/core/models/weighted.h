#pragma once
// Weighted sterling: candlesticks, shakers, vases and the like are a thin sterling shell
// over filler, so only a share of their gross weight is silver. The styles, the two shares
// the shop sets, a section's selection, and the estimate of sterling and fine silver.

#include "base/settings_keys.h"
#include "models/text_controller.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

class WeightedSel;

struct WeightedStyle {
    std::string key;
    std::string label;
    std::string description;
    double share = 0;    // sterling share of the gross weight, 0 to 1
    double shareLow = 0; // usual range of the share
    double shareHigh = 0;
    std::string typical;
    bool hasFiller = false;  // only filled pieces can be weighed as a shell
    bool fromSetup = false;  // share taken from the shop's setup shares
    bool presetShare = true; // share equals the built-in preset, so the usual range applies

    std::string menuLabel() const; // "Candlestick short (<6 in) (12%)"
    WeightedStyle withSetupShare(bool presetShare, double share) const;
};

const std::vector<WeightedStyle>& weightedStyles();

struct WeightedSetup {
    double flatwarePct = defaultNumber("weightedFlatwarePct"); // 1 to 100
    double knifePct = defaultNumber("weightedKnifePct");       // 1 to 100

    // The two shares from a settings map; a key that is missing or null keeps current's.
    static WeightedSetup fromSettings(const nlohmann::ordered_json& settings, const WeightedSetup& current);
    std::optional<double> pctFor(std::string_view styleKey) const;
};

struct WeightedEstimate {
    double grossOzt = 0;
    double share = 0;
    double sterlingOzt = 0;
    double fineOzt = 0;
    std::optional<double> fineLowOzt;
    std::optional<double> fineHighOzt;
};

// A setup share: a number as it is, a text read with "," as decimal point, clamped to
// 1..100; anything unreadable gives the default.
// value is a JSON number, a JSON string, or anything else (absent).
double clampSetupPct(const nlohmann::ordered_json& value, double fallback);
double clampSetupPctNumber(std::optional<double> value, double fallback);
double clampSetupPctText(std::string_view text, double fallback);

std::optional<double> clampSharePct(std::optional<double> percent);
bool isShareOverridden(const WeightedStyle& style, std::optional<double> percent);
WeightedStyle resolveWeightedStyle(const WeightedStyle& style, const WeightedSetup& setup);
std::vector<WeightedStyle> weightedStylesFor(const WeightedSetup& setup);
double effectiveShare(const WeightedStyle& style, std::optional<double> percent, bool shell);
bool shareFromSetup(const WeightedStyle& style, std::optional<double> percent, bool shell);
WeightedEstimate weightedForStyle(std::optional<double> percent, bool shell, const WeightedStyle& style,
                                  std::string_view unit, double weight, double fineness);
WeightedEstimate weightedSterling(std::string_view unit, double weight, double fineness, double share,
                                  std::optional<double> low, std::optional<double> high);
// The estimate for a section's inputs: absent when purity is not one of the choice's
// purities (callers report an invalid purity).
std::optional<WeightedEstimate> weightedEstimateFor(std::string_view choice, std::string_view purity,
                                                    std::string_view unit, const WeightedSel& selection, double weight);
std::string weightedComboLabel(const WeightedStyle& style, int pieces, bool shell, double share);
// A share as percent text: "12", "12.5".
std::string sharePctText(double share);

// The weighted inputs of one calculator section.
class WeightedSel {
public:
    WeightedSel();
    ~WeightedSel();
    WeightedSel(const WeightedSel&) = delete;
    WeightedSel& operator=(const WeightedSel&) = delete;

    WeightedStyle style;
    bool shellFlag = false;
    TextController* pctCtrl;    // sterling percent as typed
    TextController* piecesCtrl; // number of pieces as typed

    bool shell() const;
    int pieces() const;
    std::optional<double> overridePct() const;
    static std::string pctText(double share) { return sharePctText(share); }

    void select(const WeightedStyle& chosen);
    void setShell(bool flag);
    void applySetup(const WeightedSetup& setup);
    // Releases both text fields; the selection is not used afterwards.
    void dispose();

private:
    std::unique_ptr<TextController> _pct;
    std::unique_ptr<TextController> _pieces;
};

} // namespace orlix
