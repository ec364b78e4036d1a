/*
 * Holds the calculator's state and turns user actions into state changes and signals. It covers
 * typed field texts, settings loaded from and saved to the preferences store, spot prices fetched
 * from the feed, melt-value and offer-percentage calculations, the combination's lines, the unit
 * converter, open views and the numismatic coin picker. initState starts the settings load, whose
 * callback starts the first price refresh, alongside the numismatic load. Each mutator writes
 * _state and then emits the signal for what changed, so views re-read the state. Asynchronous
 * answers are dropped once the controller is gone: settings callbacks go through a QPointer, and
 * requests take the controller as their context.
 */
#include "calculator_controller.h"

#include "conversions.h"
#include "i18n.h"
#include "services/answer_json.h"
#include "services/orlix_api.h"

#include <QDate>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace orlix {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The value of key when it is present, not null and of the expected kind. A value of
// another kind (a string where a number belongs) is ignored, key by key.
const SettingsMap* settingOf(const SettingsMap& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return nullptr;
    return &*found;
}

// Leaves field untouched when the key is absent, null or not a string, so a partial or malformed
// map keeps the current value, which starts as the default.
void takeText(const SettingsMap& map, const char* key, std::string& field)
{
    if (const SettingsMap* value = settingOf(map, key); value && value->is_string())
        field = value->get<std::string>();
}

// Any JSON number, integer or floating, is read as double; any other kind leaves field as it was.
void takeNumber(const SettingsMap& map, const char* key, double& field)
{
    if (const SettingsMap* value = settingOf(map, key); value && value->is_number())
        field = value->get<double>();
}

