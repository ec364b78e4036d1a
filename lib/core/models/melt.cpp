/*
 * Prices a melt item and explains that price. computeMeltUsd and the short explainMelt overload
 * both run valueItem, whose Valuation carries the chosen formula, spot, offset and the factors
 * that were multiplied. The long overload turns a Valuation into labelled rows per formula kind,
 * an optional weighted-silver note and a list of formula steps; a caller that already holds a
 * Valuation passes it there and avoids valuing twice. Row labels are translation keys, numbers are
 * formatted here, and money goes through the caller's MoneyText.
 */
#include "models/melt.h"

#include "base/i18n.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orlix {

namespace {

// A base metal's own spot price is kept under the metal choice of its name.
double spotOf(const FactorMap& spotPrices, std::optional<BaseMetal> metal)
{
    // No base metal, or a metal whose name has no entry in the price map, yields 0, and the
    // numismatic rows then leave the content unpriced.
    if (!metal)
        return 0.0;
    const auto found = spotPrices.find(baseMetalInfo(*metal).name);
    return found == spotPrices.end() ? 0.0 : found->second;
}

std::string percentSetting(double percent)
{
    // Settings are already percentages: 92.5 prints as its shortest decimal followed by "%",
    // without scaling.
    return shortestDecimal(percent) + "%";
}

// Trims blanks, the no-break space included, from both ends.
std::string trimmedText(std::string text)
{
    const std::string nbsp = "\xc2\xa0";
    // Each pass removes one blank or one no-break space, trying the end before the start, and
    // passes repeat until one removes nothing; a no-break space, a blank, "ab" and a tab end as
    // "ab".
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

// A factor as the formula line shows it.
std::string stepText(const Factor& factor, const MoneyText& fc)
{
    // Weights get four decimals and a unit, shares and factors two to four decimals, counts their
    // shortest form, and prices go through the caller's money formatter.
    switch (factor.kind) {
    case FactorKind::Ozt: return fixed(factor.value, 4) + " ozt";
    case FactorKind::Count: return shortestDecimal(factor.value);
    case FactorKind::OztEach: return fixed(factor.value, 4) + " ozt/ea";
    case FactorKind::GoldShare: return fixed(factor.value, 2);
    case FactorKind::SterlingShare:
    case FactorKind::Fineness: return fixed(factor.value, 3);
    case FactorKind::Purity:
    case FactorKind::GoldDiscount: return fixed(factor.value, 4);
    case FactorKind::Spot:
    case FactorKind::OffsetPrice:
    case FactorKind::BookValue: return fc(factor.value);
    case FactorKind::PayFactor:
    case FactorKind::ItemPct:
    case FactorKind::RetailDiscount: return fixed(factor.value, 3);
    }
    // Reached only for a kind outside the enumerators, which shows as an empty step.
    return {};
}

} // namespace

std::optional<double> computeMeltUsd(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices)
{
    // Keeps only the value, which is empty when the item cannot be priced.
    return valueItem(item, settings, spotPrices).value;
}

std::optional<double> auctionMaxBid(double melt, double auctionPremium, double pad)
{
    // With neither a premium nor a pad there is nothing to take off, so no bid is offered.
    if (auctionPremium <= 0 && pad <= 0)
        return std::nullopt;
    // The premium is taken off by division and the pad as a percentage cut: melt 1000, premium 10
    // and pad 5 give 1000 / 1.10 × 0.95 ≈ 863.64.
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
    return explainMelt(valueItem(item, settings, spotPrices), item, settings, spotPrices, fc, language, coin);
}

MeltExplanation explainMelt(const Valuation& valued, const MeltItem& item, const PricingSettings& settings,
                            const FactorMap& spotPrices, const MoneyText& fc, const std::string& language,
                            const CoinFacts* coin)
{
    MeltExplanation out;
    // An item without a value gets no rows, no note and no steps.
    if (!valued.value)
        return out;
    using enum FactorKind;
    // Treated as present whenever the valuation has a value.
    const MetalRule& rule = *valued.rule;
    const double w = item.weight;
    const std::string W = shortestDecimal(w);
    const std::string& unit = item.unit;
    const double S = valued.spot;
    // The retail discount setting is a percentage and R is its fraction, so 90 becomes 0.9.
    const double R = settings.retailDiscount / 100;
    const double O = valued.offset;
    auto row = [&](const char* key, std::string value) { out.rows.emplace_back(tr(language, key), std::move(value)); };
    const std::string spotRow = fc(S) + "/ozt";
    const std::string retailRow = percentSetting(settings.retailDiscount);
    // Only offsets of zero or more get an explicit "+"; a negative offset shows as fc writes it.
    const std::string offsetText = O >= 0 ? "+" + fc(O) : fc(O);
    // The pay factor is a fraction, so 0.925 shows as "92.5%".
    const std::string payRow = fixed(valued.factor(PayFactor) * 100, 1) + "%";

    row("mathMetal", std::string(rule.choice));
    switch (valued.formula) {
    case RuleKind::Weighted: {
        const WeightedSel& selection = *item.weighted;
        const WeightedStyle& style = selection.style;
        const bool shell = selection.shell();
        const WeightedEstimate& estimate = *valued.weighted;
        // The "estimate" tag is added only when the style has filler that has not been removed; a
        // shell line gets no tag.
        const std::string tag = style.hasFiller && !shell ? " (" + tr(language, "weightedEstimate") + ")" : "";
        std::string setupNote;
        // When the sterling share comes from the shop's setup, that setup label is named; its
        // colons are stripped and its blanks trimmed so it reads cleanly inside the parentheses.
        if (shareFromSetup(style, selection.overridePct(), shell)) {
            std::string label = tr(language, style.key == "flatware" ? "setupFlatwarePct" : "setupKnifePct");
            label.erase(std::remove(label.begin(), label.end(), ':'), label.end());
            label = trimmedText(label);
            setupNote = " · " + tr(language, "weightedFromSetup") + " (" + label + ")";
        }
        std::optional<std::string> range;
        if (estimate.fineLowOzt && estimate.fineHighOzt) {
            // Each bound applies the weighted formula to one fine-ounce bound: 0.5 ozt at spot 30,
            // weighted 80% and retail discount 90% gives 0.5 × 30 × 0.8 × 0.9 = 10.80.
            const double low = ((*estimate.fineLowOzt * S) * (settings.weightedPct / 100)) * R;
            const double high = ((*estimate.fineHighOzt * S) * (settings.weightedPct / 100)) * R;
            range = fc(low) + " – " + fc(high);
        }
        std::string shareText = sharePctText(estimate.share) + "%" + tag;
        // The style's share bounds are shown only when both fine bounds produced a range.
        if (range)
            shareText += " (" + fixed(style.shareLow * 100, 0) + "–" + fixed(style.shareHigh * 100, 0) + "%)";
        shareText += setupNote;

        row("mathWeightedStyle", style.label + " – " + style.description);
        row("mathSterlingShare", shareText);
        row("mathPurity", item.purity);
        row(shell ? "weightedShellWeight" : "mathGrossWeight",
            W + " " + unit + " (" + fixed(estimate.grossOzt, 4) + " ozt)");
        row("mathEstSterling", wtG(estimate.sterlingOzt) + " g (" + fixed(estimate.sterlingOzt, 4) + " ozt)");
        row("mathFineOzt", fixed(estimate.fineOzt, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathWeightedPct", percentSetting(settings.weightedPct));
        row("mathRetailDisc", retailRow);
        if (range)
            row("mathMeltRange", *range);
        std::string note = tr(language, "weightedEstSterling") + tag + ": " + wtG(estimate.sterlingOzt) + " g / " +
            fixed(estimate.sterlingOzt, 3) + " ozt · " + tr(language, "weightedFine") + " " +
            fixed(estimate.fineOzt, 3) + " ozt";
        if (range)
            note += " · " + tr(language, "weightedRange") + " " + *range;
        out.weightedNote = note;
        break;
    }
    case RuleKind::Watch: {
        const WatchStyle& style = item.watchStyle;
        const double g = valued.factor(GoldDiscount);
        const double oz = valued.factor(Ozt);
        row("mathWatchStyle", style.name + " – " + style.description);
        row("mathGoldShare", fixed(style.goldShare * 100, 0) + "% (" + style.typical + ")");
        row("mathPurity", item.purity);
        // The configured factor is shown both raw and as a percentage, so 0.9 reads "0.9000 (90.0%
        // configured)".
        row("mathDiscFactor", fixed(g, 4) + " (" + fixed(g * 100, 1) + "% configured)");
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(oz, 4) + " ozt");
        // Gold ounces are the troy ounces times the style's gold share times the discount factor.
        row("mathGoldOzt", fixed((oz * style.goldShare) * g, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathWatchPct", percentSetting(settings.watchPct));
        row("mathRetailDisc", retailRow);
        break;
    }
    case RuleKind::Numismatic: {
        const double book = valued.factor(BookValue);
        const double metalSpot = spotOf(spotPrices, rule.baseMetal);
        // A null coin still writes the coin rows, filled from default-constructed facts.
        const CoinFacts facts = coin ? *coin : CoinFacts {};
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
        // The content is priced only when the coin's metal has a positive spot price; otherwise
        // only the ounces show.
        if (metalSpot > 0)
            content += " = " + fc((facts.agwOz * w) * metalSpot) + " @ spot";
        row("mathGoldContent", content);
        break;
    }
    case RuleKind::BullionOffset:
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(valued.factor(Ozt), 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathOffset", offsetText);
        row("mathEffPrice", fc(valued.factor(OffsetPrice)) + "/ozt");
        row("mathRetailDisc", retailRow);
        break;
    case RuleKind::SizedPieces: {
        const double u = valued.factor(OztEach);
        row("mathDenomination", unit + " (" + fixed(u, 4) + " ozt ea.)");
        row("mathCount", W);
        row("mathTotalOzt", fixed(w * u, 4) + " ozt");
        row("mathSpotPrice", spotRow);
        row("mathPayFactor", payRow);
        row("mathRetailDisc", retailRow);
        break;
    }
    case RuleKind::Coinage:
        row("mathPurity", item.purity);
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(valued.factor(Ozt), 4) + " ozt");
        row("mathPurityFactor", fixed(valued.factor(Purity), 4));
        row("mathSpotPrice", spotRow);
        row("mathOffset", offsetText);
        row("mathEffPrice", fc(valued.factor(OffsetPrice)) + "/ozt");
        row("mathRetailDisc", retailRow);
        break;
    case RuleKind::GoldScrap:
    case RuleKind::PurityScrap: {
        row("mathPurity", item.purity);
        row("mathWeight", W + " " + unit);
        row("mathOzt", fixed(valued.factor(Ozt), 4) + " ozt");
        // Gold scrap shows the configured discount factor and purity scrap shows the purity
        // factor; each formula shows only the factor it reads.
        if (valued.formula == RuleKind::GoldScrap) {
            const double F = valued.factor(GoldDiscount);
            row("mathDiscFactor", fixed(F, 4) + " (" + fixed(F * 100, 1) + "% configured)");
        } else {
            row("mathPurityFactor", fixed(valued.factor(Purity), 4));
        }
        row("mathSpotPrice", spotRow);
        row("mathPayFactor", payRow);
        row("mathRetailDisc", retailRow);
        break;
    }
    case RuleKind::Other:
    // These formulas add no rows beyond the metal row.
    case RuleKind::Unknown: break;
    }

    // What the item holds, then its price, then the shop's share, whatever order they were
    // multiplied in.
    std::vector<Factor> shown = valued.factors;
    // The stable sort orders factors by group while keeping their multiplication order within a
    // group, so factors of one group keep their relative order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Factor& a, const Factor& b) { return groupOf(a.kind) < groupOf(b.kind); });
    for (const Factor& factor : shown)
        out.steps.push_back((out.steps.empty() ? "" : "× ") + stepText(factor, fc));
    return out;
}

} // namespace orlix
