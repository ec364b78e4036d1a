#pragma once
// The one main screen. Its state (the fields below) owns all working data; every change
// goes through setState, which then brings every widget in line with the state. Views
// of the screen are layers drawn over it, opened by their flags.

#include "api_log.h"
#include "clock.h"
#include "constants.h"
#include "conversions.h"
#include "models/combo_item.h"
#include "models/math_details.h"
#include "models/melt.h"
#include "models/numismatic.h"
#include "models/weighted.h"
#include "platform/platform.h"
#include "services/numismatic_service.h"
#include "services/settings_service.h"
#include "widgets/overlay_layer.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QScrollArea;

namespace orlix {

class OrlixApi;
class CoinField;
class CoinDrillDown;
class CoinBookLine;
class PickerWidget;
class SectionWidget;

// The application's shared services the screen works with: made by the screen's owner
// (the application's root, or a test) and outliving the screen.
struct CalculatorServices {
    const Clock& clock;                       // the math view's time, the trends view's today
    ApiLog& apiLog;                           // the price refresh logs its steps here
    NumismaticService& numismatic;            // the coin catalogue
    std::shared_ptr<const OrlixApi> orlixApi; // the price feed
};

class CalculatorScreen : public QWidget {
    Q_OBJECT
public:
    // The views drawn over the screen, bottom to top.
    enum class View { Setup, Help, Math, Trends, Invoice, Query, Other, CoinPicker };
    static constexpr int viewCount = 8;
    // Builds a view's layer when its flag is set; the layer is deleted when the flag clears.
    using ViewBuilder = std::function<QWidget*(CalculatorScreen& screen)>;

    CalculatorScreen(platform::Platform& platform, CalculatorServices services, QWidget* parent = nullptr);
    ~CalculatorScreen() override;

    // Starts the start-up work; runs once, when the screen takes over from the splash.
    void initState();
    // Applies change to the state, then redraws.
    void setState(const std::function<void()>& change);
    // Brings every widget in line with the state.
    void build();

    // ---- State -------------------------------------------------------------------
    // The settings in force start at the settings table's defaults.
    std::string _companyName = defaultText("companyName");
    std::string _companyAddress = defaultText("companyAddress");
    std::string _companyState = defaultText("companyState");
    std::string _disclaimer = defaultText("disclaimer");
    double _auctionPremium = defaultNumber("auctionPremium");
    double _numismaticPct = defaultNumber("numismaticPct");
    double _watchPct = defaultNumber("watchPct");
    double _weightedPct = defaultNumber("weightedPct");
    WeightedSetup _weightedSetup; // the table's flatware and knife-handle shares
    double _pad = defaultNumber("pad");
    double _retailDiscount = defaultNumber("retailDiscount");
    std::string _currency = defaultText("currency");
    std::string _language = defaultText("language");
    std::string _businessType = defaultText("businessType");
    std::string _templateDoc = defaultText("templateDoc");
    double _pawnExtensionPct = defaultNumber("pawnExtensionPct");
    std::string _activeTemplateLabel = defaultText("activeTemplateLabel");
    FactorMap _payFactors = defaultFactorMap("payFactors");
    FactorMap _goldDiscountFactors = defaultFactorMap("goldDiscountFactors");
    FactorMap _spotPrices; // US dollars per troy ounce for each of the 14 choices, 0 while unknown
    std::optional<std::string> _lastUpdated;
    RateMap _currencyRates;
    std::string _mvMetal = metalChoices().front();
    std::string _mvPurity = defaultPurityFor(_mvMetal);
    std::string _mvUnit = defaultUnitFor(_mvMetal, false);
    std::optional<std::string> _mvMeltText;
    std::optional<std::string> _mvAuctionText;
    std::optional<MathDetails> _mathDetails;
    QLineEdit* _numSearchCtrl;
    std::string _numSearch;
    WatchStyle _mvWatchStyle;
    WatchStyle _ccWatchStyle;
    WeightedSel _mvWeighted;
    WeightedSel _ccWeighted;
    std::optional<std::string> _mvWeightedNote;
    std::string _ccMetal = metalChoices().front();
    std::string _ccPurity = defaultPurityFor(_ccMetal);
    std::string _ccUnit = defaultUnitFor(_ccMetal, true);
    std::vector<ComboItem> _comboItems;
    std::optional<int> _selectedCombo;
    std::string _ucFrom = "ozt";
    std::string _ucTo = "dwt";
    std::optional<std::string> _ucResult;
    bool _showSetup = false;
    bool _showHelp = false;
    bool _showMath = false;
    bool _showTrends = false;
    bool _showQuery = false;
    bool _showOther = false;
    bool _showInvoice = false;
    std::string _invoiceDocType = "invoice";
    QLineEdit* _otherNameCtrl;
    QLineEdit* _otherPurityCtrl;
    QLineEdit* _otherValueCtrl;
    QLineEdit* _queryOfferCtrl;
    std::optional<std::string> _queryResult;
    QLineEdit* _mvWeightCtrl;
    QLineEdit* _ccWeightCtrl;
    QLineEdit* _ucValueCtrl;

