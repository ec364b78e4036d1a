/*
 * Runs the calculator's settings, price refresh, price age, typed fields, unit converter and
 * views, all over the one CalculatorState it owns. The first start loads the settings from the
 * preferences store and applies them, and only then asks the feed for prices. Each feed answer is
 * logged, read whole, and put in force through applyPrices. applyPrices re-arms a single-shot age
 * timer, and so does each tick and each settings apply. When the automatic refresh is due, a tick
 * starts a quiet fetch. Edits to typed fields come in through setFieldText, which signals the
 * change and then updates whatever depends on that field.
 */
#include "controllers/calculator_controller.h"

#include "base/answer_json.h"
#include "base/conversions.h"
#include "base/i18n.h"
#include "base/qt_strings.h"
#include "services/orlix_api.h"
#include "services/update_service.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace orlix {

namespace {

// The value of key when it is present, not null and of the expected kind. A value of
// another kind (a string where a number belongs) is ignored, key by key.
const SettingsMap* settingOf(const SettingsMap& map, const char* key)
{
    // Returns null both when the key is absent and when its value is JSON null, so the takers
    // below leave the field as it was in either case.
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return nullptr;
    return &*found;
}

// Copies the value only when it is a string; any other kind leaves the field untouched.
void takeText(const SettingsMap& map, const char* key, std::string& field)
{
    if (const SettingsMap* value = settingOf(map, key); value && value->is_string())
        field = value->get<std::string>();
}

// Copies the value only when it is a JSON number, integer or floating, read as double; any other
// kind leaves the field untouched.
void takeNumber(const SettingsMap& map, const char* key, double& field)
{
    if (const SettingsMap* value = settingOf(map, key); value && value->is_number())
        field = value->get<double>();
}

// Copies the value only when it is a JSON boolean; a number or a string such as "true" is ignored.
void takeFlag(const SettingsMap& map, const char* key, bool& field)
{
    if (const SettingsMap* value = settingOf(map, key); value && value->is_boolean())
        field = value->get<bool>();
}

// A number of minutes as the age is counted: whole, and never below low.
int wholeMinutes(double minutes, int low)
{
    // The clamp keeps the rounded value within int range before the cast. For example, 2.6 gives
    // 3, and -5 with low 1 gives 1.
    return std::max(low, static_cast<int>(std::lround(std::clamp(minutes, -1e6, 1e6))));
}

// The settings the state holds as they are, key by key; the weighted shares and the
// factor maps are read by their own rules.
struct StateText {
    // The key in the settings map, paired with the state member it fills through a pointer to
    // member. applySettings then loops over each table instead of naming every field.
    const char* key;
    std::string CalculatorState::*field;
};
struct StateNumber {
    const char* key;
    double CalculatorState::*field;
};
// Member order here sets the order in which applySettings writes the fields; the keys are
// independent, so the order has no other effect.
constexpr StateText stateTextSettings[] = {
    {"companyName", &CalculatorState::companyName},
    {"companyAddress", &CalculatorState::companyAddress},
    {"companyState", &CalculatorState::companyState},
    {"disclaimer", &CalculatorState::disclaimer},
    {"currency", &CalculatorState::currency},
    {"language", &CalculatorState::language},
    {"businessType", &CalculatorState::businessType},
    {"templateDoc", &CalculatorState::templateDoc},
    {"activeTemplateLabel", &CalculatorState::activeTemplateLabel},
    {"scalePort", &CalculatorState::scalePort},
    {"scaleProtocol", &CalculatorState::scaleProtocol},
    {"scaleParity", &CalculatorState::scaleParity},
};
constexpr StateNumber stateNumberSettings[] = {
    {"auctionPremium", &CalculatorState::auctionPremium},
    {"numismaticPct", &CalculatorState::numismaticPct},
    {"watchPct", &CalculatorState::watchPct},
    {"weightedPct", &CalculatorState::weightedPct},
    {"pad", &CalculatorState::pad},
    {"retailDiscount", &CalculatorState::retailDiscount},
    {"pawnExtensionPct", &CalculatorState::pawnExtensionPct},
    {"keepDocumentsDays", &CalculatorState::keepDocumentsDays},
    {"staleAfterMinutes", &CalculatorState::staleAfterMinutes},
    {"autoRefreshMinutes", &CalculatorState::autoRefreshMinutes},
    {"scaleBaud", &CalculatorState::scaleBaud},
    {"scaleDataBits", &CalculatorState::scaleDataBits},
    {"scaleStopBits", &CalculatorState::scaleStopBits},
    {"scaleWait", &CalculatorState::scaleWait},
};

// Every key above is a key of the settings table, of the same type.
constexpr bool listedWithType(std::string_view key, SettingType type)
{
    // Linear search of the settings table at compile time; a key that is absent from the table
    // gives false.
    for (const SettingKey& entry : settingTable) {
        if (key == entry.key)
            return entry.type == type;
    }
    return false;
}
// Fails the build if any key in either table is misspelled, or is listed in the settings table
// with a different type.
static_assert(std::ranges::all_of(stateTextSettings,
                                  [](const StateText& entry) { return listedWithType(entry.key, SettingType::Text); }));
static_assert(std::ranges::all_of(stateNumberSettings, [](const StateNumber& entry) {
    return listedWithType(entry.key, SettingType::Number);
}));

// "length=… first200=…": the length and the first 200 characters (code points) of the
// body, as a JSON string literal.
std::string rawResponseMessage(const std::string& body)
{
    // Counts code points rather than bytes: UTF-8 continuation bytes (10xxxxxx) are skipped. cut
    // becomes the byte index where the 201st character starts.
    std::size_t characters = 0;
    std::size_t cut = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        // For example, a 250-character ASCII body gives characters 250 and cut 200. A body of 150
        // characters keeps cut at the full size.
        if ((static_cast<unsigned char>(body[i]) & 0xC0) == 0x80)
            continue; // inside a character
        if (characters == 200)
            cut = std::min(cut, i);
        ++characters;
    }
    // The replace handler turns invalid UTF-8 into replacement characters, so dump does not throw
    // on a bad body.
    const AnswerJson first200 = body.substr(0, cut);
    return "length=" + std::to_string(characters) +
        " first200=" + first200.dump(-1, ' ', false, AnswerJson::error_handler_t::replace);
}

} // namespace

