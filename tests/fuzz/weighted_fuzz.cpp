// The weighted-sterling setup read from a settings map (WeightedSetup::fromSettings), and
// what the calculator derives from it: the styles' shares, their menu labels and the
// percent a section's field shows.

#include "fuzz_support.h"

#include "base/answer_json.h"
#include "base/conversions.h"
#include "models/weighted.h"

#include <cmath>
#include <limits>
#include <string>

using namespace orlix;

namespace {

using Map = nlohmann::ordered_json;

// A setup share as the settings map gives it: a number as it is, a text with "," or "." as
// decimal point, each clamped to 1..100; anything else, or an unreadable text, the default.
double expectedShare(const Map& value, double fallback)
{
    std::optional<double> number;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (char& c : text) {
            if (c == ',')
                c = '.';
        }
        number = parseNumber(text);
    }
    if (!number || !std::isfinite(*number))
        return fallback;
    return std::min(std::max(*number, 1.0), 100.0);
}

double expectedMember(const Map& settings, const char* key, double current, double fallback)
{
    if (!settings.is_object())
        return current;
    const auto found = settings.find(key);
    if (found == settings.end() || found->is_null())
        return current;
    return expectedShare(*found, fallback);
}

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool wholePercent(std::string_view text, bool oneDecimal)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == 0)
        return false;
    if (oneDecimal && i + 2 == text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9')
        return true;
    return i == text.size();
}

void checkSetup(const Map& settings, const WeightedSetup& current)
{
    const WeightedSetup setup = WeightedSetup::fromSettings(settings, current);
    const double flatware = expectedMember(settings, "weightedFlatwarePct", current.flatwarePct, 100);
    const double knife = expectedMember(settings, "weightedKnifePct", current.knifePct, 15);
    ORLIX_FUZZ_CHECK(same(setup.flatwarePct, flatware),
                     "flatware share " + std::to_string(setup.flatwarePct) + ", expected " + std::to_string(flatware));
    ORLIX_FUZZ_CHECK(same(setup.knifePct, knife),
                     "knife share " + std::to_string(setup.knifePct) + ", expected " + std::to_string(knife));

    for (const WeightedStyle& style : weightedStylesFor(setup)) {
        ORLIX_FUZZ_CHECK(style.share >= 0.01 && style.share <= 1, style.key + " share in range");
        const std::string label = style.menuLabel();
        ORLIX_FUZZ_CHECK(label.starts_with(style.label + " (") && label.ends_with("%)"), "menu label: " + label);
        const std::string percent = label.substr(style.label.size() + 2, label.size() - style.label.size() - 4);
        ORLIX_FUZZ_CHECK(wholePercent(percent, false), "menu label percent: " + label);
        ORLIX_FUZZ_CHECK(wholePercent(sharePctText(style.share), true), "share text: " + sharePctText(style.share));
    }

    static const std::string choice = "Silver - Weighted";
    static const std::string purity = purityLabels(choice).front();
    // A section that has every style picked in turn, with and without its filler, then the setup applied.
    WeightedSel selection;
    for (const WeightedStyle& style : weightedStyles()) {
        for (const bool shell : {false, true}) {
            selection.select(style);
            selection.setShell(shell);
            selection.applySetup(setup);
            const std::string shown = selection.pctCtrl->text().toStdString();
            const auto typed = parseNumber(shown);
            ORLIX_FUZZ_CHECK(wholePercent(shown, true) && typed && *typed >= 1 && *typed <= 100,
                             style.key + " field shows " + shown);
            const auto estimate = weightedEstimateFor(choice, purity, "ozt", selection, 10);
            if (estimate) {
                ORLIX_FUZZ_CHECK(std::isfinite(estimate->fineOzt) && estimate->fineOzt >= 0,
                                 style.key + " fine silver " + std::to_string(estimate->fineOzt));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader of stored settings, which gives the map fromSettings is handed.
    const auto settings = readJsonText<Map>(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!settings)
        return 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const WeightedSetup& current : {WeightedSetup {}, WeightedSetup {42.5, 1}, WeightedSetup {nan, 1e300}})
        checkSetup(*settings, current);
    return 0;
}