    // ---- Operations --------------------------------------------------------------
    QString uiText(std::string_view key) const;
    std::string currencySymbol() const;
    double currencyFactor() const;
    QString displayMoney(double usd) const;
    double total() const; // plain sum of the lines' US-dollar values, in list order
    // The sterling estimate of a section's weighted inputs; absent when the purity is not
    // one of the weighted purities.
    std::optional<WeightedEstimate> weightedEstimateForItem(std::string_view choice, std::string_view purity,
                                                            std::string_view unit, const WeightedSel& selection,
                                                            double weight) const;

    void recalcUnitConverter();
    void confirmExit();
    void showAlert(const QString& title, const QString& message);

    // Places of the sections that other modules build.
    QVBoxLayout* meltValuePlace() const { return _meltValuePlace; }
    QVBoxLayout* combinationPlace() const { return _combinationPlace; }

    void setViewBuilder(View view, ViewBuilder builder);
    bool isViewOpen(View view) const;
    QWidget* viewLayer(View view) const;
    // A view on the standard dimmed layer.
    QWidget* buildOverlay(QWidget* view);

    // Work that other modules attach: price refresh, start-up loads.
    void setRefreshAction(std::function<void()> action);
    void addStartupWork(std::function<void()> work);

    // Shared makers of the sections and in-screen views.
    QPushButton* smBtn(const QString& label, std::function<void()> action, std::optional<QColor> colour = {});
    QPushButton* dialogBtn(const QString& label, std::function<void()> action, const QColor& colour);
    enum class Keyboard { Text, Decimal, Email, Phone };
    QLineEdit* modalInput(QLineEdit* field, const QString& hint, Keyboard keyboard = Keyboard::Text);
    QLabel* modalLabel(const QString& caption);

    platform::Platform& platform() const { return _platform; }
    const Clock& clock() const { return _clock; }
    ApiLog& apiLog() const { return _apiLog; }
    // The open modal dialog (alert or exit confirmation), if any.
    DialogLayer* openDialog() const { return _dialog; }

Q_SIGNALS:
    // After every redraw: views that show state follow it.
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildAppHeader();
    QPushButton* headerBtn(const QString& label, std::function<void()> action);
    SectionWidget* buildSpotPricesSection();
    SectionWidget* buildUnitConverterSection();
    void syncOverlays();
    void showDialog(DialogLayer* dialog);
    bool& flagFor(View view);

    platform::Platform& _platform;
    const Clock& _clock;
    ApiLog& _apiLog;
    bool _started = false;
    std::function<void()> _refreshAction;
    std::vector<std::function<void()>> _startupWork;
    std::array<ViewBuilder, viewCount> _viewBuilders;
    std::array<QPointer<QWidget>, viewCount> _viewLayers;
    QPointer<DialogLayer> _dialog;

    QWidget* _page = nullptr;
    QScrollArea* _scroll = nullptr;
    QPushButton* _setupButton = nullptr;
    QPushButton* _helpButton = nullptr;
    QPushButton* _exitButton = nullptr;
    SectionWidget* _spotSection = nullptr;
    QPushButton* _trendsButton = nullptr;
    std::vector<QLabel*> _spotCells;
    QLabel* _lastUpdatedLabel = nullptr;
    QPushButton* _refreshButton = nullptr;
    QVBoxLayout* _meltValuePlace = nullptr;
    QVBoxLayout* _combinationPlace = nullptr;
    SectionWidget* _converterSection = nullptr;
    QLabel* _ucValueCaption = nullptr;
    PickerWidget* _ucFromPicker = nullptr;
    PickerWidget* _ucToPicker = nullptr;
    QLabel* _ucResultLabel = nullptr;

