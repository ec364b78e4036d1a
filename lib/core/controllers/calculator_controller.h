#pragma once
// The calculator's work, apart from its widgets: it owns the state, talks to the price
// feed, the coin catalogue and the preferences store, values items, keeps the
// combination's lines and the unit converter. It says what changed through narrow
// signals, so that a card redraws only what it shows; a failure is reported with alert,
// which the screen shows as a dialog.

#include "base/clock.h"
#include "models/invoice_doc.h"
#include "models/price_age.h"
#include "services/api_log.h"
#include "services/document_journal.h"
#include "services/numismatic_service.h"
#include "services/preferences.h"
#include "services/scale_service.h"
#include "services/settings_service.h"
#include "shop/orlix_shop_client.h"
#include "state/calculator_state.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

namespace orlix {

class AppUpdateService;
class OrlixApi;

// The application's shared services the calculator works with: made by its owner (the
// application's root, or a test) and outliving the calculator.
struct CalculatorServices {
    const Clock& clock;                       // the math view's time, the trends view's today
    ApiLog& apiLog;                           // the price refresh logs its steps here
    NumismaticService& numismatic;            // the coin catalogue
    std::shared_ptr<const OrlixApi> orlixApi; // the price feed
    AppUpdateService* updates = nullptr;      // the update checker; none: no banner, tile or check
    Preferences preferences {};               // settings, templates, pairing and numbers; default: the user's
    // What each shop client is made with (the secret store, whom it trusts, its network);
    // its store and clock are always the two above.
    ShopClientConfig shop {};
    DocumentJournal* journal = nullptr; // every document made is kept here; none: not kept
};

class CalculatorController : public QObject {
    Q_OBJECT
public:
    explicit CalculatorController(CalculatorServices services, QObject* parent = nullptr);
    ~CalculatorController() override;

    const CalculatorState& state() const { return _state; }

    // ---- Start-up ----------------------------------------------------------------------
    // The settings load (which then asks for the first prices) and, beside it, the
    // catalogue load; runs once.
    void initState();

    // ---- Texts and money ---------------------------------------------------------------
    QString uiText(std::string_view key) const;
    std::string currencySymbol() const;
    double currencyFactor() const;
    QString displayMoney(double usd) const;
    double total() const; // plain sum of the lines' US-dollar values, in list order
    PricingSettings pricingSettings() const;
    // The sterling estimate of a section's weighted inputs; absent when the purity is not
    // one of the weighted purities.
    std::optional<WeightedEstimate> weightedEstimateForItem(std::string_view choice, std::string_view purity,
                                                            std::string_view unit, const WeightedSel& selection,
                                                            double weight) const;

    // ---- Typed texts -------------------------------------------------------------------
    // What a field shows; the fields hand every edit in here. Editing the query's offer
    // clears its result, editing the converter's value converts again.
    void setFieldText(CalculatorField field, const std::string& text);

    // ---- Settings ----------------------------------------------------------------------
    // The preferences store the settings come from, for the setup view's templates and the
    // invoice view's numbers.
    Preferences& preferences() { return _preferences; }
    // What a new shop client is made with: one per opening of the invoice view, one for the
    // setup view's pairing, so that nothing (a clock offset, a connection) outlives it.
    ShopClientConfig shopClientConfig() const;
    void loadSettings();
    // Takes the keys of map that are present and of the right kind; the others stay.
    void applySettings(const SettingsMap& map);
    void handleSetupSave(const SettingsMap& map);
    void saveSettings(const SettingsMap& map);

