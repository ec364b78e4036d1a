#include "models/valuation.h"

#include <cmath>

namespace orlix {

namespace {

double lookup(const FactorMap& map, std::string_view key)
{
    const auto found = map.find(key);
    return found == map.end() ? 0.0 : found->second;
}

// Sets the factors and multiplies them left to right as listed. 1 × the first factor is that
// factor exactly, so the value has the bits of the written-out product.
void multiply(Valuation& valued, std::initializer_list<Factor> factors)
{
    valued.factors.assign(factors);
    double product = 1;
    bool shop = false;
    for (const Factor& factor : valued.factors) {
        if (!shop && groupOf(factor.kind) == FactorGroup::Shop) {
            valued.base = product;
            shop = true;
        }
        product *= factor.value;
    }
    if (!shop)
        valued.base = product;
    // The first factor is what the item holds (troy ounces or pieces). A weight beyond what
    // one item may hold, or a value beyond what it may be worth (an overflow included), is
    // a mistyped number, never a line.
    if (!(std::fabs(valued.factors.front().value) <= maxItemOzt) || !isItemAmount(product)) {
        valued.outOfRange = true;
        return;
    }
    valued.value = product;
}

// Fills valued by the rule; leaves it without a value when the item cannot be valued. Throws
// UnknownUnit for a unit the choice's pickers never offer.
void valueByRule(Valuation& valued, const MeltItem& item, const PricingSettings& settings)
{
    using enum FactorKind;
    const MetalRule& rule = *valued.rule;
    const double w = item.weight;
    const Factor spot {Spot, valued.spot};
    const Factor retail {RetailDiscount, settings.retailDiscount / 100};
    switch (rule.kind) {
    case RuleKind::Weighted: {
        const PurityOption* fineness = rule.purity(item.purity);
        if (!item.weighted || !fineness)
            return;
        const auto estimate = weightedEstimateFor(rule.choice, item.purity, item.unit, *item.weighted, w);
        if (!estimate)
            return;
        valued.weighted = estimate;
        // The estimate's fine ozt is gross × share × fineness, in this order.
        multiply(valued,
                 {{Ozt, estimate->grossOzt},
                  {SterlingShare, estimate->share},
                  {Fineness, fineness->fraction},
                  spot,
                  {ItemPct, settings.weightedPct / 100},
                  retail});
        return;
    }
    case RuleKind::Watch:
        if (!rule.purity(item.purity))
            return;
        multiply(valued,
                 {{Ozt, toOzt(item.unit, w)},
                  {GoldShare, item.watchStyle.goldShare},
                  {GoldDiscount, getGoldDiscount(settings.goldDiscountFactors, item.purity)},
                  spot,
                  {ItemPct, settings.watchPct / 100},
                  retail});
        return;
    case RuleKind::Numismatic:
        if (!item.bookValue)
            return;
        multiply(valued, {{Count, w}, {BookValue, *item.bookValue}, {ItemPct, settings.numismaticPct / 100}, retail});
        return;
    case RuleKind::BullionOffset:
        valued.offset = lookup(settings.payFactors, rule.choice);
        multiply(valued, {{Ozt, toOzt(item.unit, w)}, {OffsetPrice, valued.spot + valued.offset}, retail});
        return;
    case RuleKind::Coinage: {
        const PurityOption* option = rule.purity(item.purity);
        if (!option)
            return;
        valued.offset = lookup(settings.payFactors, rule.choice);
        const double oz = rule.coinGrossOzt && item.unit == "dollars" ? w * *rule.coinGrossOzt : toOzt(item.unit, w);
        multiply(valued, {{Ozt, oz}, {Purity, option->fraction}, {OffsetPrice, valued.spot + valued.offset}, retail});
        return;
    }
    case RuleKind::SizedPieces:
        if (const auto each = rule.oztPerPiece(item.unit)) {
            multiply(valued,
                     {{Count, w},
                      {OztEach, *each},
                      spot,
                      {PayFactor, getPayFactor(settings.payFactors, rule.choice)},
                      retail});
            return;
        }
        valued.formula = RuleKind::PurityScrap; // weighed, not counted: valued by purity
        [[fallthrough]];
    case RuleKind::GoldScrap:
    case RuleKind::PurityScrap: {
        const PurityOption* option = rule.purity(item.purity);
        if (!option)
            return;
        const Factor purity = valued.formula == RuleKind::GoldScrap
            ? Factor {GoldDiscount, getGoldDiscount(settings.goldDiscountFactors, item.purity)}
            : Factor {Purity, option->fraction};
        multiply(valued,
                 {{Ozt, toOzt(item.unit, w)},
                  spot,
                  purity,
                  {PayFactor, getPayFactor(settings.payFactors, rule.choice)},
                  retail});
        return;
    }
    case RuleKind::Other:
    case RuleKind::Unknown: return;
    }
}

} // namespace

PricingSettings defaultPricingSettings()
{
    PricingSettings settings;
    settings.payFactors = defaultFactorMap("payFactors");
    settings.goldDiscountFactors = defaultFactorMap("goldDiscountFactors");
    return settings;
}

FactorGroup groupOf(FactorKind kind)
{
    switch (kind) {
    case FactorKind::Spot:
    case FactorKind::OffsetPrice:
    case FactorKind::BookValue: return FactorGroup::Price;
    case FactorKind::PayFactor:
    case FactorKind::ItemPct:
    case FactorKind::RetailDiscount: return FactorGroup::Shop;
    default: return FactorGroup::Content;
    }
}

double Valuation::factor(FactorKind kind) const
{
    for (const Factor& entry : factors) {
        if (entry.kind == kind)
            return entry.value;
    }
    return 0;
}

Valuation valueItem(const MeltItem& item, const PricingSettings& settings, const FactorMap& spotPrices)
{
    const MetalRule& rule = metalRule(item.metal);
    Valuation valued;
    valued.rule = &rule;
    valued.formula = rule.kind;
    valued.spot = lookup(spotPrices, rule.choice);
    try {
        valueByRule(valued, item, settings);
    } catch (const UnknownUnit&) {
        // A unit a picker never offers for this choice: nothing to value.
        valued.value.reset();
        valued.factors.clear();
    }
    return valued;
}

bool isItemWeight(std::string_view unit, double weight)
{
    double ozt = weight;
    try {
        ozt = toOzt(unit, weight);
    } catch (const UnknownUnit&) {
        // a size label or a count: the weight is a number of pieces
    }
    return std::fabs(ozt) <= maxItemOzt;
}

} // namespace orlix