    // ---- Valuation: settings in force, melt value, query, combination -----------------
public:
    // Settings in force (calculator_screen_settings.cpp).
    void loadSettings();
    void applySettings(const SettingsMap& map);
    void handleSetupSave(const SettingsMap& map);
    void saveSettings(const SettingsMap& map);
    // The preferences store the settings come from; the user's own unless a test sets one.
    void setPreferences(Preferences preferences) { _preferences = std::move(preferences); }
    PricingSettings pricingSettings() const;

    // Melt value and query (calculator_screen_melt.cpp).
    void calcMeltValue();
    void onMvMetalChanged(const std::optional<std::string>& choice);
    void calcQueryPercentage();

    // Combination list (calculator_screen_combo.cpp).
    void addComboItem();
    void addOtherItem();
    void removeComboItem();
    void clearComboItems();
    void onCcMetalChanged(const std::optional<std::string>& choice);
    void selectComboLine(int index);

private:
    struct MeltSection;
    struct ComboSection;
    void buildMeltValueSection();
    void syncMeltValueSection();
    void buildCombinationSection();
    void syncCombinationSection();
    void startRefresh();
    QWidget* buildQueryModal();
    QWidget* buildOtherModal();
    PickerWidget* buildWatchStylePicker(std::function<void(const WatchStyle&)> onPicked);
    std::unique_ptr<MeltSection> _melt;
    std::unique_ptr<ComboSection> _combo;
    Preferences _preferences;

    // ---- Prices: spot-price refresh and trends view (calculator_screen_prices.cpp) ----
public:
    // Fills _spotPrices, _currencyRates and _lastUpdated from the price feed; reports a
    // failure with showAlert. Two refreshes may overlap: the answer that arrives last wins.
    void refreshPrices();
    // The price-feed service of the refresh and the trends view (the one the screen was
    // made with); tests put one on their sample server here. A request already sent
    // finishes on the service it was sent with.
    const std::shared_ptr<const OrlixApi>& orlixApi() const { return _orlixApi; }
    void setOrlixApi(std::shared_ptr<const OrlixApi> api);

private:
    // Wires Refresh Prices (also the first refresh, which the settings load starts) and
    // the trends view.
    void wirePrices();
    std::shared_ptr<const OrlixApi> _orlixApi;

    // ---- Numismatics: the coin catalogue, the two coin selections and the coin picker ----
    // ---- (calculator_screen_coins.cpp) ---------------------------------------------------
public:
    // The shared catalogue the screen was made with; a test may put its own here before
    // initState.
    NumismaticService* _numismatic;
    NumSel _mvNum; // melt-value section
    NumSel _ccNum; // combination section
    // The selection the coin picker edits; the picker is open while it is set.
    NumSel* _numModalSel = nullptr;

    // Waits for the catalogue load (started at start-up) and then redraws.
    void loadNumismatic();
    // Opens the coin picker for sel, or says that the catalogue is loading or empty.
    void openNumPicker(NumSel& sel);
    // Makes type sel's coin; its dates are fetched when not yet known.
    void selectNumType(NumSel& sel, const std::shared_ptr<NumismaticType>& type);
    // The chosen date as shown: "" without a coin, the type value, or the date's label.
    std::string numDateLabel(const NumSel& sel) const;
    // What the math view shows about sel's coin.
    CoinFacts numCoinFacts(const NumSel& sel) const;

    CoinField* buildNumCoinField(NumSel& sel);
    CoinDrillDown* buildNumDrillDown(NumSel& sel);
    CoinBookLine* buildNumBookLine();
    void syncNumControls(const NumSel& sel, CoinField* field, CoinDrillDown* drillDown, CoinBookLine* bookLine);
    QWidget* buildNumCoinModal();

private:
    void wireNumismatics();
    void pickNumDate(NumSel& sel, const std::optional<QString>& picked);
    void pickNumGrade(NumSel& sel, const std::optional<QString>& picked);
    std::optional<std::string> _shownNumSearch; // the search the open picker's list was built for
};

} // namespace orlix