    // ---- Prices ------------------------------------------------------------------------
    // Fills the spot prices, currency rates and time of update from the price feed; a
    // failure is reported with alert. Two refreshes may overlap: the answer that arrives
    // last wins.
    void refreshPrices();
    // Puts prices in force (the feed's answer, or a test's): the choices given take their
    // new price, given rates replace the table; absent rates and time of update leave the
    // ones in force. fetchedAt (by this program's clock) starts the prices' age; absent
    // leaves it as it is.
    void applyPrices(FactorMap prices, std::optional<RateMap> rates = std::nullopt,
                     std::optional<std::optional<std::string>> lastUpdated = std::nullopt,
                     std::optional<QDateTime> fetchedAt = std::nullopt);
    // How long ago the prices in force were received; absent when that is not known.
    std::optional<Age> priceAge() const;
    // Whether the prices in force are older than the shop allows ("staleAfterMinutes").
    bool pricesStale() const;
    // "2 min ago" beside the time of update; empty while the age is not known.
    QString priceAgeWords() const;
    // "prices 42 min old" on the prices and the values made from them; empty while fresh.
    QString staleWords() const;
    // What the age timer runs: says that the age changed, fetches prices when the automatic
    // refresh is due, and sets the timer for the next change of the words.
    void tickPriceAge();
    // The prices a document made now is made at: absent without a time of receipt or any
    // known price.
    std::optional<SpotPricesUsed> spotPricesUsed() const;
    // When the age timer next fires; absent while it is not running (no age known).
    std::optional<Age> nextPriceAgeTick() const;
    // The price-feed service of the refresh and the trends view; a request already sent
    // finishes on the service it was sent with.
    const std::shared_ptr<const OrlixApi>& orlixApi() const { return _orlixApi; }
    void setOrlixApi(std::shared_ptr<const OrlixApi> api) { _orlixApi = std::move(api); }
    const Clock& clock() const { return _clock; }
    ApiLog& apiLog() const { return _apiLog; }

    // ---- A section's item inputs --------------------------------------------------------
    // A new metal choice resets purity and unit to the choice's defaults.
    void setMetal(ItemSection section, const std::string& choice);
    void setPurity(ItemSection section, const std::string& purity);
    // The purity the weighted rows picked: they show it themselves, nothing is redrawn.
    void notePurity(ItemSection section, const std::string& purity);
    void setUnit(ItemSection section, const std::string& unit);
    void setWatchStyle(ItemSection section, const WatchStyle& style);
    // The weighted inputs, which the weighted rows edit in place.
    WeightedSel& weightedSel(ItemSection section);
    // An edit in the weighted rows: the last calculation's note no longer applies.
    void clearWeightedNote();

    // ---- Melt value and query ----------------------------------------------------------
    void calcMeltValue();
    // Opens the query with an empty offer and no result.
    void openQuery();
    void calcQueryPercentage();

    // ---- Combination -------------------------------------------------------------------
    // Values the section's item and appends it; "Other" opens the view that values it by
    // hand.
    void addComboItem();
    void addOtherItem();
    void removeComboItem();
    void clearComboItems();
    // A second tap on the selected line deselects it.
    void selectComboLine(int index);
    // Puts lines in place of the list (a stored combination, a test's).
    void setComboItems(std::vector<ComboItem> items);
    // Opens the document view; with old prices it first asks (refreshFirst) whether to
    // refresh them, and the answer continues with continueDocument.
    void openDocument(DocumentKind kind);
    // The answer to refreshFirst: refresh (or not), then open the document view.
    void continueDocument(DocumentKind kind, bool refresh);

    // ---- Unit converter ----------------------------------------------------------------
    void setConverterUnits(const std::string& from, const std::string& to);
    void recalcUnitConverter();

    // ---- Counter scale -----------------------------------------------------------------
    // A scale is configured when the settings name a port; the weight fields' scale buttons
    // show only then.
    bool scaleConfigured() const { return !_state.scalePort.empty(); }
    ScaleSettings scaleSettings() const;
    // Reads a steady weight into a weight field (the melt value's, the combination's or the
    // converter's value) and sets its unit; a failure is an alert in words and the field
    // stays as it was. Nothing while a read runs or without a scale.
    void readScale(CalculatorField field);
    void cancelScale();
    bool scaleWaiting() const { return _scaleField.has_value(); }
    // The service the reads go through (made on first use); a test may set its timings.
    ScaleService& scale();

    // ---- Views -------------------------------------------------------------------------
    void setViewOpen(CalculatorView view, bool open);
    bool isViewOpen(CalculatorView view) const { return _state.isOpen(view); }

