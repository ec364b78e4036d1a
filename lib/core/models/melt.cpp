#include "models/melt.h"

#include "i18n.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orlix {

namespace {

double spotOf(const FactorMap& spotPrices, const std::string& choice)
{
    const auto found = spotPrices.find(choice);
    return found == spotPrices.end() ? 0.0 : found->second;
}

double offsetOf(const FactorMap& payFactors, const std::string& choice)
{
    const auto found = payFactors.find(choice);
    return found == payFactors.end() ? 0.0 : found->second;
}

const PurityOption* purityOption(const std::string& choice, const std::string& label)
{
    for (const PurityOption& option : purityOptions(choice)) {
        if (option.label == label)
            return &option;
    }
    return nullptr;
}

bool isSizeUnit(const std::string& choice, const std::string& unit)
{
    return metalPerUnit(choice, unit).has_value();
}

std::string percentSetting(double percent)
{
    return shortestDecimal(percent) + "%";
}

// Trims blanks, the no-break space included, from both ends.
std::string trimmedText(std::string text)
{
    const std::string nbsp = "\xc2\xa0";
    for (bool changed = true; changed;) {
        changed = false;
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.pop_back();
            changed = true;
        } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, nbsp) == 0) {
            text.resize(text.size() - 2);
            changed = true;
        } else if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.erase(0, 1);
            changed = true;
        } else if (text.compare(0, 2, nbsp) == 0) {
            text.erase(0, 2);
            changed = true;
        }
    }
    return text;
}

std::string fixed(double value, int decimals)
{
    return fixedDecimals(value, decimals);
}

} // namespace

std::optional<double> computeMeltUsd(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices)
{
    const std::string& choice = item.metal;
    const double w = item.weight;
    const double S = spotOf(spotPrices, choice);
    const double R = settings.retailDiscount / 100;
    try {
        if (choice == "Silver - Weighted") {
            if (!item.weighted)
                return std::nullopt;
            const auto estimate = weightedEstimateFor(choice, item.purity, item.unit, *item.weighted, w);
            if (!estimate)
                return std::nullopt;
            return ((estimate->fineOzt * S) * (settings.weightedPct / 100)) * R;
        }
        if (choice == "Gold - Watch") {
            if (!purityOption(choice, item.purity))
                return std::nullopt;
            const double oz = toOzt(item.unit, w);
            return ((((oz * item.watchStyle.goldShare) * getGoldDiscount(settings.goldDiscountFactors, item.purity)) *
                     S) *
                    (settings.watchPct / 100)) *
                R;
        }
        if (choice == "Gold - Numismatic") {
            if (!item.bookValue)
                return std::nullopt;
            return ((w * *item.bookValue) * (settings.numismaticPct / 100)) * R;
        }
        if (offsetChoices().contains(choice)) {
            const double oz = toOzt(item.unit, w);
            return (oz * (S + offsetOf(settings.payFactors, choice))) * R;
        }
        if (isSizeUnit(choice, item.unit)) {
            const double u = *metalPerUnit(choice, item.unit);
            return (((w * u) * S) * getPayFactor(settings.payFactors, choice)) * R;
        }
        if (coinageChoices().contains(choice)) {
            const PurityOption* option = purityOption(choice, item.purity);
            if (!option)
                return std::nullopt;
            const auto gross = coinGrossOzt(choice);
            const double oz = gross && item.unit == "dollars" ? w * *gross : toOzt(item.unit, w);
            return ((oz * option->fraction) * (S + offsetOf(settings.payFactors, choice))) * R;
        }
        const PurityOption* option = purityOption(choice, item.purity);
        if (!option)
            return std::nullopt;
        const double F =
            choice == "Gold" ? getGoldDiscount(settings.goldDiscountFactors, item.purity) : option->fraction;
        const double oz = toOzt(item.unit, w);
        return (((oz * S) * F) * getPayFactor(settings.payFactors, choice)) * R;
    } catch (const UnknownUnit&) {
        // A unit a picker never offers for this choice: nothing to value.
        return std::nullopt;
    }
}

std::optional<double> auctionMaxBid(double melt, double auctionPremium, double pad)
{
    if (auctionPremium <= 0 && pad <= 0)
        return std::nullopt;
    return (melt / (auctionPremium / 100 + 1)) * (1 - pad / 100);
}

std::string MeltExplanation::formula(const std::string& result) const
{
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += (i ? "  " : "") + steps[i];
    return text + "  =  " + result;
}