// ---- Controller --------------------------------------------------------------------------

CalculatorController::CalculatorController(CalculatorServices services, QObject* parent)
    : QObject(parent)
    , _clock(services.clock)
    , _apiLog(services.apiLog)
    , _numismatic(&services.numismatic)
    , _orlixApi(std::move(services.orlixApi))
    , _updates(services.updates)
    , _preferences(std::move(services.preferences))
    , _shop(std::move(services.shop))
    , _journal(services.journal)
    , _ageTimer(new QTimer(this))
{
    // One pending wake-up at a time; armPriceAgeTimer starts it again after each tick.
    _ageTimer->setSingleShot(true);
    _ageTimer->setTimerType(Qt::PreciseTimer); // a coarse one may wake before the words change
    connect(_ageTimer, &QTimer::timeout, this, &CalculatorController::tickPriceAge);
    // Every client made for the shop shares one manager: the second document of the day
    // reuses the connection the first one opened.
    if (!_shop.network)
        _shop.network = std::make_shared<NetworkAccess>(_shop.networkAccess);
}

ShopClientConfig CalculatorController::shopClientConfig() const
{
    // A copy of the shop configuration, so it carries the same shared network manager. Its
    // preferences and clock are always replaced with the controller's own.
    ShopClientConfig config = _shop;
    config.preferences = _preferences;
    config.clock = &_clock;
    return config;
}

CalculatorController::~CalculatorController()
{
    _state.mvWeighted.dispose();
    _state.ccWeighted.dispose();
}

void CalculatorController::initState()
{
    // Later calls do nothing, so neither the settings load nor the catalogue load can run twice.
    if (_started)
        return;
    _started = true;
    // Settings first: their load starts the first price refresh once they are in force.
    loadSettings();
    loadNumismatic(); // beside the settings load; neither waits
    if (_updates)
        _updates->autoCheckAtStart(); // once a day, when allowed; never waited for
}

QString CalculatorController::uiText(std::string_view key) const
{
    return qtText(orlix::tr(_state.language, key));
}

std::string CalculatorController::currencySymbol() const
{
    return currencySymbolFor(_state.currency);
}

double CalculatorController::currencyFactor() const
{
    return currencyFactorFor(_state.currency, _state.currencyRates);
}

