#pragma once
// Everything the calculator works with, apart from the widgets that show it: the settings
// in force, the prices, both sections' inputs and results, the combination's lines, the
// unit converter and which views are open. The calculator's controller owns the one
// instance; the screen and its cards only read it.

#include "base/constants.h"
#include "base/settings_keys.h"
#include "models/combo_item.h"
#include "models/document_kind.h"
#include "models/melt.h"
#include "models/numismatic.h"
#include "models/weighted.h"
#include "state/math_details.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace orlix {

// The two sections that value an item: the melt-value section and the combination.
enum class ItemSection { Melt, Combo };

// The views drawn over the calculator, bottom to top.
enum class CalculatorView { Setup, Help, Math, Trends, Invoice, Query, Other, CoinPicker, Documents };
inline constexpr int calculatorViewCount = 9;

// The texts typed into the calculator's fields.
enum class CalculatorField { MvWeight, CcWeight, UcValue, QueryOffer, OtherName, OtherPurity, OtherValue, NumSearch };

struct CalculatorState {
    CalculatorState();

    // ---- Settings in force: the settings table's defaults until the store's are read ----
    std::string companyName = defaultText("companyName");
    std::string companyAddress = defaultText("companyAddress");
    std::string companyState = defaultText("companyState");
    std::string disclaimer = defaultText("disclaimer");
    double auctionPremium = defaultNumber("auctionPremium");
    double numismaticPct = defaultNumber("numismaticPct");
    double watchPct = defaultNumber("watchPct");
    double weightedPct = defaultNumber("weightedPct");
    WeightedSetup weightedSetup; // the table's flatware and knife-handle shares
    double pad = defaultNumber("pad");
    double retailDiscount = defaultNumber("retailDiscount");
    std::string currency = defaultText("currency");
    std::string language = defaultText("language");
    std::string businessType = defaultText("businessType");
    std::string templateDoc = defaultText("templateDoc");
    double pawnExtensionPct = defaultNumber("pawnExtensionPct");
    double keepDocumentsDays = defaultNumber("keepDocumentsDays");
    std::string activeTemplateLabel = defaultText("activeTemplateLabel");
    FactorMap payFactors = defaultFactorMap("payFactors");
    FactorMap goldDiscountFactors = defaultFactorMap("goldDiscountFactors");
    double staleAfterMinutes = defaultNumber("staleAfterMinutes");
    double autoRefreshMinutes = defaultNumber("autoRefreshMinutes"); // 0: no automatic refresh
    bool printSpotPrices = defaultFlag("printSpotPrices");
    std::string scalePort = defaultText("scalePort");
    std::string scaleProtocol = defaultText("scaleProtocol");
    double scaleBaud = defaultNumber("scaleBaud");
    double scaleDataBits = defaultNumber("scaleDataBits");
    std::string scaleParity = defaultText("scaleParity");
    double scaleStopBits = defaultNumber("scaleStopBits");
    double scaleWait = defaultNumber("scaleWait"); // seconds a weight may take to settle

    // ---- Prices ----------------------------------------------------------------------
    FactorMap spotPrices; // US dollars per troy ounce for each of the 14 choices, 0 while unknown
    std::optional<std::string> lastUpdated;
    RateMap currencyRates;
    // When this program last received prices, by its own clock: their age is counted from
    // here. Absent until then (and for prices put in force without a time).
    std::optional<QDateTime> pricesFetchedAt;

    // ---- Melt value and query ----------------------------------------------------------
    std::string mvMetal = metalChoices().front();
    std::string mvPurity = defaultPurityFor(mvMetal);
    std::string mvUnit = defaultUnitFor(mvMetal, false);
    std::string mvWeight; // as typed
    WatchStyle mvWatchStyle;
    WeightedSel mvWeighted;
    NumSel mvNum;
    std::optional<std::string> mvMeltText;
    std::optional<std::string> mvAuctionText;
    // A weight, metal, purity or unit changed since the result was worked out.
    bool mvResultOutdated = false;
    std::optional<std::string> mvWeightedNote;
    std::optional<MathDetails> mathDetails;
    std::string queryOffer; // as typed
    std::optional<std::string> queryResult;

    // ---- Combination -------------------------------------------------------------------
    std::string ccMetal = metalChoices().front();
    std::string ccPurity = defaultPurityFor(ccMetal);
    std::string ccUnit = defaultUnitFor(ccMetal, true);
    std::string ccWeight; // as typed
    WatchStyle ccWatchStyle;
    WeightedSel ccWeighted;
    NumSel ccNum;
    std::vector<ComboItem> comboItems;
    std::optional<int> selectedCombo;
    std::string otherName; // the "Other" item's fields, as typed
    std::string otherPurity;
    std::string otherValue;
    DocumentKind documentKind = DocumentKind::invoice; // of the document view last opened

    // ---- Unit converter ----------------------------------------------------------------
    std::string ucValue; // as typed
    std::string ucFrom = "ozt";
    std::string ucTo = "dwt";
    std::optional<std::string> ucResult;

    // ---- Coin picker -------------------------------------------------------------------
    std::string numSearch;
    std::optional<ItemSection> numPickerFor; // the section whose coin the open picker edits

    // ---- Views -------------------------------------------------------------------------
    bool showSetup = false;
    bool showHelp = false;
    bool showMath = false;
    bool showTrends = false;
    bool showQuery = false;
    bool showOther = false;
    bool showInvoice = false;
    bool showDocuments = false;

    // A section's own inputs.
    const std::string& metal(ItemSection section) const { return section == ItemSection::Melt ? mvMetal : ccMetal; }
    const std::string& purity(ItemSection section) const { return section == ItemSection::Melt ? mvPurity : ccPurity; }
    const std::string& unit(ItemSection section) const { return section == ItemSection::Melt ? mvUnit : ccUnit; }
    const WatchStyle& watchStyle(ItemSection section) const
    {
        return section == ItemSection::Melt ? mvWatchStyle : ccWatchStyle;
    }
    const WeightedSel& weighted(ItemSection section) const
    {
        return section == ItemSection::Melt ? mvWeighted : ccWeighted;
    }
    const NumSel& num(ItemSection section) const { return section == ItemSection::Melt ? mvNum : ccNum; }
    // The text typed into field.
    const std::string& text(CalculatorField field) const;
    // Whether view is open.
    bool isOpen(CalculatorView view) const;
};

} // namespace orlix