// "length=… first200=…": the length and the first 200 characters (code points) of the
// body, as a JSON string literal.
std::string rawResponseMessage(const std::string& body)
{
    std::size_t characters = 0;
    std::size_t cut = body.size();
    // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). The byte where the 201st
    // character starts becomes the cut, so a multi-byte character is never split. For a body of
    // 250 two-byte characters this gives length=250, with the cut at byte 400.
    for (std::size_t i = 0; i < body.size(); ++i) {
        if ((static_cast<unsigned char>(body[i]) & 0xC0) == 0x80)
            continue; // inside a character
        if (characters == 200)
            cut = std::min(cut, i);
        ++characters;
    }
    // Dumped as a quoted JSON string with invalid UTF-8 replaced instead of throwing, so a garbled
    // body can still be logged.
    const Json first200 = body.substr(0, cut);
    return "length=" + std::to_string(characters) +
        " first200=" + first200.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Linear search of the feed's prices; a key the feed lacks is priced at 0.
double priceOf(const FeedAnswer& read, const std::string& key)
{
    for (const auto& [feedKey, price] : read.prices) {
        if (feedKey == key)
            return price;
    }
    return 0.0;
}

// Index of item, or -1 when absent; pickNumDate uses -1 to reject a label it does not know.
int positionOf(const std::vector<std::string>& list, const std::string& item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

const char* const numismaticTitle = "Gold - Numismatic";

} // namespace

// ---- State -------------------------------------------------------------------------------

CalculatorState::CalculatorState()
    : mvWatchStyle(watchStyles().front())
    , ccWatchStyle(watchStyles().front())
{
    // Every metal choice starts at a zero spot price, so the map has all its keys before the first
    // feed answer.
    for (const std::string& choice : metalChoices())
        spotPrices[choice] = 0.0;
}

// NumSearch, and any value outside the enum, fall through to numSearch.
const std::string& CalculatorState::text(CalculatorField field) const
{
    switch (field) {
    case CalculatorField::MvWeight: return mvWeight;
    case CalculatorField::CcWeight: return ccWeight;
    case CalculatorField::UcValue: return ucValue;
    case CalculatorField::QueryOffer: return queryOffer;
    case CalculatorField::OtherName: return otherName;
    case CalculatorField::OtherPurity: return otherPurity;
    case CalculatorField::OtherValue: return otherValue;
    case CalculatorField::NumSearch: break;
    }
    return numSearch;
}

// The coin picker counts as open while a section's picker is open, that is, while numModalFor
// holds a section.
bool CalculatorState::isOpen(CalculatorView view) const
{
    switch (view) {
    case CalculatorView::Setup: return showSetup;
    case CalculatorView::Help: return showHelp;
    case CalculatorView::Math: return showMath;
    case CalculatorView::Trends: return showTrends;
    case CalculatorView::Invoice: return showInvoice;
    case CalculatorView::Query: return showQuery;
    case CalculatorView::Other: return showOther;
    case CalculatorView::CoinPicker: break;
    }
    return numModalFor.has_value();
}

// ---- Controller --------------------------------------------------------------------------

CalculatorController::CalculatorController(CalculatorServices services, QObject* parent)
    : QObject(parent)
    , _clock(services.clock)
    , _apiLog(services.apiLog)
    , _numismatic(&services.numismatic)
    , _orlixApi(std::move(services.orlixApi))
{
}

CalculatorController::~CalculatorController()
{
    _state.mvWeighted.dispose();
    _state.ccWeighted.dispose();
}

// A second call returns at once, so settings and coin data are requested only once.
void CalculatorController::initState()
{
    if (_started)
        return;
    _started = true;
    // Settings first: their load starts the first price refresh once they are in force.
    loadSettings();
    loadNumismatic(); // beside the settings load; neither waits
}

QString CalculatorController::uiText(std::string_view key) const
{
    return q(orlix::tr(_state.language, key));
}

std::string CalculatorController::currencySymbol() const
{
    return currencySymbolFor(_state.currency);
}

double CalculatorController::currencyFactor() const
{
    return currencyFactorFor(_state.currency, _state.currencyRates);
}

// usd is divided by the currency factor before formatting. With factor 1 (unknown code or missing
// rate) dollars are shown; 100 USD at factor 0.5 shows the symbol and 200.00.
QString CalculatorController::displayMoney(double usd) const
{
    return q(formatCurrency(currencySymbol(), usd / currencyFactor()));
}

// Sum of the combination lines in dollars; an empty combination totals 0.
double CalculatorController::total() const
{
    double sum = 0.0;
    for (const ComboItem& item : _state.comboItems)
        sum += item.valueUsd;
    return sum;
}

PricingSettings CalculatorController::pricingSettings() const
{
    PricingSettings settings;
    settings.payFactors = _state.payFactors;
    settings.goldDiscountFactors = _state.goldDiscountFactors;
    settings.retailDiscount = _state.retailDiscount;
    settings.watchPct = _state.watchPct;
    settings.numismaticPct = _state.numismaticPct;
    settings.weightedPct = _state.weightedPct;
    return settings;
}

std::optional<WeightedEstimate> CalculatorController::weightedEstimateForItem(std::string_view choice,
                                                                              std::string_view purity,
                                                                              std::string_view unit,
                                                                              const WeightedSel& selection,
                                                                              double weight) const
{
    return weightedEstimateFor(choice, purity, unit, selection, weight);
}

// Both the title and the message key are looked up in the current language.
void CalculatorController::say(const char* titleKey, const char* messageKey)
{
    Q_EMIT alert(uiText(titleKey), uiText(messageKey));
}

// ---- Typed texts -------------------------------------------------------------------------

std::string& CalculatorController::fieldRef(CalculatorField field)
{
    // text() returns a member of the non-const _state, so casting away const lets writes reuse its
    // switch from field to member.
    return const_cast<std::string&>(_state.text(field));
}

// An unchanged text emits nothing. A new offer drops a shown query result, a new converter value
// is converted at once, and a new search text emits numismaticChanged.
void CalculatorController::setFieldText(CalculatorField field, const std::string& text)
{
    std::string& held = fieldRef(field);
    if (held == text)
        return;
    held = text;
    Q_EMIT fieldTextChanged(field);
    switch (field) {
    case CalculatorField::QueryOffer:
        if (_state.queryResult) {
            _state.queryResult.reset();
            Q_EMIT queryResultChanged();
        }
        break;
    case CalculatorField::UcValue: recalcUnitConverter(); break;
    case CalculatorField::NumSearch: Q_EMIT numismaticChanged(); break;
    default: break;
    }
}

// Clears without setFieldText's side effects: a shown query result stays and the converter is not
// recalculated, which is why openQuery resets the result itself.
void CalculatorController::clearField(CalculatorField field)
{
    std::string& held = fieldRef(field);
    if (held.empty())
        return;
    held.clear();
    Q_EMIT fieldTextChanged(field);
}

// ---- Settings ----------------------------------------------------------------------------

void CalculatorController::loadSettings()
{
    // The QPointer lets the callback notice a controller destroyed before the store answers and do
    // nothing.
    QPointer<CalculatorController> self(this);
    SettingsService::load(_preferences, [self](const std::optional<SettingsMap>& map, const QString&) {
        // A store that cannot be read leaves the defaults; nothing is shown.
        if (!self)
            return;
        if (map)
            self->applySettings(*map);
        // Prices are asked for only once the settings are in force.
        self->refreshPrices();
    });
}

// Reads only the keys this controller holds; each key that is absent or of the wrong kind keeps
// its current value. The weighted setup is built from the map, falling back to the current one,
// and is pushed to both sections' weighted selections.
void CalculatorController::applySettings(const SettingsMap& map)
{
    if (!map.is_object())
        return;
    CalculatorState& s = _state;
    takeText(map, "companyName", s.companyName);
    takeText(map, "companyAddress", s.companyAddress);
    takeText(map, "companyState", s.companyState);
    takeText(map, "disclaimer", s.disclaimer);
    takeNumber(map, "auctionPremium", s.auctionPremium);
    takeNumber(map, "numismaticPct", s.numismaticPct);
    takeNumber(map, "watchPct", s.watchPct);
    takeNumber(map, "weightedPct", s.weightedPct);
    s.weightedSetup = WeightedSetup::fromSettings(map, s.weightedSetup);
    s.mvWeighted.applySetup(s.weightedSetup);
    s.ccWeighted.applySetup(s.weightedSetup);
    takeNumber(map, "pad", s.pad);
    takeNumber(map, "retailDiscount", s.retailDiscount);
    takeText(map, "currency", s.currency);
    takeText(map, "language", s.language);
    takeText(map, "businessType", s.businessType);
    takeText(map, "templateDoc", s.templateDoc);
    takeNumber(map, "pawnExtensionPct", s.pawnExtensionPct);
    takeText(map, "activeTemplateLabel", s.activeTemplateLabel);
    // Only known metal choices are read from the stored object, so unknown keys in it are ignored,
    // and a missing choice keeps its current factor.
    if (const SettingsMap* factors = settingOf(map, "payFactors"); factors && factors->is_object()) {
        for (const std::string& choice : metalChoices())
            takeNumber(*factors, choice.c_str(), s.payFactors[choice]);
    }
    // Likewise, only the default karats are read from the stored discounts.
    if (const SettingsMap* factors = settingOf(map, "goldDiscountFactors"); factors && factors->is_object()) {
        for (const auto& [karat, percent] : defaultGoldDiscounts())
            takeNumber(*factors, karat.c_str(), s.goldDiscountFactors[karat]);
    }
    Q_EMIT settingsChanged();
}

// Applied before saving, so the new values are in force at once even when the save later fails.
void CalculatorController::handleSetupSave(const SettingsMap& map)
{
    applySettings(map);
    saveSettings(map);
}

void CalculatorController::saveSettings(const SettingsMap& map)
{
    QPointer<CalculatorController> self(this);
    // An alert is shown only for a non-empty error, and only while the controller still exists.
    SettingsService::save(_preferences, map, [self](const QString& error) {
        if (self && !error.isEmpty())
            Q_EMIT self->alert(self->uiText("alertSaveError"), QStringLiteral("Could not save settings:\n") + error);
    });
}

// ---- Prices ------------------------------------------------------------------------------

void CalculatorController::refreshPrices()
{
    // Logged before sending. _refreshesInFlight counts overlapping refreshes:
    // refreshingChanged(true) fires on the first, and false only when the last one ends, by
    // success or by failure.
    _apiLog.add("REQUEST", "POST " + _orlixApi->feedUrl().toStdString());
    if (_refreshesInFlight++ == 0)
        Q_EMIT refreshingChanged(true);
    // The controller is the request's context: once it has gone, the request is abandoned
    // and nothing of its answer is logged or applied.
    _orlixApi->postFeed(this, [this](const Outcome<FeedReply>& outcome) {
        const auto finished = [this] {
            if (--_refreshesInFlight == 0)
                Q_EMIT refreshingChanged(false);
        };
        // Logs, ends this refresh, then alerts. Offline gets its own text; any other failure
        // appends the error's text.
        const auto report = [this, &finished](const FeedError& failure) {
            _apiLog.add("ERROR", failure.what());
            finished();
            Q_EMIT alert(uiText("alertNetworkError"),
                         failure.kind() == FeedError::Kind::Offline
                             ? uiText("alertOffline")
                             : uiText("alertFetchFailed") + QString::fromUtf8(failure.what()));
        };
        if (const auto* failure = std::get_if<FeedError>(&outcome)) {
            report(*failure);
            return;
        }
        const FeedReply& reply = std::get<FeedReply>(outcome);
        _apiLog.add("RAW_RESPONSE", rawResponseMessage(reply.body));

        // The whole answer is read and checked before any of it is applied, so a failure
        // leaves prices, rates and time of update as they were, together.
        FeedAnswer read;
        // Only FeedError is caught here; unwrapJson and readFeedAnswer report a bad answer by
        // throwing it, before anything is applied.
        try {
            const Json answer = unwrapJson(reply.body); // the HTTP status is not examined
            // A missing member reads as a null Json instead of throwing, so parseEndDate and
            // jsonText see null.
            const auto member = [&](const char* key) {
                const auto found = answer.find(key);
                return found == answer.end() ? Json() : *found;
            };
            const std::optional<QDate> endDate = parseEndDate(member("enddate"));
            _apiLog.add("PARSED_OK",
                        "status=" + jsonText(member("status")) + " enddate=" +
                            (endDate ? endDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString() : "-"));
            read = readFeedAnswer(answer);
        } catch (const FeedError& failure) {
            report(failure);
            return;
        }

        FactorMap prices;
        // Each choice takes the price of its base metal, looked up in lower case; a base metal the
        // feed lacks sets that choice to 0.
        for (const std::string& choice : metalChoices())
            prices[choice] = priceOf(read, QString::fromStdString(baseMetal(choice)).toLower().toStdString());
        applyPrices(std::move(prices), std::move(read.currencyRates), read.lastUpdated);
        finished();
    });
}

// Only the parts present replace state. Missing rates or time keep their values, and lastUpdated's
// inner optional lets an answer clear the time. Choices not in prices keep their spot price.
void CalculatorController::applyPrices(FactorMap prices, std::optional<RateMap> rates,
                                       std::optional<std::optional<std::string>> lastUpdated)
{
    for (auto& [choice, price] : prices)
        _state.spotPrices[choice] = price;
    if (rates)
        _state.currencyRates = std::move(*rates);
    if (lastUpdated)
        _state.lastUpdated = std::move(*lastUpdated);
    Q_EMIT pricesChanged();
}

// ---- A section's item inputs ---------------------------------------------------------------

void CalculatorController::setMetal(ItemSection section, const std::string& choice)
{
    // Each section has its own metal, purity and unit. A new metal resets the other two to that
    // metal's defaults, and in the melt section it drops a weighted note left from an earlier
    // result.
    const bool combo = section == ItemSection::Combo;
    (combo ? _state.ccMetal : _state.mvMetal) = choice;
    (combo ? _state.ccPurity : _state.mvPurity) = defaultPurityFor(choice); // none for "Other"
    (combo ? _state.ccUnit : _state.mvUnit) = defaultUnitFor(choice, combo);
    if (!combo && _state.mvWeightedNote) {
        _state.mvWeightedNote.reset();
        Q_EMIT meltResultChanged();
    }
    Q_EMIT itemInputsChanged(section);
}

void CalculatorController::setPurity(ItemSection section, const std::string& purity)
{
    notePurity(section, purity);
    Q_EMIT itemInputsChanged(section);
}

// Stores without emitting; any section but Melt writes the combination's purity.
void CalculatorController::notePurity(ItemSection section, const std::string& purity)
{
    (section == ItemSection::Melt ? _state.mvPurity : _state.ccPurity) = purity;
}

void CalculatorController::setUnit(ItemSection section, const std::string& unit)
{
    (section == ItemSection::Melt ? _state.mvUnit : _state.ccUnit) = unit;
    Q_EMIT itemInputsChanged(section);
}

void CalculatorController::setWatchStyle(ItemSection section, const WatchStyle& style)
{
    (section == ItemSection::Melt ? _state.mvWatchStyle : _state.ccWatchStyle) = style;
    Q_EMIT itemInputsChanged(section);
}

WeightedSel& CalculatorController::weightedSel(ItemSection section)
{
    return section == ItemSection::Melt ? _state.mvWeighted : _state.ccWeighted;
}

// Emits even when there was no note, unlike setMetal.
void CalculatorController::clearWeightedNote()
{
    _state.mvWeightedNote.reset();
    Q_EMIT meltResultChanged();
}

// ---- Melt value and query ----------------------------------------------------------------

void CalculatorController::calcMeltValue()
{
    // Checks run in order: the weight must parse, a coin needs a picked type and then a book
    // value, and valueItem must give a value. Each failure alerts and leaves the previous result
    // shown.
    CalculatorState& s = _state;
    const auto weight = parseNumber(s.mvWeight);
    if (!weight) {
        say("alertInvalidInput", "alertValidWeight");
        return;
    }
    const bool coin = metalRule(s.mvMetal).kind == RuleKind::Numismatic;
    if (coin && !s.mvNum.type) {
        Q_EMIT alert(q(s.mvMetal), uiText("numSelectCoin"));
        return;
    }
    if (coin && !s.mvNum.bookValue()) {
        Q_EMIT alert(q(s.mvMetal), uiText("numNoValue"));
        return;
    }
    // The item refers to the section's weighted selection and carries the coin selection's book
    // value.
    const MeltItem item {s.mvMetal, s.mvPurity, s.mvUnit, *weight, s.mvWatchStyle, &s.mvWeighted, s.mvNum.bookValue()};
    const PricingSettings settings = pricingSettings();
    const Valuation valued = valueItem(item, settings, s.spotPrices);
    if (!valued.value) {
        say("alertInvalidPurity", "alertSelectPurity");
        return;
    }
    const double melt = *valued.value;
    const CoinFacts facts = numCoinFacts(s.mvNum);
    // Every money text of the explanation and the bid is formatted through displayMoney, so all of
    // them agree with the display currency.
    const MoneyText fc = [this](double usd) { return displayMoney(usd).toStdString(); };
    const MeltExplanation explained =
        explainMelt(valued, item, settings, s.spotPrices, fc, s.language, coin ? &facts : nullptr);
    // When auctionMaxBid gives no bid, the bid text stays absent in the state and in the math
    // details.
    const auto bid = auctionMaxBid(melt, s.auctionPremium, s.pad);
    const std::string meltText = fc(melt);
    const std::optional<std::string> bidText = bid ? std::optional<std::string>(fc(*bid)) : std::nullopt;
    s.mvMeltText = meltText;
    s.mvAuctionText = bidText;
    s.mvWeightedNote = explained.weightedNote;
    MathDetails details;
    // The time comes from the injected clock and is printed in US English short form, whatever the
    // system locale.
    details.time = QLocale(QLocale::English, QLocale::UnitedStates)
                       .toString(_clock.now().time(), QLocale::ShortFormat)
                       .toStdString();
    details.rows = explained.rows;
    details.formula = explained.formula(meltText);
    details.result = meltText;
    details.auctionMaxBid = bidText;
    s.mathDetails = details;
    Q_EMIT meltResultChanged();
}

// clearField leaves a shown result in place, so it is reset here before the view opens.
void CalculatorController::openQuery()
{
    clearField(CalculatorField::QueryOffer);
    if (_state.queryResult) {
        _state.queryResult.reset();
        Q_EMIT queryResultChanged();
    }
    setViewOpen(CalculatorView::Query, true);
}

// Checks run in order: offer, weight, a coin's book value (with a message that depends on whether
// a coin type is picked), purity, and a non-zero base.
void CalculatorController::calcQueryPercentage()
{
    const CalculatorState& s = _state;
    const auto offer = parseNumber(s.queryOffer);
    if (!offer) {
        say("alertInvalidInput", "alertValidValue");
        return;
    }
    const auto weight = parseNumber(s.mvWeight);
    if (!weight) {
        say("alertNoWeight", "alertEnterWeight");
        return;
    }
    // The share of what the item holds at its price (a coin's book value), before the shop's
    // percentages: the valuation's base.
    const MetalRule& rule = metalRule(s.mvMetal);
    if (rule.kind == RuleKind::Numismatic && !s.mvNum.bookValue()) {
        Q_EMIT alert(q(s.mvMetal), uiText(s.mvNum.type ? "numNoValue" : "numSelectCoin"));
        return;
    }
    const MeltItem item {s.mvMetal, s.mvPurity, s.mvUnit, *weight, s.mvWatchStyle, &s.mvWeighted, s.mvNum.bookValue()};
    const Valuation valued = valueItem(item, pricingSettings(), s.spotPrices);
    if (!valued.value) {
        say("alertInvalidPurity", "alertSelectPurity");
        return;
    }
    const double base = valued.base;
    const char* basis = rule.kind == RuleKind::Numismatic ? "book" : "spot";
    if (base == 0) {
        say("alertNoPrice", "alertSpotZero");
        return;
    }
    // The offer is typed in the display currency and turned into dollars by the factor, then taken
    // as a percent of the valuation's base. An offer of 45 at factor 1 against a base of 50 reads
    // "90.0% of spot".
    const double pct = ((*offer * currencyFactor()) / base) * 100;
    _state.queryResult = fixedDecimals(pct, 1) + "% of " + basis;
    Q_EMIT queryResultChanged();
}

// ---- Combination -------------------------------------------------------------------------

void CalculatorController::appendLine(ComboItem line)
{
    // The signal carries the new line's index, the last one.
    _state.comboItems.push_back(std::move(line));
    Q_EMIT comboLineAdded(static_cast<int>(_state.comboItems.size()) - 1);
}

void CalculatorController::addComboItem()
{
    CalculatorState& s = _state;
    const auto weight = parseNumber(s.ccWeight);
    if (!weight) {
        say("alertInvalidInput", "alertValidWeight");
        return;
    }
    const MetalRule& rule = metalRule(s.ccMetal);
    // For Other, only the weight is checked here. The three Other fields are cleared and the Other
    // view opened, and addOtherItem builds the line.
    if (rule.kind == RuleKind::Other) {
        for (CalculatorField field :
             {CalculatorField::OtherName, CalculatorField::OtherPurity, CalculatorField::OtherValue})
            clearField(field);
        setViewOpen(CalculatorView::Other, true);
        return;
    }
    const bool coin = rule.kind == RuleKind::Numismatic;
    if (coin && !s.ccNum.type) {
        Q_EMIT alert(q(s.ccMetal), uiText("numSelectCoin"));
        return;
    }
    if (coin && !s.ccNum.bookValue()) {
        Q_EMIT alert(q(s.ccMetal), uiText("numNoValue"));
        return;
    }
    const double w = *weight;
    const MeltItem item {s.ccMetal, s.ccPurity, s.ccUnit, w, s.ccWatchStyle, &s.ccWeighted, s.ccNum.bookValue()};
    const Valuation valued = valueItem(item, pricingSettings(), s.spotPrices);
    if (!valued.value) {
        say("alertInvalidPurity", "alertSelectPurity");
        return;
    }
    ComboItem line;
    line.metal = s.ccMetal;
    line.purity = s.ccPurity;
    line.weight = w;
    line.unit = s.ccUnit;
    line.valueUsd = *valued.value;
    // The line's labels follow the rule kind; the value in dollars set above stays as valueItem
    // gave it.
    switch (rule.kind) {
    case RuleKind::Weighted: {
        // The line shows the estimated sterling weight, and reports the base metal to the shop.
        const double share = valued.weighted->share;
        const int pieces = s.ccWeighted.pieces();
        line.weight = w * share;
        line.shopMetal = std::string(rule.baseMetal);
        line.metal = weightedComboLabel(s.ccWeighted.style, pieces, s.ccWeighted.shell(), share);
        line.weighted = WeightedLine {s.ccWeighted.style.key, share, pieces, s.ccWeighted.shell(), w};
        break;
    }
    case RuleKind::Numismatic:
        line.metal = s.ccNum.type->name;
        // The date is added only for a picked date; dateIndex -1 means any date.
        if (s.ccNum.dateIndex >= 0)
            line.metal += " " + numDateLabel(s.ccNum);
        line.purity = _numismatic->gradeLabel(s.ccNum.grade.value_or(std::string()));
        break;
    case RuleKind::Watch: line.metal = "Watch: " + s.ccWatchStyle.menuLabel(); break;
    // A dollar-offset line shows no purity. A sized-pieces line shows its first purity label, or
    // ".999" when the rule lists none.
    case RuleKind::BullionOffset: line.purity.clear(); break;
    case RuleKind::SizedPieces: line.purity = rule.purities.empty() ? ".999" : rule.purities.front().label; break;
    default: break;
    }
    // The weight field is cleared only once a line has been added.
    clearField(CalculatorField::CcWeight);
    appendLine(std::move(line));
}

// The name must be non-blank and the value must parse. The weight is optional and reads 0 when
// blank or unparsable, and a blank purity shows "N/A".
void CalculatorController::addOtherItem()
{
    const CalculatorState& s = _state;
    const QString name = q(s.otherName).trimmed();
    if (name.isEmpty()) {
        say("alertInvalidInput", "alertMetalName");
        return;
    }
    const auto value = parseNumber(s.otherValue);
    if (!value) {
        say("alertInvalidInput", "alertValidValue");
        return;
    }
    const double weight = parseNumber(s.ccWeight).value_or(0);
    const QString purity = q(s.otherPurity).trimmed();
    ComboItem line;
    line.metal = name.toStdString();
    line.purity = purity.isEmpty() ? std::string("N/A") : purity.toStdString();
    line.weight = weight;
    line.unit = s.ccUnit;
    line.valueUsd = *value * currencyFactor(); // typed in the display currency
    clearField(CalculatorField::CcWeight);
    appendLine(std::move(line));
    setViewOpen(CalculatorView::Other, false);
}

void CalculatorController::removeComboItem()
{
    if (!_state.selectedCombo) {
        say("alertNoSelection", "alertSelectItem");
        return;
    }
    // The selection is dropped even when the index is out of range; such an index removes nothing
    // and emits nothing.
    const int index = *_state.selectedCombo;
    _state.selectedCombo.reset();
    if (index >= 0 && static_cast<std::size_t>(index) < _state.comboItems.size()) {
        _state.comboItems.erase(_state.comboItems.begin() + index);
        Q_EMIT comboLineRemoved(index);
    }
}

void CalculatorController::clearComboItems()
{
    _state.comboItems.clear();
    _state.selectedCombo.reset();
    Q_EMIT comboCleared();
}

void CalculatorController::selectComboLine(int index)
{
    const int before = _state.selectedCombo.value_or(-1);
    if (_state.selectedCombo && *_state.selectedCombo == index)
        _state.selectedCombo.reset();
    else
        _state.selectedCombo = index;
    Q_EMIT comboSelectionChanged(before, _state.selectedCombo.value_or(-1));
}

// Replaces every line at once and drops the selection, since its index may no longer fit.
void CalculatorController::setComboItems(std::vector<ComboItem> items)
{
    _state.comboItems = std::move(items);
    _state.selectedCombo.reset();
    Q_EMIT comboReset();
}

void CalculatorController::openDocument(const std::string& docType)
{
    _state.invoiceDocType = docType;
    setViewOpen(CalculatorView::Invoice, true);
}

// ---- Unit converter ------------------------------------------------------------------------

void CalculatorController::setConverterUnits(const std::string& from, const std::string& to)
{
    _state.ucFrom = from;
    _state.ucTo = to;
    recalcUnitConverter();
}

// An unparsable or blank value gives no result. So does a unit convertUnits does not know: "each"
// converts from but not to. Otherwise the result has four decimals and the target unit, so 1 ozt
// to dwt reads "20.0000 dwt".
void CalculatorController::recalcUnitConverter()
{
    const std::string& text = _state.ucValue;
    const std::optional<double> value = parseNumber(text);
    std::optional<std::string> result;
    if (value && !q(text).trimmed().isEmpty()) {
        try {
            result = fixedDecimals(convertUnits(_state.ucFrom, _state.ucTo, *value), 4) + " " + _state.ucTo;
        } catch (const UnknownUnit&) {
            result.reset();
        }
    }
    _state.ucResult = result;
    Q_EMIT converterChanged();
}

// ---- Views ---------------------------------------------------------------------------------

void CalculatorController::setViewOpen(CalculatorView view, bool open)
{
    // The coin picker is never opened here; closing it goes to closeNumPicker, which emits its own
    // signal. Every other view emits viewsChanged even when its flag already had that value.
    bool* flag = nullptr;
    switch (view) {
    case CalculatorView::Setup: flag = &_state.showSetup; break;
    case CalculatorView::Help: flag = &_state.showHelp; break;
    case CalculatorView::Math: flag = &_state.showMath; break;
    case CalculatorView::Trends: flag = &_state.showTrends; break;
    case CalculatorView::Invoice: flag = &_state.showInvoice; break;
    case CalculatorView::Query: flag = &_state.showQuery; break;
    case CalculatorView::Other: flag = &_state.showOther; break;
    case CalculatorView::CoinPicker:
        if (!open)
            closeNumPicker();
        return; // opened by openNumPicker, for a section
    }
    *flag = open;
    Q_EMIT viewsChanged();
}

// ---- Numismatics -------------------------------------------------------------------------

void CalculatorController::setNumismatic(NumismaticService& numismatic)
{
    // The controller keeps only a pointer, so the service must outlive it.
    _numismatic = &numismatic;
    Q_EMIT numismaticChanged();
}

void CalculatorController::loadNumismatic()
{
    // The controller is the context: once it has gone, nothing is reported.
    _numismatic->load(this, [this] { Q_EMIT numismaticChanged(); });
}

void CalculatorController::openNumPicker(ItemSection section)
{
    // The picker opens only once the coin data has loaded and holds at least one type; each other
    // case alerts instead.
    if (!_numismatic->loaded) {
        Q_EMIT alert(QString::fromLatin1(numismaticTitle), uiText("numLoading"));
        return;
    }
    if (_numismatic->types.empty()) {
        Q_EMIT alert(QString::fromLatin1(numismaticTitle), uiText("numNoData"));
        return;
    }
    clearField(CalculatorField::NumSearch);
    _state.numModalFor = section;
    Q_EMIT viewsChanged();
}

void CalculatorController::closeNumPicker()
{
    if (!_state.numModalFor)
        return;
    _state.numModalFor.reset();
    Q_EMIT viewsChanged();
}

void CalculatorController::pickNumType(std::size_t index)
{
    // Ignored when no picker is open or the index is beyond the types.
    if (!_state.numModalFor || index >= _numismatic->types.size())
        return;
    selectNumType(*_state.numModalFor, _numismatic->types[index]);
}

// The date resets to -1 and a default grade is picked from the current values. Dates already on
// the type are used at once; otherwise loadingDates is set and they are fetched. The fetched dates
// are dropped when the section's coin has changed meanwhile, compared by pointer identity.
void CalculatorController::selectNumType(ItemSection section, const std::shared_ptr<NumismaticType>& type)
{
    NumSel& sel = numSel(section);
    const bool known = type->dates.has_value();
    sel.type = type;
    sel.dates = known ? *type->dates : std::vector<NumismaticDate> {};
    sel.dateIndex = -1;
    sel.grade = NumSel::defaultGrade(sel.currentValues(), type->grades);
    sel.loadingDates = !known;
    const bool pickerWasOpen = _state.numModalFor.has_value();
    _state.numModalFor.reset();
    Q_EMIT itemInputsChanged(section);
    if (pickerWasOpen)
        Q_EMIT viewsChanged();
    if (known)
        return;
    // The selections live as long as the controller, the controller is the answer's context.
    _numismatic->datesFor(type, this, [this, section, type](const std::vector<NumismaticDate>& dates) {
        NumSel& current = numSel(section);
        if (current.type != type)
            return; // another coin was picked meanwhile
        current.dates = dates;
        current.loadingDates = false;
        // A type with no type-wide values selects its first date and picks the grade again for
        // that date.
        if (type->typeValues.empty() && !dates.empty()) {
            current.dateIndex = 0;
            current.grade = NumSel::defaultGrade(current.currentValues(), type->grades);
        }
        Q_EMIT itemInputsChanged(section);
    });
}

void CalculatorController::clearNumSel(ItemSection section)
{
    numSel(section) = NumSel {};
    Q_EMIT itemInputsChanged(section);
}

void CalculatorController::pickNumDate(ItemSection section, const std::string& label)
{
    NumSel& sel = numSel(section);
    if (!sel.type)
        return;
    int index = -1;
    // The "any date" label is accepted only when the type has type-wide values, and maps to -1.
    // Any other label must be one of the date labels, or nothing changes.
    if (!(sel.hasTypeValues() && q(label) == uiText("numAnyDate"))) {
        index = positionOf(sel.dateLabels(), label);
        if (index < 0)
            return;
    }
    sel.dateIndex = index;
    // The grade stays when the new date has a value for it.
    if (!sel.grade || !valueOf(sel.currentValues(), *sel.grade))
        sel.grade = NumSel::defaultGrade(sel.currentValues(), sel.type->grades);
    Q_EMIT itemInputsChanged(section);
}

void CalculatorController::pickNumGrade(ItemSection section, const std::string& label)
{
    NumSel& sel = numSel(section);
    // Matches by shown label, and the first available grade whose label equals it wins; an unknown
    // label changes nothing.
    for (const std::string& code : sel.availableGrades()) {
        if (_numismatic->gradeLabel(code) == label) {
            sel.grade = code;
            Q_EMIT itemInputsChanged(section);
            return;
        }
    }
}

std::string CalculatorController::numDateLabel(const NumSel& sel) const
{
    // No type gives an empty label, -1 gives the "any date" text, and an index out of range gives
    // an empty label.
    if (!sel.type)
        return {};
    if (sel.dateIndex == -1)
        return uiText("numAnyDate").toStdString();
    const std::vector<std::string> labels = sel.dateLabels();
    if (sel.dateIndex < 0 || static_cast<std::size_t>(sel.dateIndex) >= labels.size())
        return {};
    return labels[static_cast<std::size_t>(sel.dateIndex)];
}

CoinFacts CalculatorController::numCoinFacts(const NumSel& sel) const
{
    // Without a type, the coin label and weight keep their defaults; the date, grade and
    // generation facts are filled either way.
    CoinFacts facts;
    if (sel.type) {
        facts.label = sel.type->label();
        facts.agwOz = sel.type->agwOz;
    }
    facts.dateLabel = numDateLabel(sel);
    facts.gradeLabel = _numismatic->gradeLabel(sel.grade.value_or(std::string()));
    if (const NumismaticDate* date = sel.currentDate())
        facts.mintage = date->mintage;
    facts.generated = _numismatic->generated;
    return facts;
}

} // namespace orlix
