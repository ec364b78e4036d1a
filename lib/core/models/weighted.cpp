/*
 * Estimates the sterling in weighted silver pieces from a static table of styles. Each style has a
 * default sterling share and, for filled pieces, a low-high range. A WeightedSetup read from the
 * settings can replace the share of the flatware and knife styles, and resolveWeightedStyle folds
 * that in. A WeightedSel holds the chosen style plus text controllers for a typed share percent
 * and a piece count. weightedEstimateFor finds the purity's fineness and goes through
 * weightedForStyle to weightedSterling, which multiplies gross ozt, share and fineness.
 */
#include "models/weighted.h"

#include "base/constants.h"
#include "base/conversions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace orlix {

namespace {

bool isWhole(double value)
{
    // Products such as 0.07 x 100 = 7.000000000000001 count as whole: the share is 7 %.
    return std::fabs(value - std::round(value)) < 1e-9;
}

std::string trimmed(std::string_view text)
{
    // Text of only whitespace trims to empty.
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::string sharePctText(double share)
{
    const double percent = share * 100;
    // A whole percent shows with no decimals and anything else with one: 0.07 gives "7", 0.125
    // gives "12.5".
    return isWhole(percent) ? fixedDecimals(percent, 0) : fixedDecimals(percent, 1);
}

std::string WeightedStyle::menuLabel() const
{
    // The menu shows the share with no decimals, unlike sharePctText.
    return label + " (" + fixedDecimals(share * 100, 0) + "%)";
}

WeightedStyle WeightedStyle::withSetupShare(bool preset, double newShare) const
{
    // presetShare tells whether the new share still equals the table's own, which decides in
    // weightedForStyle whether the range applies.
    WeightedStyle copy = *this;
    copy.share = newShare;
    copy.presetShare = preset;
    copy.fromSetup = true;
    return copy;
}

const std::vector<WeightedStyle>& weightedStyles()
{
    // Built once on first call. The first row is the default style of a new selection, and the
    // keys "flatware", "knife_hollow" and "shell" are matched by name elsewhere in this file.
    static const std::vector<WeightedStyle> styles {
        {"candlestick_short", "Candlestick short (<6 in)", "Weighted candlestick under 6 in tall", 0.12, 0.08, 0.20,
         "about 0.34 ozt sterling per small stick", true},
        {"candlestick_tall", "Candlestick tall (6 in+)", "Weighted candlestick 6 in or taller", 0.08, 0.05, 0.12,
         "0.55-1.21 ozt sterling per stick, avg 0.85", true},
        {"candelabrum_base", "Candelabrum base",
         "Weighted candelabrum base only - weigh arms, cups and finials separately as Silver .925", 0.07, 0.05, 0.12,
         "3-light candelabrum 1.36-1.50 ozt sterling in the base", true},
        {"candelabrum_2_3", "Candelabrum 2-3 arm, whole",
         "Weighted 2- or 3-light candelabrum weighed whole, arms on (arms and cups are usually sterling, only the "
         "base is weighted)",
         0.20, 0.15, 0.30, "arms on; take the arms off and use Candelabrum base for a closer figure", true},
        {"candelabrum_4_plus", "Candelabrum 4+ arm, whole",
         "Weighted candelabrum with 4 or more lights weighed whole, arms on (arms and cups are usually sterling, "
         "only the base is weighted)",
         0.30, 0.20, 0.40, "arms on; take the arms off and use Candelabrum base for a closer figure", true},
        {"shaker", "Salt or pepper shaker", "Weighted salt or pepper shaker, caps on", 0.15, 0.10, 0.25,
         "0.22-0.35 ozt sterling per shaker", true},
        {"salt_cellar", "Salt cellar / open salt", "Open salt or salt cellar with a weighted foot", 0.15, 0.10, 0.25,
         "small; weigh each pair together", true},
        {"compote", "Compote / candy dish", "Compote or candy dish with a weighted foot only (low confidence)", 0.30,
         0.15, 0.50, "bowl is often solid; only the foot is weighted", true},
        {"vase", "Vase, weighted", "Weighted bud or flower vase", 0.10, 0.05, 0.20, "0.18-1.55 ozt sterling per vase",
         true},
        {"flatware", "Sterling flatware",
         "Solid sterling - weigh as is. Not for knives or hollow-handle servers (use Sterling knives).", 1.0, 1.0, 1.0,
         "solid sterling forks, spoons and serving pieces: no steel blade, no filler", false},
        {"knife_hollow", "Sterling knives (sterling handles)",
         "Hollow sterling handle filled with cement or pitch, stainless steel blade. Also covers hollow-handle cake "
         "servers, carving sets and cheese knives. Weigh knives apart from forks and spoons.",
         0.15, 0.10, 0.20, "dinner knife 2.5-3.5 ozt gross, about 0.3-0.5 ozt sterling", true},
        {"shell", "Shell only, filler removed", "Filler removed - weigh the sterling shell (exact)", 1.0, 1.0, 1.0,
         "weigh the empty shell", false},
    };
    return styles;
}

double clampSetupPctNumber(std::optional<double> value, double fallback)
{
    // Absent, NaN or infinite values give the fallback; any other value is pinned to 1–100, so 0
    // becomes 1 and 250 becomes 100.
    if (!value || !std::isfinite(*value))
        return fallback;
    return std::clamp(*value, 1.0, 100.0);
}

double clampSetupPctText(std::string_view text, double fallback)
{
    std::string normalised = trimmed(text);
    // A decimal comma is read as a point, so "12,5" and "12.5" mean the same.
    std::replace(normalised.begin(), normalised.end(), ',', '.');
    return clampSetupPctNumber(parseNumber(normalised), fallback);
}

double clampSetupPct(const nlohmann::ordered_json& value, double fallback)
{
    if (value.is_number())
        return clampSetupPctNumber(value.get<double>(), fallback);
    if (value.is_string())
        return clampSetupPctText(value.get_ref<const std::string&>(), fallback);
    // Booleans, arrays and objects give the fallback.
    return fallback;
}

WeightedSetup WeightedSetup::fromSettings(const nlohmann::ordered_json& settings, const WeightedSetup& current)
{
    WeightedSetup setup = current;
    // Settings that are no object leave every value as it was in current.
    if (!settings.is_object())
        return setup;
    const auto take = [&settings](const char* key, double& target, double fallback) {
        const auto found = settings.find(key);
        // An absent or null key keeps the current value, while a present but unreadable one falls
        // back to the default rather than to current.
        if (found != settings.end() && !found->is_null())
            target = clampSetupPct(*found, fallback);
    };
    take("weightedFlatwarePct", setup.flatwarePct, defaultNumber("weightedFlatwarePct"));
    take("weightedKnifePct", setup.knifePct, defaultNumber("weightedKnifePct"));
    return setup;
}

std::optional<double> WeightedSetup::pctFor(std::string_view styleKey) const
{
    // Clamped again, so a setup not built by fromSettings still yields 1–100; every other style
    // has no setup share.
    if (styleKey == "flatware")
        return clampSetupPctNumber(flatwarePct, defaultNumber("weightedFlatwarePct"));
    if (styleKey == "knife_hollow")
        return clampSetupPctNumber(knifePct, defaultNumber("weightedKnifePct"));
    return std::nullopt;
}

std::optional<double> clampSharePct(std::optional<double> percent)
{
    // Unlike clampSetupPctNumber, infinities are kept and pinned to 1 or 100; only NaN is none.
    if (!percent || std::isnan(*percent))
        return std::nullopt;
    return std::clamp(*percent, 1.0, 100.0);
}

bool isShareOverridden(const WeightedStyle& style, std::optional<double> percent)
{
    const auto clamped = clampSharePct(percent);
    // Compared in percent: with a style share of 0.12, "12" typed is no override, while "150"
    // clamps to 100 and is one.
    return clamped && std::fabs(*clamped - style.share * 100) > 1e-9;
}

WeightedStyle resolveWeightedStyle(const WeightedStyle& style, const WeightedSetup& setup)
{
    const auto percent = setup.pctFor(style.key);
    if (!percent)
        return style;
    // presetShare stays true only when the setup repeats the table's share; a setup of 20 for a
    // style of 0.15 clears it and so drops the range.
    return style.withSetupShare(std::fabs(*percent - style.share * 100) < 1e-9, *percent / 100);
}

std::vector<WeightedStyle> weightedStylesFor(const WeightedSetup& setup)
{
    std::vector<WeightedStyle> styles;
    for (const WeightedStyle& style : weightedStyles())
        styles.push_back(resolveWeightedStyle(style, setup));
    return styles;
}

double effectiveShare(const WeightedStyle& style, std::optional<double> percent, bool shell)
{
    // A shell is all sterling whatever is typed; otherwise a typed percent wins over the style's
    // share.
    if (shell || style.key == "shell")
        return 1;
    const auto clamped = clampSharePct(percent);
    return clamped ? *clamped / 100 : style.share;
}

bool shareFromSetup(const WeightedStyle& style, std::optional<double> percent, bool shell)
{
    return style.fromSetup && !shell && style.key != "shell" && !isShareOverridden(style, percent);
}

WeightedEstimate weightedForStyle(std::optional<double> percent, bool shell, const WeightedStyle& style,
                                  std::string_view unit, double weight, double fineness)
{
    const double share = effectiveShare(style, percent, shell);
    // The low-high range belongs to the table's own share of a filled piece, so a shell, a
    // differing typed percent or a differing setup share drops it.
    const bool rangeApplies =
        !shell && style.key != "shell" && style.hasFiller && style.presetShare && !isShareOverridden(style, percent);
    return weightedSterling(unit, weight, fineness, share,
                            rangeApplies ? std::optional<double>(style.shareLow) : std::nullopt,
                            rangeApplies ? std::optional<double>(style.shareHigh) : std::nullopt);
}

WeightedEstimate weightedSterling(std::string_view unit, double weight, double fineness, double share,
                                  std::optional<double> low, std::optional<double> high)
{
    // valuation.cpp catches the UnknownUnit that toOzt throws for a unit it cannot convert.
    const double gross = toOzt(unit, weight);
    WeightedEstimate estimate;
    estimate.grossOzt = gross;
    estimate.share = share;
    estimate.sterlingOzt = gross * share;
    // Multiplied gross × share × fineness, the order valuation multiplies its factors in: 10 ozt
    // at share 0.15 and fineness 0.925 gives 1.5 ozt sterling and 1.3875 ozt fine.
    estimate.fineOzt = gross * share * fineness;
    if (low)
        estimate.fineLowOzt = *low * gross * fineness;
    if (high)
        estimate.fineHighOzt = *high * gross * fineness;
    return estimate;
}

std::optional<WeightedEstimate> weightedEstimateFor(std::string_view choice, std::string_view purity,
                                                    std::string_view unit, const WeightedSel& selection, double weight)
{
    // The purity is matched by label against the choice's options; no match gives none.
    for (const PurityOption& option : purityOptions(choice)) {
        if (option.label == purity)
            return weightedForStyle(selection.overridePct(), selection.shell(), selection.style, unit, weight,
                                    option.fraction);
    }
    return std::nullopt;
}

std::string weightedComboLabel(const WeightedStyle& style, int pieces, bool shell, double share)
{
    std::string name = style.label;
    // A shell of a filled style is named as one; the shell style's label already says so.
    if (shell && style.key != "shell")
        name += " shell";
    std::string text = "Weighted: " + name;
    // A single piece adds no count: label L with 3 pieces and share 0.15 reads "Weighted: L x3
    // (15%)".
    if (pieces >= 2)
        text += " x" + std::to_string(pieces);
    return text + " (" + sharePctText(share) + "%)";
}

// ---- Selection -------------------------------------------------------------------------

WeightedSel::WeightedSel()
    : style(weightedStyles().front())
    , _pct(std::make_unique<TextController>(QString::fromStdString(sharePctText(weightedStyles().front().share))))
    , _pieces(std::make_unique<TextController>(QStringLiteral("1")))
{
    // These public pointers alias the owned controllers and stay valid until dispose.
    pctCtrl = _pct.get();
    piecesCtrl = _pieces.get();
}

WeightedSel::~WeightedSel() = default;

void WeightedSel::dispose()
{
    // After dispose, pieces, overridePct, select, setShell and applySetup read through these
    // pointers and may no longer be called.
    pctCtrl = nullptr;
    piecesCtrl = nullptr;
    _pct.reset();
    _pieces.reset();
}

bool WeightedSel::shell() const
{
    return shellFlag || style.key == "shell";
}

int WeightedSel::pieces() const
{
    const std::string text = trimmed(piecesCtrl->text().toStdString());
    long long whole = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars accepts no plus sign, so one is skipped first.
    if (!text.empty() && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, whole);
    std::optional<double> value;
    // A whole number is read exactly; text such as "2.5" stops from_chars early and goes through
    // parseNumber and rounding, giving 3.
    if (error == std::errc() && stop == end && begin != end)
        value = static_cast<double>(whole);
    else if (const auto number = parseNumber(text))
        value = std::round(*number); // halves away from zero
    // Empty, unreadable, zero or negative text counts as one piece; a huge count is capped at
    // INT_MAX.
    if (!value || *value <= 0)
        return 1;
    return static_cast<int>(std::min<double>(*value, INT_MAX));
}

std::optional<double> WeightedSel::overridePct() const
{
    return parseNumber(trimmed(pctCtrl->text().toStdString()));
}

void WeightedSel::select(const WeightedStyle& chosen)
{
    style = chosen;
    if (!style.hasFiller)
        shellFlag = false;
    // Choosing a style discards any typed percent and shows 100 for a shell, or else the style's
    // share.
    pctCtrl->setText(QString::fromStdString(sharePctText(shell() ? 1 : style.share)));
}

void WeightedSel::setShell(bool flag)
{
    shellFlag = flag;
    // Toggling the shell rewrites the percent the same way, discarding a typed override.
    pctCtrl->setText(QString::fromStdString(sharePctText(shell() ? 1 : style.share)));
}

void WeightedSel::applySetup(const WeightedSetup& setup)
{
    const auto& rows = weightedStyles();
    // The table row is resolved rather than the current style, which may already carry an earlier
    // setup share.
    const auto row =
        std::find_if(rows.begin(), rows.end(), [this](const WeightedStyle& s) { return s.key == style.key; });
    if (row == rows.end())
        return;
    const WeightedStyle resolved = resolveWeightedStyle(*row, setup);
    // With share and presetShare unchanged, the typed text is left alone.
    if (std::fabs(resolved.share - style.share) < 1e-12 && resolved.presetShare == style.presetShare)
        return;
    // This must be decided against the old style before it is replaced, since a percent typed to
    // match the old share would otherwise read as an override of the new one.
    const bool overridden = isShareOverridden(style, overridePct());
    style = resolved;
    if (overridden)
        return; // the typed percent stays
    // A shell keeps showing 100.
    if (!shell())
        pctCtrl->setText(QString::fromStdString(sharePctText(resolved.share)));
}

} // namespace orlix
