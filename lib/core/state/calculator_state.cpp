/*
 * Sets the calculator state's starting values and maps the field and view enums onto its members,
 * so callers can ask for one by enum instead of naming the member.
 */
#include "state/calculator_state.h"

#include <string_view>

namespace orlix {

CalculatorState::CalculatorState()
    : mvWatchStyle(watchStyles().front())
    , ccWatchStyle(watchStyles().front())
{
    // Every metal choice starts at 0, the unknown price, so each choice has a key in spotPrices
    // from the start.
    for (const std::string& choice : metalChoices())
        spotPrices[choice] = 0.0;
    // A demo build reads the sample scale until the settings name another port (or none).
    if (const std::string_view demoScale = ORLIX_DEMO_SCALE_PORT; !demoScale.empty()) {
        scalePort = demoScale;
        scaleProtocol = "mtsics";
    }
}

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
    // NumSearch falls through to the final return, which also gives every path a return.
    case CalculatorField::NumSearch: break;
    }
    return numSearch;
}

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
    case CalculatorView::Documents: return showDocuments;
    // The coin picker counts as open whenever numPickerFor names a section.
    case CalculatorView::CoinPicker: break;
    }
    return numPickerFor.has_value();
}
} // namespace orlix
