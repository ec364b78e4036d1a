// The controller's work on the items: a section's inputs, the melt value and the query,
// the combination's lines and the coin picker.
#include "controllers/calculator_controller.h"

#include "base/conversions.h"
#include "base/qt_strings.h"

#include <algorithm>

namespace orlix {

namespace {

// Linear search for the first equal string, giving its index or -1 when it is absent. For example,
// {"1921", "1922"} with "1922" gives 1. pickNumDate treats -1 as an unknown label and ignores the
// pick.
int positionOf(const std::vector<std::string>& list, const std::string& item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

// ---- A section's item inputs ---------------------------------------------------------------

void CalculatorController::setMetal(ItemSection section, const std::string& choice)
{
    // The section decides which of the two parallel field sets is written: cc for the combination,
    // mv for the melt value. A new metal resets purity and unit to that metal's defaults, so a
    // purity or unit from the previous metal never survives the switch.
    const bool combo = section == ItemSection::Combo;
    (combo ? _state.ccMetal : _state.mvMetal) = choice;
    (combo ? _state.ccPurity : _state.mvPurity) = defaultPurityFor(choice); // none for "Other"
    (combo ? _state.ccUnit : _state.mvUnit) = defaultUnitFor(choice, combo);
    // The weighted note explains the melt result of the previous metal, so it is dropped and the
    // result area repainted before that result is marked outdated.
    if (!combo && _state.mvWeightedNote) {
        _state.mvWeightedNote.reset();
        Q_EMIT meltResultChanged();
    }
    // Only the melt section has a displayed result to mark. Combination lines keep the value they
    // were given when added.
    if (!combo)
        markMeltResultOutdated();
    Q_EMIT itemInputsChanged(section);
}

// Stores the purity through notePurity and then, for the melt section only, marks an on-screen
// result outdated.
void CalculatorController::setPurity(ItemSection section, const std::string& purity)
{
    notePurity(section, purity);
    if (section == ItemSection::Melt)
        markMeltResultOutdated();
    Q_EMIT itemInputsChanged(section);
}

// Writes the purity with no signal and no outdated mark, unlike setPurity. Any section other than
// Melt writes the combination's field.
void CalculatorController::notePurity(ItemSection section, const std::string& purity)
{
    (section == ItemSection::Melt ? _state.mvPurity : _state.ccPurity) = purity;
}

// fillFromScale calls this before writing the weight text, so a scale reading also marks the melt
// result outdated. Any section other than Melt writes ccUnit.
void CalculatorController::setUnit(ItemSection section, const std::string& unit)
{
    (section == ItemSection::Melt ? _state.mvUnit : _state.ccUnit) = unit;
    if (section == ItemSection::Melt)
        markMeltResultOutdated();
    Q_EMIT itemInputsChanged(section);
}

// Returns early when the result is already outdated, so meltResultChanged fires once per stale
// stretch. It also returns early when neither melt nor auction text exists to go stale.
void CalculatorController::markMeltResultOutdated()
{
    // Only a result on screen can stop matching its inputs; the next Calculate makes it match.
    if (_state.mvResultOutdated || (!_state.mvMeltText && !_state.mvAuctionText))
        return;
    _state.mvResultOutdated = true;
    Q_EMIT meltResultChanged();
}

// The style is stored per section and later copied into the MeltItem by calcMeltValue and
// addComboItem. Only itemInputsChanged is emitted.
void CalculatorController::setWatchStyle(ItemSection section, const WatchStyle& style)
{
    (section == ItemSection::Melt ? _state.mvWatchStyle : _state.ccWatchStyle) = style;
    Q_EMIT itemInputsChanged(section);
}

// Returns a reference into the state, so callers edit the section's weighted selection in place.
// The MeltItem built for valuation points at this same object.
WeightedSel& CalculatorController::weightedSel(ItemSection section)
{
    return section == ItemSection::Melt ? _state.mvWeighted : _state.ccWeighted;
}

// Emits meltResultChanged every time, whereas setMetal emits only when a note was present.
void CalculatorController::clearWeightedNote()
{
    _state.mvWeightedNote.reset();
    Q_EMIT meltResultChanged();
}

// ---- Melt value and query ----------------------------------------------------------------

void CalculatorController::calcMeltValue()
{
    // The checks run in order: a parsable weight, then for a numismatic metal a picked coin that
    // has a book value, then the valuation. The first failure alerts and returns, leaving the
    // previous result texts and their outdated flag untouched.
    CalculatorState& s = _state;
    const auto weight = parseNumber(s.mvWeight);
    if (!weight) {
        say("alertInvalidInput", "alertValidWeight", CalculatorField::MvWeight);
        return;
    }
    // A numismatic metal is valued by the coin's book value, so without a coin type, or without a
    // value for it, there is nothing to price.
    const bool coin = metalRule(s.mvMetal).kind == RuleKind::Numismatic;
    if (coin && !s.mvNum.type) {
        Q_EMIT alert(qtText(s.mvMetal), uiText("numSelectCoin"));
        return;
    }
    if (coin && !s.mvNum.bookValue()) {
        Q_EMIT alert(qtText(s.mvMetal), uiText("numNoValue"));
        return;
    }
    // The item holds a pointer to the state's weighted selection rather than a copy of it.
    const MeltItem item {s.mvMetal, s.mvPurity, s.mvUnit, *weight, s.mvWatchStyle, &s.mvWeighted, s.mvNum.bookValue()};
    const PricingSettings settings = pricingSettings();
    const Valuation valued = valueItem(item, settings, s.spotPrices);
    // A missing value flagged outOfRange blames the weight. Any other missing value is reported as
    // a purity problem.
    if (!valued.value) {
        if (valued.outOfRange)
            say("alertInvalidInput", "alertValidWeight", CalculatorField::MvWeight);
        else
            say("alertInvalidPurity", "alertSelectPurity");
        return;
    }
    const double melt = *valued.value;
    // The coin facts are always gathered but are handed to explainMelt only for a numismatic
    // metal.
    const CoinFacts facts = numCoinFacts(s.mvNum);
    // fc formats a USD amount through displayMoney. The same formatter produces the shown result,
    // the formula and the bid, so their figures agree.
    const MoneyText fc = [this](double usd) { return displayMoney(usd).toStdString(); };
    const MeltExplanation explained =
        explainMelt(valued, item, settings, s.spotPrices, fc, s.language, coin ? &facts : nullptr);
    // When no bid comes back, the auction text becomes nullopt rather than keeping the previous
    // run's value.
    const auto bid = auctionMaxBid(melt, s.auctionPremium, s.pad);
    const std::string meltText = fc(melt);
    const std::optional<std::string> bidText = bid ? std::optional<std::string>(fc(*bid)) : std::nullopt;
    s.mvMeltText = meltText;
    s.mvAuctionText = bidText;
    // The new texts match the inputs again, which clears the flag that markMeltResultOutdated
    // sets.
    s.mvResultOutdated = false;
    s.mvWeightedNote = explained.weightedNote;
    MathDetails details;
    // The time uses a fixed US English locale in short format, whatever the UI language is.
    details.time = QLocale(QLocale::English, QLocale::UnitedStates)
                       .toString(_clock.now().time(), QLocale::ShortFormat)
                       .toStdString();
    details.rows = explained.rows;
    // The formula receives the same formatted text that is shown as the result.
    details.formula = explained.formula(meltText);
    details.result = meltText;
    details.auctionMaxBid = bidText;
    s.mathDetails = details;
    Q_EMIT meltResultChanged();
}

// Each opening starts blank: the offer field is cleared and any previous percentage is dropped
// before the view opens.
void CalculatorController::openQuery()
{
    clearField(CalculatorField::QueryOffer);
    if (_state.queryResult) {
        _state.queryResult.reset();
        Q_EMIT queryResultChanged();
    }
    setViewOpen(CalculatorView::Query, true);
}

// Uses the melt section's inputs (metal, purity, unit, weight, coin) and compares the typed offer
// with the valuation's base, not its final value.
void CalculatorController::calcQueryPercentage()
{
    const CalculatorState& s = _state;
    const auto offer = parseNumber(s.queryOffer);
    // The offer is typed in the display currency. Multiplying by currencyFactor turns it into USD
    // for the range check, and the same conversion is used in the percentage below.
    if (!offer || !isItemAmount(*offer * currencyFactor())) {
        say("alertInvalidInput", "alertValidValue", CalculatorField::QueryOffer);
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
    // One check covers both coin failures: with no type the message is numSelectCoin, and with a
    // type that has no value it is numNoValue.
    if (rule.kind == RuleKind::Numismatic && !s.mvNum.bookValue()) {
        Q_EMIT alert(qtText(s.mvMetal), uiText(s.mvNum.type ? "numNoValue" : "numSelectCoin"));
        return;
    }
    const MeltItem item {s.mvMetal, s.mvPurity, s.mvUnit, *weight, s.mvWatchStyle, &s.mvWeighted, s.mvNum.bookValue()};
    const Valuation valued = valueItem(item, pricingSettings(), s.spotPrices);
    if (!valued.value) {
        if (valued.outOfRange)
            say("alertInvalidInput", "alertValidWeight");
        else
            say("alertInvalidPurity", "alertSelectPurity");
        return;
    }
    const double base = valued.base;
    const char* basis = rule.kind == RuleKind::Numismatic ? "book" : "spot";
    // Guards the division below.
    if (base == 0) {
        say("alertNoPrice", "alertSpotZero");
        return;
    }
    // For example, an offer of 450 with a factor of 1 against a base of 600 gives 75, shown as
    // "75.0% of spot". A numismatic metal says "book" instead.
    const double pct = ((*offer * currencyFactor()) / base) * 100;
    _state.queryResult = fixedDecimals(pct, 1) + "% of " + basis;
    Q_EMIT queryResultChanged();
}

// ---- Combination -------------------------------------------------------------------------

void CalculatorController::appendLine(ComboItem line)
{
    // The new line is always last, so its index is size minus one. The signal lets views insert
    // one row instead of rebuilding.
    _state.comboItems.push_back(std::move(line));
    Q_EMIT comboLineAdded(static_cast<int>(_state.comboItems.size()) - 1);
}

// The weight is checked first, even for "Other", because addOtherItem reads the same combination
// weight field.
void CalculatorController::addComboItem()
{
    CalculatorState& s = _state;
    const auto weight = parseNumber(s.ccWeight);
    if (!weight) {
        say("alertInvalidInput", "alertValidWeight", CalculatorField::CcWeight);
        return;
    }
    const MetalRule& rule = metalRule(s.ccMetal);
    // An "Other" metal has no rule to price it, so no line is added here. The Other form is
    // cleared and opened, and addOtherItem finishes the line.
    if (rule.kind == RuleKind::Other) {
        for (CalculatorField field :
             {CalculatorField::OtherName, CalculatorField::OtherPurity, CalculatorField::OtherValue})
            clearField(field);
        setViewOpen(CalculatorView::Other, true);
        return;
    }
    const bool coin = rule.kind == RuleKind::Numismatic;
    if (coin && !s.ccNum.type) {
        Q_EMIT alert(qtText(s.ccMetal), uiText("numSelectCoin"));
        return;
    }
    if (coin && !s.ccNum.bookValue()) {
        Q_EMIT alert(qtText(s.ccMetal), uiText("numNoValue"));
        return;
    }
    // w is the typed gross weight. Weighted lines replace it with the estimated share below.
    const double w = *weight;
    const MeltItem item {s.ccMetal, s.ccPurity, s.ccUnit, w, s.ccWatchStyle, &s.ccWeighted, s.ccNum.bookValue()};
    const Valuation valued = valueItem(item, pricingSettings(), s.spotPrices);
    if (!valued.value) {
        if (valued.outOfRange)
            say("alertInvalidInput", "alertValidWeight", CalculatorField::CcWeight);
        else
            say("alertInvalidPurity", "alertSelectPurity");
        return;
    }
    ComboItem line;
    line.metal = s.ccMetal;
    line.purity = s.ccPurity;
    line.weight = w;
    line.unit = s.ccUnit;
    line.valueUsd = *valued.value;
    switch (rule.kind) {
    // For example, 100 g typed with a share of 0.6 gives a line weight of 60. WeightedLine keeps
    // the 100 as grossWeight, and the journal later stores these details as JSON.
    case RuleKind::Weighted: {
        // The line shows the estimated sterling weight, and reports the base metal to the shop.
        const double share = valued.weighted->share;
        const int pieces = s.ccWeighted.pieces();
        line.weight = w * share;
        // A Weighted rule is expected to carry a base metal. value() throws
        // std::bad_optional_access when it is empty.
        line.shopMetal = std::string(baseMetalInfo(rule.baseMetal.value()).name);
        line.metal = weightedComboLabel(s.ccWeighted.style, pieces, s.ccWeighted.shell(), share);
        line.weighted = WeightedLine {s.ccWeighted.style.key, share, pieces, s.ccWeighted.shell(), w};
        break;
    }
    case RuleKind::Numismatic:
        line.metal = s.ccNum.type->name;
        // A dateIndex of -1 means any date, so only a specific date is appended to the coin's
        // name.
        if (s.ccNum.dateIndex >= 0)
            line.metal += " " + numDateLabel(s.ccNum);
        // For coins the purity column shows the grade's label. With no grade, an empty code is
        // looked up.
        line.purity = _numismatic->gradeLabel(s.ccNum.grade.value_or(std::string()));
        break;
    case RuleKind::Watch: line.metal = "Watch: " + s.ccWatchStyle.menuLabel(); break;
    // BullionOffset lines show no purity.
    case RuleKind::BullionOffset: line.purity.clear(); break;
    // When the rule lists no purities, SizedPieces lines show ".999". Otherwise they show the
    // first listed label.
    case RuleKind::SizedPieces: line.purity = rule.purities.empty() ? ".999" : rule.purities.front().label; break;
    default: break;
    }
    // Only the weight is cleared, so metal, purity and unit stay ready for the next similar line.
    clearField(CalculatorField::CcWeight);
    appendLine(std::move(line));
}

void CalculatorController::addOtherItem()
{
    const CalculatorState& s = _state;
    const QString name = qtText(s.otherName).trimmed();
    if (name.isEmpty()) {
        say("alertInvalidInput", "alertMetalName", CalculatorField::OtherName);
        return;
    }
    const auto value = parseNumber(s.otherValue);
    // Typed in the display currency; beyond what one item may be worth it is mistyped.
    if (!value || !isItemAmount(*value * currencyFactor())) {
        say("alertInvalidInput", "alertValidValue", CalculatorField::OtherValue);
        return;
    }
    // An empty or unparsable weight becomes 0. It is accepted only if isItemWeight allows 0 for
    // the chosen unit.
    const double weight = parseNumber(s.ccWeight).value_or(0);
    if (!isItemWeight(s.ccUnit, weight)) {
        say("alertInvalidInput", "alertValidWeight", CalculatorField::CcWeight);
        return;
    }
    const QString purity = qtText(s.otherPurity).trimmed();
    ComboItem line;
    line.metal = name.toStdString();
    // A blank purity is stored as "N/A".
    line.purity = purity.isEmpty() ? std::string("N/A") : purity.toStdString();
    line.weight = weight;
    line.unit = s.ccUnit;
    line.valueUsd = *value * currencyFactor(); // typed in the display currency
    clearField(CalculatorField::CcWeight);
    appendLine(std::move(line));
    // The form closes only after the line is appended. Every failure above returns early and
    // leaves it open with what was typed.
    setViewOpen(CalculatorView::Other, false);
}

// The selection is cleared before the bounds check. A stale selection is therefore dropped even
// when nothing is removed and no signal fires.
void CalculatorController::removeComboItem()
{
    if (!_state.selectedCombo) {
        say("alertNoSelection", "alertSelectItem");
        return;
    }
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

// Picking the selected line again deselects it. The signal carries the old and new index, with -1
// for none, so views can repaint just those two rows.
void CalculatorController::selectComboLine(int index)
{
    const int before = _state.selectedCombo.value_or(-1);
    if (_state.selectedCombo && *_state.selectedCombo == index)
        _state.selectedCombo.reset();
    else
        _state.selectedCombo = index;
    Q_EMIT comboSelectionChanged(before, _state.selectedCombo.value_or(-1));
}

// Replaces every line at once. The selection is dropped because its index may no longer point at
// the same line.
void CalculatorController::setComboItems(std::vector<ComboItem> items)
{
    _state.comboItems = std::move(items);
    _state.selectedCombo.reset();
    Q_EMIT comboReset();
}

void CalculatorController::openDocument(DocumentKind kind)
{
    // A document without a line would be a $0.00 document that uses up a number.
    if (_state.comboItems.empty()) {
        say("alertNoItemsTitle", "alertNoItemsForDocument");
        return;
    }
    if (pricesStale()) {
        // Dereferences priceAge(), so pricesStale() is relied on to mean an age is known. The
        // signal carries the kind so the answer can reopen the same document.
        Q_EMIT refreshFirst(kind, qtText(ageSpan(_state.language, *priceAge())));
        return;
    }
    continueDocument(kind, false);
}

// With refresh true, the prices are refreshed before the invoice view opens. With false, the
// current prices are kept.
void CalculatorController::continueDocument(DocumentKind kind, bool refresh)
{
    // The lines keep their values; the fresh prices are the ones the document can print.
    if (refresh)
        refreshPrices();
    // Stored in the state so the invoice view can read which kind to build when it opens.
    _state.documentKind = kind;
    setViewOpen(CalculatorView::Invoice, true);
}

// ---- Numismatics -------------------------------------------------------------------------

void CalculatorController::setNumismatic(NumismaticService& numismatic)
{
    // Keeps a non-owning pointer. The other numismatic methods dereference it without a null
    // check, so it must be set before any of them run.
    _numismatic = &numismatic;
    Q_EMIT numismaticChanged();
}

void CalculatorController::loadNumismatic()
{
    // The controller is the context: once it has gone, nothing is reported.
    _numismatic->load(this, [this] { Q_EMIT numismaticChanged(); });
}

// Refuses until the service has loaded and has at least one type. numPickerFor records which
// section the pick will go to.
void CalculatorController::openNumPicker(ItemSection section)
{
    if (!_numismatic->loaded) {
        Q_EMIT alert(qtText(numismaticTitle()), uiText("numLoading"));
        return;
    }
    if (_numismatic->types.empty()) {
        Q_EMIT alert(qtText(numismaticTitle()), uiText("numNoData"));
        return;
    }
    clearField(CalculatorField::NumSearch);
    _state.numPickerFor = section;
    Q_EMIT viewsChanged();
}

void CalculatorController::closeNumPicker()
{
    if (!_state.numPickerFor)
        return;
    _state.numPickerFor.reset();
    Q_EMIT viewsChanged();
}

// Ignored when no picker is open or the index is past the loaded types.
void CalculatorController::pickNumType(std::size_t index)
{
    if (!_state.numPickerFor || index >= _numismatic->types.size())
        return;
    selectNumType(*_state.numPickerFor, _numismatic->types[index]);
}

// Dates already known are used at once. Otherwise loadingDates is set and the dates are requested,
// and the reply is ignored if a different type pointer has been picked meanwhile.
void CalculatorController::selectNumType(ItemSection section, const std::shared_ptr<NumismaticType>& type)
{
    NumSel& sel = numSel(section);
    const bool known = type->dates.has_value();
    sel.type = type;
    sel.dates = known ? *type->dates : std::vector<NumismaticDate> {};
    sel.dateIndex = -1;
    // The default grade is chosen after dateIndex is reset to -1, so it reflects the values for no
    // specific date.
    sel.grade = NumSel::defaultGrade(sel.currentValues(), type->grades);
    sel.loadingDates = !known;
    // The picker closes on any selection. viewsChanged fires only if it was open, since this
    // method can also be called with no picker shown.
    const bool pickerWasOpen = _state.numPickerFor.has_value();
    _state.numPickerFor.reset();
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
        // Without type-wide values, "any date" is not a choice pickNumDate accepts. The first
        // fetched date is therefore picked and the grade chosen again for it.
        if (type->typeValues.empty() && !dates.empty()) {
            current.dateIndex = 0;
            current.grade = NumSel::defaultGrade(current.currentValues(), type->grades);
        }
        Q_EMIT itemInputsChanged(section);
    });
}

void CalculatorController::clearNumSel(ItemSection section)
{
    // Replaces the section's selection with a default NumSel.
    numSel(section) = NumSel {};
    Q_EMIT itemInputsChanged(section);
}

// The "any date" label maps to index -1 only when the type has type-wide values. Any other label
// must be one of the date labels, or the pick is ignored.
void CalculatorController::pickNumDate(ItemSection section, const std::string& label)
{
    NumSel& sel = numSel(section);
    if (!sel.type)
        return;
    int index = -1;
    if (!(sel.hasTypeValues() && qtText(label) == uiText("numAnyDate"))) {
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

// Matches by displayed label rather than by code. A label not among the available grades changes
// nothing and emits nothing.
void CalculatorController::pickNumGrade(ItemSection section, const std::string& label)
{
    NumSel& sel = numSel(section);
    for (const std::string& code : sel.availableGrades()) {
        if (_numismatic->gradeLabel(code) == label) {
            sel.grade = code;
            Q_EMIT itemInputsChanged(section);
            return;
        }
    }
}

// Returns empty for no type or an index outside the labels. An index of -1 returns the translated
// "any date" text.
std::string CalculatorController::numDateLabel(const NumSel& sel) const
{
    if (!sel.type)
        return {};
    if (sel.dateIndex == -1)
        return uiText("numAnyDate").toStdString();
    const std::vector<std::string> labels = sel.dateLabels();
    if (sel.dateIndex < 0 || static_cast<std::size_t>(sel.dateIndex) >= labels.size())
        return {};
    return labels[static_cast<std::size_t>(sel.dateIndex)];
}

// Tolerates a missing type, leaving label and agwOz at their defaults. Mintage is filled only when
// a specific date is current.
CoinFacts CalculatorController::numCoinFacts(const NumSel& sel) const
{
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