    // ---- Numismatics -------------------------------------------------------------------
    NumismaticService& numismatic() const { return *_numismatic; }
    // The update checker the banner and the setup tile show; null when there is none.
    AppUpdateService* updates() const { return _updates; }
    // The journal of documents; null when documents are not kept.
    DocumentJournal* journal() const { return _journal; }
    // The catalogue the coins come from; a test may put its own here before initState.
    void setNumismatic(NumismaticService& numismatic);
    // Waits for the catalogue load (started at start-up) and then says so.
    void loadNumismatic();
    // Opens the coin picker for section, or says that the catalogue is loading or empty.
    void openNumPicker(ItemSection section);
    void closeNumPicker();
    // Picks the catalogue's coin at index for the section the picker is open for.
    void pickNumType(std::size_t index);
    // Makes type section's coin; its dates are fetched when not yet known.
    void selectNumType(ItemSection section, const std::shared_ptr<NumismaticType>& type);
    void clearNumSel(ItemSection section);
    // The date or grade as its picker shows it.
    void pickNumDate(ItemSection section, const std::string& label);
    void pickNumGrade(ItemSection section, const std::string& label);
    // The chosen date as shown: "" without a coin, the type value, or the date's label.
    std::string numDateLabel(const NumSel& sel) const;
    // What the math view shows about sel's coin.
    CoinFacts numCoinFacts(const NumSel& sel) const;

Q_SIGNALS:
    void alert(const QString& title, const QString& message);
    // Sent just before an alert that a typed field caused: the screen puts the focus there,
    // so that it returns to that field when the alert closes.
    void fieldToFix(CalculatorField field);
    // What a field shows changed (an edit handed in, or the controller cleared it).
    void fieldTextChanged(CalculatorField field);
    void settingsChanged();
    void pricesChanged();
    // The prices' age in words, or whether they are old, may read differently.
    void priceAgeChanged();
    // The prices are old: ask whether to refresh them before the document of kind.
    void refreshFirst(DocumentKind kind, const QString& age);
    void refreshingChanged(bool refreshing);
    void itemInputsChanged(ItemSection section);
    void meltResultChanged();
    void queryResultChanged();
    void comboLineAdded(int index);
    void comboLineRemoved(int index);
    void comboCleared();
    void comboReset();
    void comboSelectionChanged(int before, int now);
    void converterChanged();
    void viewsChanged();
    // The catalogue, a coin selection or the picker's search changed.
    void numismaticChanged();
    // A scale read started or ended (with a weight, a failure or a cancel).
    void scaleWaitingChanged(bool waiting);

private:
    CalculatorState& mutableState() { return _state; }
    NumSel& numSel(ItemSection section) { return section == ItemSection::Melt ? _state.mvNum : _state.ccNum; }
    std::string& fieldRef(CalculatorField field);
    void clearField(CalculatorField field);
    void appendLine(ComboItem line);
    void markMeltResultOutdated();
    // Asks the feed for prices; quiet (the automatic refresh) logs a failure without an alert.
    void fetchPrices(bool quiet);
    void armPriceAgeTimer();
    // An alert from the text table; field names the typed field that caused it.
    void say(const char* titleKey, const char* messageKey, std::optional<CalculatorField> field = std::nullopt);

    CalculatorState _state;
    const Clock& _clock;
    ApiLog& _apiLog;
    NumismaticService* _numismatic;
    std::shared_ptr<const OrlixApi> _orlixApi;
    AppUpdateService* _updates;
    Preferences _preferences;
    ShopClientConfig _shop;
    DocumentJournal* _journal;
    bool _started = false;
    int _refreshesInFlight = 0;
    QTimer* _ageTimer; // single shot, at the next change of the prices' age
    std::unique_ptr<ScaleService> _scale;
    std::optional<CalculatorField> _scaleField; // the field a running read fills
    void fillFromScale(CalculatorField field, const ScaleReading& reading);
};

} // namespace orlix