QString CalculatorController::displayMoney(double usd) const
{
    // The US-dollar amount is divided by the currency factor. For example, a factor of 2 shows 10
    // USD as 5 in the chosen currency.
    return qtText(formatCurrency(currencySymbol(), usd / currencyFactor()));
}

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

void CalculatorController::say(const char* titleKey, const char* messageKey, std::optional<CalculatorField> field)
{
    // fieldToFix is emitted before the alert, so the screen can give that field the focus before
    // the dialog opens.
    if (field)
        Q_EMIT fieldToFix(*field);
    Q_EMIT alert(uiText(titleKey), uiText(messageKey));
}

// ---- Typed texts -------------------------------------------------------------------------

std::string& CalculatorController::fieldRef(CalculatorField field)
{
    // The state's accessor is const, but _state itself is not, so dropping the const lets the
    // controller write the field in place.
    return const_cast<std::string&>(_state.text(field));
}

void CalculatorController::setFieldText(CalculatorField field, const std::string& text)
{
    std::string& held = fieldRef(field);
    // Unchanged text returns early: no signal is sent and no dependent work runs.
    if (held == text)
        return;
    held = text;
    Q_EMIT fieldTextChanged(field);
    switch (field) {
    // A new offer makes the old query result meaningless, so it is cleared. queryResultChanged is
    // sent only when there was a result to clear.
    case CalculatorField::QueryOffer:
        if (_state.queryResult) {
            _state.queryResult.reset();
            Q_EMIT queryResultChanged();
        }
        break;
    case CalculatorField::UcValue: recalcUnitConverter(); break;
    case CalculatorField::MvWeight: markMeltResultOutdated(); break;
    case CalculatorField::NumSearch: Q_EMIT numismaticChanged(); break;
    default: break;
    }
}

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
    // The QPointer lets the callback see that the controller has been destroyed, and then it does
    // nothing.
    QPointer<CalculatorController> self(this);
    SettingsService::load(_preferences, [self](const std::optional<SettingsMap>& map, const QString&) {
        // A store that cannot be read leaves the defaults; nothing is shown.
        if (!self)
            return;
        // With no map, the defaults stay in force, but prices are still refreshed below.
        if (map)
            self->applySettings(*map);
        // Prices are asked for only once the settings are in force.
        self->refreshPrices();
    });
}

void CalculatorController::applySettings(const SettingsMap& map)
{
    // A map that is not an object is ignored entirely: no field changes and settingsChanged is not
    // sent.
    if (!map.is_object())
        return;
    CalculatorState& s = _state;
    for (const auto& [key, field] : stateTextSettings)
        takeText(map, key, s.*field);
    for (const auto& [key, field] : stateNumberSettings)
        takeNumber(map, key, s.*field);
    // The weighted setup is read from the map with the current setup as its fallback. Both
    // sections' weighted inputs then take it, so the two never differ.
    s.weightedSetup = WeightedSetup::fromSettings(map, s.weightedSetup);
    s.mvWeighted.applySetup(s.weightedSetup);
    s.ccWeighted.applySetup(s.weightedSetup);
    // Only keys that name one of the metal choices are read; any other key in payFactors is
    // ignored.
    if (const SettingsMap* factors = settingOf(map, "payFactors"); factors && factors->is_object()) {
        for (const std::string& choice : metalChoices())
            takeNumber(*factors, choice.c_str(), s.payFactors[choice]);
    }
    // Reads only the karat labels listed in the default gold discount table.
    if (const SettingsMap* factors = settingOf(map, "goldDiscountFactors"); factors && factors->is_object()) {
        for (const auto& [karat, percent] : defaultGoldDiscounts())
            takeNumber(*factors, karat.c_str(), s.goldDiscountFactors[karat]);
    }
    takeFlag(map, "printSpotPrices", s.printSpotPrices);
    // The age threshold and the refresh interval come from the settings, so the next wake-up is
    // computed again.
    armPriceAgeTimer(); // the threshold or the interval may have changed
    Q_EMIT settingsChanged();
}

void CalculatorController::handleSetupSave(const SettingsMap& map)
{
    // The settings are applied before they are saved. If saving fails, the alert reports it, but
    // the applied values stay in force for this run.
    applySettings(map);
    saveSettings(map);
}

void CalculatorController::saveSettings(const SettingsMap& map)
{
    QPointer<CalculatorController> self(this);
    SettingsService::save(_preferences, map, [self](const QString& error) {
        // An empty error means the save succeeded, and nothing is shown.
        if (self && !error.isEmpty())
            Q_EMIT self->alert(self->uiText("alertSaveError"), QStringLiteral("Could not save settings:\n") + error);
    });
}