MeltExplanation explainMelt(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices,
                            const MoneyText& fc, const std::string& language, const CoinFacts* coin)
{
    MeltExplanation out;
    const std::string& choice = item.metal;
    const double w = item.weight;
    const std::string W = shortestDecimal(w);
    const std::string& unit = item.unit;
    const double S = spotOf(spotPrices, choice);
    const double R = settings.retailDiscount / 100;
    const double P = getPayFactor(settings.payFactors, choice);
    const double O = offsetOf(settings.payFactors, choice);
    auto row = [&](const char* key, std::string value) { out.rows.emplace_back(tr(language, key), std::move(value)); };
    const std::string spotRow = fc(S) + "/ozt";
    const std::string retailRow = percentSetting(settings.retailDiscount);
    const std::string offsetText = O >= 0 ? "+" + fc(O) : fc(O);

    if (choice == "Silver - Weighted" && item.weighted) {
        const WeightedSel& selection = *item.weighted;
        const WeightedStyle& style = selection.style;
        const bool shell = selection.shell();
        const auto estimate = weightedEstimateFor(choice, item.purity, unit, selection, w);
        if (!estimate)
            return out;
        const PurityOption* option = purityOption(choice, item.purity);
        const std::string tag = style.hasFiller && !shell ? " (" + tr(language, "weightedEstimate") + ")" : "";
        std::string setupNote;
        if (shareFromSetup(style, selection.overridePct(), shell)) {
            std::string label = tr(language, style.key == "flatware" ? "setupFlatwarePct" : "setupKnifePct");
            label.erase(std::remove(label.begin(), label.end(), ':'), label.end());
            label = trimmedText(label);
            setupNote = " · " + tr(language, "weightedFromSetup") + " (" + label + ")";
        }
        std::optional<std::string> range;
        if (estimate->fineLowOzt && estimate->fineHighOzt) {
            const double low = ((*estimate->fineLowOzt * S) * (settings.weightedPct / 100)) * R;
            const double high = ((*estimate->fineHighOzt * S) * (settings.weightedPct / 100)) * R;
            range = fc(low) + " – " + fc(high);
        }
        std::string shareText = sharePctText(estimate->share) + "%" + tag;
        if (range)
            shareText += " (" + fixed(style.shareLow * 100, 0) + "–" + fixed(style.shareHigh * 100, 0) + "%)";
        shareText += setupNote;

        row("mathMetal", choice);
        row("mathWeightedStyle", style.label + " – " + style.description);
        row("mathSterlingShare", shareText);
        row("mathPurity", item.purity);
        row(shell ? "weightedShellWeight" : "mathGrossWeight",
            W + " " + unit + " (" + fixed(estimate->grossOzt, 4) + " ozt)");
        row("mathEstSterling", wtG(estimate->sterlingOzt) + " g (" + fixed(estimate->sterlingOzt, 4) + " ozt)");
        row("mathFineOzt", fixed(estimate->fineOzt, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathWeightedPct", percentSetting(settings.weightedPct));
        row("mathRetailDisc", retailRow);
        if (range)
            row("mathMeltRange", *range);
        out.steps = {fixed(estimate->grossOzt, 4) + " ozt",          "× " + fixed(estimate->share, 3),
                     "× " + fixed(option ? option->fraction : 0, 3), "× " + fc(S),
                     "× " + fixed(settings.weightedPct / 100, 3),    "× " + fixed(R, 3)};
        std::string note = tr(language, "weightedEstSterling") + tag + ": " + wtG(estimate->sterlingOzt) + " g / " +
            fixed(estimate->sterlingOzt, 3) + " ozt · " + tr(language, "weightedFine") + " " +
            fixed(estimate->fineOzt, 3) + " ozt";
        if (range)
            note += " · " + tr(language, "weightedRange") + " " + *range;
        out.weightedNote = note;
        return out;
    }

    if (choice == "Gold - Watch") {
        const WatchStyle& style = item.watchStyle;
        const double g = getGoldDiscount(settings.goldDiscountFactors, item.purity);
        const double oz = toOzt(unit, w);
        row("mathMetal", choice);
        row("mathWatchStyle", style.name + " – " + style.description);
        row("mathGoldShare", fixed(style.goldShare * 100, 0) + "% (" + style.typical + ")");
        row("mathPurity", item.purity);
        row("mathDiscFactor", fixed(g, 4) + " (" + fixed(g * 100, 1) + "% configured)");
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(oz, 4) + " ozt");
        row("mathGoldOzt", fixed((oz * style.goldShare) * g, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathWatchPct", percentSetting(settings.watchPct));
        row("mathRetailDisc", retailRow);
        out.steps = {fixed(oz, 4) + " ozt", "× " + fixed(style.goldShare, 2),         "× " + fixed(g, 4),
                     "× " + fc(S),          "× " + fixed(settings.watchPct / 100, 3), "× " + fixed(R, 3)};
        return out;
    }

    if (choice == "Gold - Numismatic") {
        const double book = item.bookValue.value_or(0);
        const double goldSpot = spotOf(spotPrices, "Gold");
        const CoinFacts facts = coin ? *coin : CoinFacts {};
        row("mathMetal", choice);
        row("mathCoin", facts.label);
        row("mathDate", facts.dateLabel);
        row("mathGrade", facts.gradeLabel);
        if (!facts.mintage.empty())
            row("mathMintage", facts.mintage);
        row("mathBook", fc(book) + " (NGC " + facts.generated + ")");
        row("mathQty", W);
        row("mathNumPct", percentSetting(settings.numismaticPct));
        row("mathRetailDisc", retailRow);
        std::string content = fixed(facts.agwOz * w, 4) + " ozt";
        if (goldSpot > 0)
            content += " = " + fc((facts.agwOz * w) * goldSpot) + " @ spot";
        row("mathGoldContent", content);
        out.steps = {W, "× " + fc(book), "× " + fixed(settings.numismaticPct / 100, 3), "× " + fixed(R, 3)};
        return out;
    }

    if (offsetChoices().contains(choice)) {
        const double oz = toOzt(unit, w);
        row("mathMetal", choice);
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(oz, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathOffset", offsetText);
        row("mathEffPrice", fc(S + O) + "/ozt");
        row("mathRetailDisc", retailRow);
        out.steps = {fixed(oz, 4) + " ozt", "× " + fc(S + O), "× " + fixed(R, 3)};
        return out;
    }

    if (isSizeUnit(choice, unit)) {
        const double u = *metalPerUnit(choice, unit);
        row("mathMetal", choice);
        row("mathDenomination", unit + " (" + fixed(u, 4) + " ozt ea.)");
        row("mathCount", W);
        row("mathTotalOzt", fixed(w * u, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathPayFactor", fixed(P * 100, 1) + "%");
        row("mathRetailDisc", retailRow);
        out.steps = {W, "× " + fixed(u, 4) + " ozt/ea", "× " + fc(S), "× " + fixed(P, 3), "× " + fixed(R, 3)};
        return out;
    }

    const PurityOption* option = purityOption(choice, item.purity);
    if (!option)
        return out;
    if (coinageChoices().contains(choice)) {
        const auto gross = coinGrossOzt(choice);
        const double oz = gross && unit == "dollars" ? w * *gross : toOzt(unit, w);
        const double f = option->fraction;
        row("mathMetal", choice);
        row("mathPurity", item.purity);
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(oz, 4) + " ozt");
        row("mathPurityFactor", fixed(f, 4));
        row("mathSpotPrice", spotRow);
        row("mathOffset", offsetText);
        row("mathEffPrice", fc(S + O) + "/ozt");
        row("mathRetailDisc", retailRow);
        out.steps = {fixed(oz, 4) + " ozt", "× " + fixed(f, 4), "× " + fc(S + O), "× " + fixed(R, 3)};
        return out;
    }

    const bool gold = choice == "Gold";
    const double F = gold ? getGoldDiscount(settings.goldDiscountFactors, item.purity) : option->fraction;
    const double oz = toOzt(unit, w);
    row("mathMetal", choice);
    row("mathPurity", item.purity);
    row("mathWeight", W + " " + unit);
    row("mathOzt", fixed(oz, 4) + " ozt");
    if (gold)
        row("mathDiscFactor", fixed(F, 4) + " (" + fixed(F * 100, 1) + "% configured)");
    else
        row("mathPurityFactor", fixed(F, 4));
    row("mathSpotPrice", spotRow);
    row("mathPayFactor", fixed(P * 100, 1) + "%");
    row("mathRetailDisc", retailRow);
    out.steps = {fixed(oz, 4) + " ozt", "× " + fixed(F, 4), "× " + fc(S), "× " + fixed(P, 3), "× " + fixed(R, 3)};
    return out;
}

} // namespace orlix
