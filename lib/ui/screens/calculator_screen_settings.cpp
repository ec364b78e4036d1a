// Settings in force: loaded once at start, applied key by key, saved when the setup view
// hands back a map.
#include "screens/calculator_screen.h"

#include <QPointer>

namespace orlix {

namespace {

using Json = nlohmann::ordered_json;

// The value of key when it is present, not null and of the expected kind. A value of
// another kind (a string where a number belongs) is ignored, key by key.
const Json* valueOf(const SettingsMap& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return nullptr;
    return &*found;
}

void takeText(const SettingsMap& map, const char* key, std::string& field)
{
    if (const Json* value = valueOf(map, key); value && value->is_string())
        field = value->get<std::string>();
}

void takeNumber(const SettingsMap& map, const char* key, double& field)
{
    if (const Json* value = valueOf(map, key); value && value->is_number())
        field = value->get<double>();
}

} // namespace

PricingSettings CalculatorScreen::pricingSettings() const
{
    PricingSettings settings;
    settings.payFactors = _payFactors;
    settings.goldDiscountFactors = _goldDiscountFactors;
    settings.retailDiscount = _retailDiscount;
    settings.watchPct = _watchPct;
    settings.numismaticPct = _numismaticPct;
    settings.weightedPct = _weightedPct;
    return settings;
}

void CalculatorScreen::loadSettings()
{
    QPointer<CalculatorScreen> self(this);
    SettingsService::load(_preferences, [self](const std::optional<SettingsMap>& map, const QString&) {
        // A store that cannot be read leaves the defaults; nothing is shown.
        if (!self)
            return;
        self->setState([&] {
            if (map)
                self->applySettings(*map);
        });
        // Prices are asked for only once the settings are in force.
        self->startRefresh();
    });
}

void CalculatorScreen::applySettings(const SettingsMap& map)
{
    if (!map.is_object())
        return;
    takeText(map, "companyName", _companyName);
    takeText(map, "companyAddress", _companyAddress);
    takeText(map, "companyState", _companyState);
    takeText(map, "disclaimer", _disclaimer);
    takeNumber(map, "auctionPremium", _auctionPremium);
    takeNumber(map, "numismaticPct", _numismaticPct);
    takeNumber(map, "watchPct", _watchPct);
    takeNumber(map, "weightedPct", _weightedPct);
    _weightedSetup = WeightedSetup::fromSettings(map, _weightedSetup);
    _mvWeighted.applySetup(_weightedSetup);
    _ccWeighted.applySetup(_weightedSetup);
    takeNumber(map, "pad", _pad);
    takeNumber(map, "retailDiscount", _retailDiscount);
    takeText(map, "currency", _currency);
    takeText(map, "language", _language);
    takeText(map, "businessType", _businessType);
    takeText(map, "templateDoc", _templateDoc);
    takeNumber(map, "pawnExtensionPct", _pawnExtensionPct);
    takeText(map, "activeTemplateLabel", _activeTemplateLabel);
    if (const Json* factors = valueOf(map, "payFactors"); factors && factors->is_object()) {
        for (const std::string& choice : metalChoices())
            takeNumber(*factors, choice.c_str(), _payFactors[choice]);
    }
    if (const Json* factors = valueOf(map, "goldDiscountFactors"); factors && factors->is_object()) {
        for (const auto& [karat, percent] : defaultGoldDiscounts())
            takeNumber(*factors, karat.c_str(), _goldDiscountFactors[karat]);
    }
}

void CalculatorScreen::handleSetupSave(const SettingsMap& map)
{
    setState([&] { applySettings(map); });
    saveSettings(map);
}

void CalculatorScreen::saveSettings(const SettingsMap& map)
{
    QPointer<CalculatorScreen> self(this);
    SettingsService::save(_preferences, map, [self](const QString& error) {
        if (self && !error.isEmpty())
            self->showAlert(self->uiText("alertSaveError"), QStringLiteral("Could not save settings:\n") + error);
    });
}

} // namespace orlix