// ---- Prices ------------------------------------------------------------------------------

void CalculatorController::refreshPrices()
{
    fetchPrices(false);
}

void CalculatorController::fetchPrices(bool quiet)
{
    _apiLog.add("REQUEST", "POST " + _orlixApi->feedUrl().toStdString());
    // The counter lets refreshes overlap while refreshingChanged fires only on the change from 0
    // to 1 and from 1 to 0. Two overlapping refreshes send true once and false once, after both
    // have ended.
    if (_refreshesInFlight++ == 0)
        Q_EMIT refreshingChanged(true);
    // The controller is the request's context: once it has gone, the request is abandoned
    // and nothing of its answer is logged or applied.
    _orlixApi->postFeed(this, [this, quiet](const Outcome<FeedReply>& outcome) {
        const auto finished = [this] {
            if (--_refreshesInFlight == 0)
                Q_EMIT refreshingChanged(false);
        };
        // Each failure path goes through report, so the in-flight count is always decremented
        // before any alert appears.
        const auto report = [this, &finished, quiet](const FeedError& failure) {
            _apiLog.add("ERROR", failure.what());
            finished();
            if (quiet)
                return; // the program's own background work fails quietly, into the log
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
        try {
            // unwrapJson and readFeedAnswer report problems by throwing FeedError, which the catch
            // below turns into the same report as a network failure.
            const AnswerJson answer = unwrapJson(reply.body); // the HTTP status is not examined
            const auto member = [&](const char* key) {
                const auto found = answer.find(key);
                return found == answer.end() ? AnswerJson() : *found;
            };
            // The end date is used only for the log line; a missing or unreadable one is logged as
            // "-".
            const std::optional<QDate> endDate = parseEndDate(member("enddate"));
            _apiLog.add("PARSED_OK",
                        "status=" + jsonText(member("status")) + " enddate=" +
                            (endDate ? endDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString() : "-"));
            read = readFeedAnswer(answer);
        } catch (const FeedError& failure) {
            report(failure);
            return;
        }

        // Each metal choice takes the price of its base metal. A choice with no base metal gets 0,
        // which spotPricesUsed treats as unknown.
        FactorMap prices;
        for (const std::string& choice : metalChoices()) {
            const std::optional<BaseMetal> metal = baseMetal(choice);
            prices[choice] = metal ? read.prices[baseMetalIndex(*metal)] : 0.0;
        }
        // The time of receipt comes from this program's clock, not from the feed. The price age
        // therefore measures how long ago the answer arrived.
        applyPrices(std::move(prices), std::move(read.currencyRates), read.lastUpdated, _clock.now());
        finished();
    });
}

void CalculatorController::applyPrices(FactorMap prices, std::optional<RateMap> rates,
                                       std::optional<std::optional<std::string>> lastUpdated,
                                       std::optional<QDateTime> fetchedAt)
{
    // Only the choices passed in are overwritten; a choice missing from prices keeps the spot
    // price it had.
    for (auto& [choice, price] : prices)
        _state.spotPrices[choice] = price;
    if (rates)
        _state.currencyRates = std::move(*rates);
    if (lastUpdated)
        _state.lastUpdated = std::move(*lastUpdated);
    if (fetchedAt)
        _state.pricesFetchedAt = std::move(*fetchedAt);
    // A new time of receipt restarts the age, so the timer's next change point moves.
    armPriceAgeTimer();
    Q_EMIT pricesChanged();
}

// ---- The prices' age -----------------------------------------------------------------------

std::optional<Age> CalculatorController::priceAge() const
{
    if (!_state.pricesFetchedAt)
        return std::nullopt;
    // The age is the number of milliseconds from the time of receipt to the clock's current time.
    return Age(_state.pricesFetchedAt->msecsTo(_clock.now()));
}

bool CalculatorController::pricesStale() const
{
    const std::optional<Age> age = priceAge();
    // The threshold is rounded to whole minutes and is at least 1. A setting of 0.4 therefore
    // becomes 1 minute.
    return age && orlix::pricesStale(*age, wholeMinutes(_state.staleAfterMinutes, 1));
}

QString CalculatorController::priceAgeWords() const
{
    const std::optional<Age> age = priceAge();
    return age ? qtText(priceAgeText(_state.language, *age)) : QString();
}

QString CalculatorController::staleWords() const
{
    // Dereferencing is sound here because pricesStale is true only when an age exists.
    return pricesStale() ? qtText(staleText(_state.language, *priceAge())) : QString();
}

void CalculatorController::tickPriceAge()
{
    const std::optional<Age> age = priceAge();
    // An interval of 0 or below rounds to 0, which turns the automatic refresh off.
    const int every = wholeMinutes(_state.autoRefreshMinutes, 0);
    // Refreshes only when no other refresh is running. For example, with an interval of 15
    // minutes, an age of 16 minutes starts a quiet fetch.
    if (age && every > 0 && *age >= std::chrono::minutes(every) && _refreshesInFlight == 0)
        fetchPrices(true);
    armPriceAgeTimer();
    Q_EMIT priceAgeChanged();
}

std::optional<SpotPricesUsed> CalculatorController::spotPricesUsed() const
{
    if (!_state.pricesFetchedAt)
        return std::nullopt;
    SpotPricesUsed used {*_state.pricesFetchedAt, {}};
    for (const BaseMetal metal : baseMetals) {
        // A metal's own price is kept under the metal choice of its name; 0 is unknown.
        const auto found = _state.spotPrices.find(std::string(baseMetalInfo(metal).name));
        if (found != _state.spotPrices.end() && found->second > 0)
            used.usdPerOzt.emplace_back(metal, found->second);
    }
    // Returns nothing rather than an empty list when no metal has a known price.
    if (used.usdPerOzt.empty())
        return std::nullopt;
    return used;
}

std::optional<Age> CalculatorController::nextPriceAgeTick() const
{
    if (!_ageTimer->isActive())
        return std::nullopt;
    return Age(_ageTimer->remainingTime());
}

void CalculatorController::armPriceAgeTimer()
{
    // One timer, woken only when the words (or being old, or the automatic refresh) change:
    // at most once a minute while nothing else happens.
    const std::optional<Age> age = priceAge();
    // With no time of receipt, the age cannot change, so the timer is stopped and nextPriceAgeTick
    // reports absent.
    if (!age) {
        _ageTimer->stop();
        return;
    }
    const Age next = untilNextPriceAgeTick(*age, wholeMinutes(_state.staleAfterMinutes, 1),
                                           wholeMinutes(_state.autoRefreshMinutes, 0));
    // QTimer takes milliseconds as an int, so a longer wait is capped at the largest int.
    _ageTimer->start(static_cast<int>(std::min<Age::rep>(next.count(), std::numeric_limits<int>::max())));
}

// ---- Unit converter ------------------------------------------------------------------------

void CalculatorController::setConverterUnits(const std::string& from, const std::string& to)
{
    _state.ucFrom = from;
    _state.ucTo = to;
    // Changing either unit converts the typed value again.
    recalcUnitConverter();
}

void CalculatorController::recalcUnitConverter()
{
    const std::string& text = _state.ucValue;
    const std::optional<double> value = parseNumber(text);
    std::optional<std::string> result;
    // Text that is blank after trimming gives no result, even when parseNumber accepts it.
    if (value && !qtText(text).trimmed().isEmpty()) {
        try {
            // The result is shown with 4 decimals followed by the target unit. An unknown unit
            // clears the result instead of raising an alert.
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
    // Each view maps to its own flag in the state. The coin picker is the exception, because it is
    // opened per section through openNumPicker.
    bool* flag = nullptr;
    switch (view) {
    case CalculatorView::Setup: flag = &_state.showSetup; break;
    case CalculatorView::Help: flag = &_state.showHelp; break;
    case CalculatorView::Math: flag = &_state.showMath; break;
    case CalculatorView::Trends: flag = &_state.showTrends; break;
    case CalculatorView::Invoice: flag = &_state.showInvoice; break;
    case CalculatorView::Query: flag = &_state.showQuery; break;
    case CalculatorView::Other: flag = &_state.showOther; break;
    case CalculatorView::Documents: flag = &_state.showDocuments; break;
    case CalculatorView::CoinPicker:
        // Asking to open the picker here does nothing and sends no viewsChanged; only closing it
        // has an effect.
        if (!open)
            closeNumPicker();
        return; // opened by openNumPicker, for a section
    }
    *flag = open;
    Q_EMIT viewsChanged();
}

} // namespace orlix
