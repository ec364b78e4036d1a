/*
 * Builds and keeps current the input widgets for one item section: a two-column grid with the
 * metal picker on the left and a right-hand column that starts with the purity picker, then a
 * weight row with caption, field, scale button and unit picker. Rows for watch, weighted and coin
 * metals are created by the ensure functions the first time sync sees a metal of that rule kind.
 * Once created they stay in the layout and are only shown or hidden after that. Every pick and
 * edit is passed to the controller together with the card's section. The controller's signals then
 * call sync or syncCoin, which rebuild each picker's list and selection from the state.
 */
#include "cards/item_inputs_card.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "widgets/coin_controls.h"
#include "widgets/picker_widget.h"
#include "widgets/plain_label.h"
#include "widgets/scale_button.h"
#include "widgets/weighted_rows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace orlix {

namespace {

// An empty optional means the picker has no choice, and the fallback is sent instead; callers pass
// "" for purity and "ozt" for unit.
std::string pickedText(const std::optional<QString>& text, const char* fallback)
{
    return text ? text->toStdString() : std::string(fallback);
}

// The first line is the style's description followed by the gold share as a whole percent, e.g. a
// goldShare of 0.75 gives "· 75% " and the translated word; the second line gives the typical
// examples.
QString watchDescription(const WatchStyle& style, const std::string& language)
{
    return qtText(style.description + " · " + fixedDecimals(style.goldShare * 100, 0) + "% " +
                  orlix::tr(language, "watchGoldShare") + "\n" + orlix::tr(language, "watchTypical") + ": " +
                  style.typical);
}

// Returns the index of the first match, or -1 when item is not in list.
int positionOf(const std::vector<std::string>& list, const std::string& item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

// Only the Melt section gets the "mv" prefix; every other section, the combination included, gets
// "cc". The final sync fills the pickers from the state before any signal arrives.
ItemInputsCard::ItemInputsCard(CalculatorController& controller, ItemSection section, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _section(section)
    , _prefix(section == ItemSection::Melt ? QStringLiteral("mv") : QStringLiteral("cc"))
{
    // Combo decides the weight field, what Enter triggers, the unit picker's width and where a
    // coin's book line goes.
    const bool combo = section == ItemSection::Combo;
    setObjectName(_prefix + QStringLiteral("-item-inputs"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    _grid = new QGridLayout;
    column->addLayout(_grid);
    _grid->setHorizontalSpacing(8);
    // Equal stretch on both columns, so the metal picker and the right-hand column share the width
    // evenly.
    _grid->setColumnStretch(0, 1);
    _grid->setColumnStretch(1, 1);
    _metal = new PickerWidget(this);
    _metal->setObjectName(_prefix + QStringLiteral("-metal"));
    // A cleared metal pick is dropped and the controller keeps its metal, whereas a cleared purity
    // pick is sent as "".
    _metal->setOnChanged([this](const std::optional<QString>& choice) {
        if (choice)
            _controller.setMetal(_section, choice->toStdString());
    });
    _grid->addWidget(_metal, 0, 0, Qt::AlignTop);
    // This column widget is also the parent of the rows that ensureWatchRows, ensureWeightedRows
    // and ensureCoinRows append to _right later, so they stack under the purity picker.
    auto* right = new QWidget(this);
    _right = new QVBoxLayout(right);
    _right->setContentsMargins(0, 0, 0, 0);
    _purity = new PickerWidget(right);
    _purity->setObjectName(_prefix + QStringLiteral("-purity"));
    _purity->setOnChanged(
        [this](const std::optional<QString>& choice) { _controller.setPurity(_section, pickedText(choice, "")); });
    _right->addWidget(_purity);
    _grid->addWidget(right, 0, 1, Qt::AlignTop);

    _weightRow = new QGridLayout;
    column->addLayout(_weightRow);
    _weightRow->setHorizontalSpacing(8);
    // The caption above the field as the pickers beside it have theirs, so that the captions
    // of the row line up whatever the row's height.
    auto* weightBox = new QWidget(this);
    auto* weightColumn = new QVBoxLayout(weightBox);
    weightColumn->setContentsMargins(0, 0, 0, 0);
    weightColumn->setSpacing(3);
    _weightCaption = plainLabel(weightBox);
    _weightCaption->setProperty("role", "caption");
    weightColumn->addWidget(_weightCaption);
    _weight = new QLineEdit(weightBox);
    _weight->setObjectName(_prefix + QStringLiteral("-weight"));
    _weight->setPlaceholderText(QStringLiteral("0.00"));
    _weight->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _weightCaption->setBuddy(_weight);
    weightColumn->addWidget(_weight);
    // The weight box and the unit picker both span two grid rows and sit at the bottom, so their
    // fields line up even when a caption wraps.
    _weightRow->addWidget(weightBox, 0, 0, 2, 1, Qt::AlignBottom);
    const CalculatorField field = combo ? CalculatorField::CcWeight : CalculatorField::MvWeight;
    attachScaleButton(_controller, field, _prefix + QStringLiteral("-scale"), _weight, weightColumn);
    // Two-way link with the controller. The comparison in the handler below stops a change that
    // came from this field from being written back into it. Without it, setText would move the
    // cursor, and its own textChanged signal would send the same text to the controller again.
    connect(_weight, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { _controller.setFieldText(field, text.toStdString()); });
    connect(&_controller, &CalculatorController::fieldTextChanged, this, [this, field](CalculatorField changed) {
        const QString text = qtText(_controller.state().text(field));
        if (changed == field && _weight->text() != text)
            _weight->setText(text);
    });
    // Enter in the weight field does what the section's button does.
    if (combo)
        connect(_weight, &QLineEdit::returnPressed, &_controller, &CalculatorController::addComboItem);
    else
        connect(_weight, &QLineEdit::returnPressed, &_controller, &CalculatorController::calcMeltValue);
    _unit = new PickerWidget(this);
    _unit->setObjectName(_prefix + QStringLiteral("-unit"));
    _unit->setOnChanged(
        [this](const std::optional<QString>& choice) { _controller.setUnit(_section, pickedText(choice, "ozt")); });
    _weightRow->addWidget(_unit, 0, 1, 2, 1, Qt::AlignBottom);
    _weightRow->setColumnStretch(0, 1);
    // In the combination the unit picker keeps a fixed 100 pixels and the weight field takes the
    // remaining width; in the melt section the two columns share the width evenly.
    if (combo)
        _unit->setFixedWidth(100);
    else
        _weightRow->setColumnStretch(1, 1);
    // Only outside the combination is there a separate place under the weight row for the coin
    // book line; in the combination ensureCoinRows puts that line into grid row 4.
    if (!combo) {
        _bookPlace = new QVBoxLayout;
        _bookPlace->setContentsMargins(0, 0, 0, 0);
        column->addLayout(_bookPlace);
    }

    // Input changes for other sections are ignored; settings changes, such as a new language,
    // resync every card.
    connect(&_controller, &CalculatorController::itemInputsChanged, this, [this](ItemSection changed) {
        if (changed == _section)
            sync();
    });
    connect(&_controller, &CalculatorController::settingsChanged, this, &ItemInputsCard::sync);
    // Both handlers do nothing until the coin rows exist. The price handler is there because the
    // book value is shown in the display currency, which changes with prices.
    connect(&_controller, &CalculatorController::numismaticChanged, this, [this] {
        if (_coin)
            syncCoin(_controller.state().num(_section));
    });
    connect(&_controller, &CalculatorController::pricesChanged, this, [this] {
        if (_coinBook) // the book value in the display currency
            syncCoin(_controller.state().num(_section));
    });
    sync();
}

// Runs only once. The style picker goes into the right-hand column, and the watch purity picker
// and its note go into grid row 1 across both columns.
void ItemInputsCard::ensureWatchRows()
{
    if (_watchStyle)
        return;
    _watchStyle = new PickerWidget(_right->parentWidget());
    _watchStyle->setObjectName(_prefix + QStringLiteral("-watch-style"));
    _watchStyle->setTwoLine(true);
    // The picker returns only label text, so the style is found again by comparing menu labels;
    // the first style with that label wins, and text matching none is ignored.
    _watchStyle->setOnChanged([this](const std::optional<QString>& text) {
        if (!text)
            return;
        for (const WatchStyle& style : watchStyles()) {
            if (qtText(style.menuLabel()) == *text) {
                _controller.setWatchStyle(_section, style);
                return;
            }
        }
    });
    _right->addWidget(_watchStyle);

    _watchRow = new QWidget(this);
    auto* row = new QHBoxLayout(_watchRow);
    row->setContentsMargins(0, 0, 0, 0);
    _watchPurity = new PickerWidget(_watchRow);
    _watchPurity->setObjectName(_prefix + QStringLiteral("-watch-purity"));
    _watchPurity->setOnChanged(
        [this](const std::optional<QString>& choice) { _controller.setPurity(_section, pickedText(choice, "")); });
    row->addWidget(_watchPurity, 1, Qt::AlignBottom);
    _watchNote = plainLabel(_watchRow);
    _watchNote->setObjectName(_prefix + QStringLiteral("-watch-note"));
    _watchNote->setProperty("role", "small");
    _watchNote->setWordWrap(true);
    row->addWidget(_watchNote, 1, Qt::AlignBottom);
    _grid->addWidget(_watchRow, 1, 0, 1, 2);
}

void ItemInputsCard::ensureWeightedRows()
{
    if (_weighted)
        return;
    _weighted = new WeightedRows(_controller.weightedSel(_section), this, _right->parentWidget());
    _weighted->setObjectName(_prefix + QStringLiteral("-weighted-rows"));
    _weighted->stylePicker()->setObjectName(_prefix + QStringLiteral("-weighted-style"));
    // Grid row 2 holds the weighted rows, and their style picker joins the right-hand column.
    _weighted->onPurityPicked = [this](const std::string& purity) { _controller.notePurity(_section, purity); };
    // Any edit changes the weight's caption, and the last calculation's note no longer applies.
    _weighted->onEdited = [this] {
        // The note is cleared first, so that sync redraws the caption without the previous
        // calculation's note.
        _controller.clearWeightedNote();
        sync();
    };
    _right->addWidget(_weighted->stylePicker());
    _grid->addWidget(_weighted, 2, 0, 1, 2);
}

// The coin field joins the right-hand column, the date and grade drill-down takes grid row 3, and
// the book line goes to _bookPlace, or to grid row 4 when there is none.
void ItemInputsCard::ensureCoinRows()
{
    if (_coin)
        return;
    _coin = new CoinField(_right->parentWidget());
    _coin->setObjectName(_prefix + QStringLiteral("-coin"));
    // A tap only asks the controller to open its picker; the chosen coin arrives later through
    // numismaticChanged.
    _coin->setOnTap([this] { _controller.openNumPicker(_section); });
    _right->addWidget(_coin);

    _coinDates = new CoinDrillDown(this);
    _coinDates->setObjectName(_prefix + QStringLiteral("-coin-dates"));
    _coinDates->datePicker()->setObjectName(_prefix + QStringLiteral("-coin-date"));
    _coinDates->gradePicker()->setObjectName(_prefix + QStringLiteral("-coin-grade"));
    _coinDates->setOnDatePicked([this](const std::optional<QString>& picked) {
        if (picked)
            _controller.pickNumDate(_section, picked->toStdString());
    });
    _coinDates->setOnGradePicked([this](const std::optional<QString>& picked) {
        if (picked)
            _controller.pickNumGrade(_section, picked->toStdString());
    });
    _grid->addWidget(_coinDates, 3, 0, 1, 2);

    _coinBook = new CoinBookLine(this);
    _coinBook->setObjectName(_prefix + QStringLiteral("-coin-book"));
    if (_bookPlace)
        _bookPlace->addWidget(_coinBook);
    else
        _grid->addWidget(_coinBook, 4, 0, 1, 2);
}

// The metal list is metalChoices with otherChoice added at the end. The metal's rule kind decides
// which extra rows are built and shown.
void ItemInputsCard::sync()
{
    const CalculatorState& state = _controller.state();
    const std::string& language = state.language;
    const std::string& metal = state.metal(_section);
    const std::string& purity = state.purity(_section);
    std::vector<std::string> choices = metalChoices();
    choices.emplace_back(otherChoice);
    _metal->setDescription(qtText(orlix::tr(language, "metal")), qtTexts(choices), qtText(metal));

    const RuleKind kind = metalRule(metal).kind;
    const bool watch = kind == RuleKind::Watch;
    const bool weighted = kind == RuleKind::Weighted;
    const bool coin = kind == RuleKind::Numismatic;
    if (watch)
        ensureWatchRows();
    if (weighted)
        ensureWeightedRows();
    if (coin)
        ensureCoinRows();
    // The plain purity picker is shown only for metals whose rule is not watch, weighted or coin.
    // Extra rows built for another kind stay hidden but keep their widgets.
    _purity->setVisible(!watch && !weighted && !coin);
    if (_watchStyle) {
        _watchStyle->setVisible(watch);
        _watchRow->setVisible(watch);
    }
    if (_weighted) {
        _weighted->stylePicker()->setVisible(weighted);
        _weighted->setVisible(weighted);
    }
    if (_coin) {
        _coin->setVisible(coin);
        _coinDates->setVisible(coin);
        _coinBook->setVisible(coin);
    }
    // Hidden coin rows are not refreshed; they get new texts only when a coin metal is selected
    // again.
    if (coin)
        syncCoin(state.num(_section));

    // The purity picker falls back to the last label, the unit picker and the watch
    // purity row to the first; the state keeps its value until the user picks.
    const QStringList purities = qtTexts(purityLabels(metal));
    // Example: with purities "10K", "14K", "18K" and a state purity of "22K" or "", the picker
    // shows "18K". If the list is empty, the picker shows the state's purity as it is.
    const QString shownPurity =
        purities.contains(qtText(purity)) || purities.isEmpty() ? qtText(purity) : purities.last();
    _purity->setDescription(qtText(orlix::tr(language, "purity")), purities, shownPurity);
    if (_watchStyle) {
        const WatchStyle& style = state.watchStyle(_section);
        QStringList styles;
        for (const WatchStyle& each : watchStyles())
            styles << qtText(each.menuLabel());
        _watchStyle->setDescription(qtText(orlix::tr(language, "watchStyle")), styles, qtText(style.menuLabel()));
        // The watch purity list comes from the watch rule's own choice metal, not from the metal
        // picked above.
        _watchPurity->setDescription(qtText(orlix::tr(language, "purity")),
                                     qtTexts(purityLabels(metalRuleOf(RuleKind::Watch).choice)), qtText(purity));
        _watchNote->setText(watchDescription(style, language));
    }
    if (weighted)
        _weighted->sync(language, state.weightedSetup, purity);

    // Coins take a quantity caption, weighted metals a caption built from their weighted state,
    // and all other metals the weight caption.
    const char* caption = coin ? "numQty" : "weight";
    _weightCaption->setText(weighted ? qtText(weightedWeightCaption(state.weighted(_section), language))
                                     : qtText(orlix::tr(language, caption)));
    _unit->setDescription(qtText(orlix::tr(language, "unit")), qtTexts(unitItemsForMetal(metal)),
                          qtText(state.unit(_section)));
}

// Without a chosen type, the coin field shows a placeholder (true), checked in this order:
// catalogue not loaded, then loaded but with no types, then an invitation to pick.
void ItemInputsCard::syncCoin(const NumSel& sel)
{
    const NumismaticService& catalogue = _controller.numismatic();
    const auto text = [this](std::string_view key) { return _controller.uiText(key); };
    if (sel.type)
        _coin->setDescription(text("numCoin"), qtText(sel.type->label()), false);
    else
        _coin->setDescription(text("numCoin"),
                              !catalogue.loaded             ? text("numLoading")
                                  : catalogue.types.empty() ? text("numNoData")
                                                            : text("numPickCoin"),
                              true);

    QString dateCaption = text("numDate");
    if (sel.loadingDates)
        dateCaption += QStringLiteral(" …");
    // When the type has type-level values, an "any date" entry comes first and shifts the dates by
    // one. A dateIndex of -1 then selects that entry, otherwise nothing. Example: with that entry
    // and three labels, dateIndex 1 shows item 2. An index that is out of range shows no
    // selection.
    QStringList dateItems;
    const bool typeValues = sel.hasTypeValues();
    if (typeValues)
        dateItems << text("numAnyDate");
    const std::vector<std::string> labels = sel.dateLabels();
    for (const std::string& label : labels)
        dateItems << qtText(label);
    const int offset = typeValues ? 1 : 0;
    int shownDate = -1;
    if (sel.dateIndex == -1)
        shownDate = typeValues ? 0 : -1;
    else if (sel.dateIndex >= 0 && static_cast<std::size_t>(sel.dateIndex) < labels.size())
        shownDate = sel.dateIndex + offset;
    _coinDates->setDates(dateCaption, dateItems, shownDate);

    const std::vector<std::string> grades = sel.availableGrades();
    QStringList gradeItems;
    for (const std::string& code : grades)
        gradeItems << qtText(catalogue.gradeLabel(code));
    // The grade labels keep the order of the grade codes, so the code's position selects the
    // label; with no grade, or one not offered, the position is -1.
    _coinDates->setGrades(text("numGrade"), gradeItems, sel.grade ? positionOf(grades, *sel.grade) : -1);

    QStringList facts;
    // Facts appear only once a type is picked: the mintage when the current date has one, then the
    // catalogue's generated stamp, marked bundled when it is not live. The book line is always
    // written, with "—" when there is no value.
    if (sel.type) {
        if (const NumismaticDate* date = sel.currentDate(); date && !date->mintage.empty())
            facts << text("mathMintage") + QLatin1Char(' ') + qtText(date->mintage);
        if (!catalogue.generated.empty())
            facts << QStringLiteral("NGC ") + qtText(catalogue.generated) +
                    (catalogue.live ? QString() : QStringLiteral(" (bundled)"));
    }
    const auto book = sel.bookValue();
    _coinBook->setTexts(facts.join(QStringLiteral(" · ")),
                        text("book") + QLatin1Char(' ') +
                            (book ? _controller.displayMoney(*book) : QStringLiteral("—")));
}

} // namespace orlix
