// Numismatic coins on the calculator's state: the catalogue load at start-up, the coin
// field, date and grade pickers and book line of both sections, and the coin picker.
#include "screens/calculator_screen.h"

#include "i18n.h"
#include "widgets/coin_controls.h"
#include "widgets/coin_picker.h"
#include "widgets/overlay_layer.h"
#include "widgets/picker_widget.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace orlix {

namespace {

const QString numismaticTitle = QStringLiteral("Gold - Numismatic");

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The second line of a picker row: denomination · years · gold weight.
QString rowDetail(const NumismaticType& type)
{
    QString detail;
    if (!type.denomination.empty())
        detail += q(type.denomination) + QStringLiteral(" · ");
    return detail + q(type.years) + QStringLiteral(" · ") + q(fixedDecimals(type.agwOz, 4)) + QStringLiteral(" ozt");
}

int positionOf(const std::vector<std::string>& list, const std::string& item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

void CalculatorScreen::wireNumismatics()
{
    // Every change of the search text filters the open picker's list.
    connect(_numSearchCtrl, &QLineEdit::textChanged, this,
            [this](const QString& text) { setState([&] { _numSearch = text.toStdString(); }); });
    setViewBuilder(View::CoinPicker, [](CalculatorScreen& screen) { return screen.buildNumCoinModal(); });
}

void CalculatorScreen::loadNumismatic()
{
    // The screen is the context: once it has gone, nothing is redrawn.
    _numismatic->load(this, [this] { setState([] {}); });
}

void CalculatorScreen::openNumPicker(NumSel& sel)
{
    if (!_numismatic->loaded) {
        showAlert(numismaticTitle, uiText("numLoading"));
        return;
    }
    if (_numismatic->types.empty()) {
        showAlert(numismaticTitle, uiText("numNoData"));
        return;
    }
    {
        const QSignalBlocker quiet(_numSearchCtrl);
        _numSearchCtrl->clear();
    }
    setState([&] {
        _numSearch.clear();
        _numModalSel = &sel;
    });
}

void CalculatorScreen::selectNumType(NumSel& sel, const std::shared_ptr<NumismaticType>& type)
{
    const bool known = type->dates.has_value();
    setState([&] {
        sel.type = type;
        sel.dates = known ? *type->dates : std::vector<NumismaticDate> {};
        sel.dateIndex = -1;
        sel.grade = NumSel::defaultGrade(sel.currentValues(), type->grades);
        sel.loadingDates = !known;
        _numModalSel = nullptr;
    });
    if (known)
        return;
    // The selections live as long as the screen, the screen is the answer's context.
    _numismatic->datesFor(type, this, [this, &sel, type](const std::vector<NumismaticDate>& dates) {
        if (sel.type != type)
            return; // another coin was picked meanwhile
        setState([&] {
            sel.dates = dates;
            sel.loadingDates = false;
            if (type->typeValues.empty() && !dates.empty()) {
                sel.dateIndex = 0;
                sel.grade = NumSel::defaultGrade(sel.currentValues(), type->grades);
            }
        });
    });
}

std::string CalculatorScreen::numDateLabel(const NumSel& sel) const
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

CoinFacts CalculatorScreen::numCoinFacts(const NumSel& sel) const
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

// ---- The controls of a section -------------------------------------------------------

CoinField* CalculatorScreen::buildNumCoinField(NumSel& sel)
{
    auto* field = new CoinField;
    field->setOnTap([this, &sel] { openNumPicker(sel); });
    return field;
}

CoinDrillDown* CalculatorScreen::buildNumDrillDown(NumSel& sel)
{
    auto* drillDown = new CoinDrillDown;
    drillDown->setOnDatePicked([this, &sel](const std::optional<QString>& picked) { pickNumDate(sel, picked); });
    drillDown->setOnGradePicked([this, &sel](const std::optional<QString>& picked) { pickNumGrade(sel, picked); });
    return drillDown;
}

CoinBookLine* CalculatorScreen::buildNumBookLine()
{
    return new CoinBookLine;
}

void CalculatorScreen::pickNumDate(NumSel& sel, const std::optional<QString>& picked)
{
    if (!sel.type || !picked)
        return;
    int index = -1;
    if (!(sel.hasTypeValues() && *picked == uiText("numAnyDate"))) {
        index = positionOf(sel.dateLabels(), picked->toStdString());
        if (index < 0)
            return;
    }
    setState([&] {
        sel.dateIndex = index;
        // The grade stays when the new date has a value for it.
        if (!sel.grade || !valueOf(sel.currentValues(), *sel.grade))
            sel.grade = NumSel::defaultGrade(sel.currentValues(), sel.type->grades);
    });
}

void CalculatorScreen::pickNumGrade(NumSel& sel, const std::optional<QString>& picked)
{
    if (!picked)
        return;
    const std::vector<std::string> codes = sel.availableGrades();
    for (const std::string& code : codes) {
        if (q(_numismatic->gradeLabel(code)) == *picked) {
            setState([&] { sel.grade = code; });
            return;
        }
    }
}

void CalculatorScreen::syncNumControls(const NumSel& sel, CoinField* field, CoinDrillDown* drillDown,
                                       CoinBookLine* bookLine)
{
    const NumismaticService& catalogue = *_numismatic;
    if (field) {
        if (sel.type)
            field->setDescription(uiText("numCoin"), q(sel.type->label()), false);
        else
            field->setDescription(uiText("numCoin"),
                                  !catalogue.loaded             ? uiText("numLoading")
                                      : catalogue.types.empty() ? uiText("numNoData")
                                                                : uiText("numPickCoin"),
                                  true);
    }

    if (drillDown) {
        QString dateCaption = uiText("numDate");
        if (sel.loadingDates)
            dateCaption += QStringLiteral(" …");
        QStringList dateItems;
        const bool typeValues = sel.hasTypeValues();
        if (typeValues)
            dateItems << uiText("numAnyDate");
        const std::vector<std::string> labels = sel.dateLabels();
        for (const std::string& label : labels)
            dateItems << q(label);
        const int offset = typeValues ? 1 : 0;
        int shownDate = -1;
        if (sel.dateIndex == -1)
            shownDate = typeValues ? 0 : -1;
        else if (sel.dateIndex >= 0 && static_cast<std::size_t>(sel.dateIndex) < labels.size())
            shownDate = sel.dateIndex + offset;
        drillDown->setDates(dateCaption, dateItems, shownDate);

        const std::vector<std::string> grades = sel.availableGrades();
        QStringList gradeItems;
        for (const std::string& code : grades)
            gradeItems << q(catalogue.gradeLabel(code));
        drillDown->setGrades(uiText("numGrade"), gradeItems, sel.grade ? positionOf(grades, *sel.grade) : -1);
    }

    if (bookLine) {
        QStringList facts;
        if (sel.type) {
            if (const NumismaticDate* date = sel.currentDate(); date && !date->mintage.empty())
                facts << uiText("mathMintage") + QLatin1Char(' ') + q(date->mintage);
            if (!catalogue.generated.empty())
                facts << QStringLiteral("NGC ") + q(catalogue.generated) +
                        (catalogue.live ? QString() : QStringLiteral(" (bundled)"));
        }
        const auto book = sel.bookValue();
        bookLine->setTexts(facts.join(QStringLiteral(" · ")),
                           uiText("book") + QLatin1Char(' ') + (book ? displayMoney(*book) : QStringLiteral("—")));
    }
}

// ---- The coin picker -------------------------------------------------------------------

QWidget* CalculatorScreen::buildNumCoinModal()
{
    if (!_numModalSel)
        return nullptr;
    auto* card = new CoinPickerCard(_numSearchCtrl, this);
    _numSearchCtrl->setObjectName(QStringLiteral("coin-picker-search"));
    const auto close = [this] { setState([this] { _numModalSel = nullptr; }); };
    card->onClose = close;
    card->onPicked = [this](std::size_t index) {
        if (!_numModalSel || index >= _numismatic->types.size())
            return;
        const std::shared_ptr<NumismaticType> type = _numismatic->types[index];
        selectNumType(*_numModalSel, type);
    };

    auto* layer = new TapOutsideLayer(this, card, close);
    layer->setObjectName(QStringLiteral("coin-picker-layer"));
    layer->lend(_numSearchCtrl);

    _shownNumSearch.reset(); // the first sync fills the list
    auto sync = [this, card] {
        if (!_numModalSel)
            return;
        const NumismaticService& catalogue = *_numismatic;
        card->setTexts(numismaticTitle,
                       QString::number(catalogue.types.size()) + QStringLiteral(" coins · ") + q(catalogue.source),
                       uiText("numSearch"), uiText("close"));
        if (_shownNumSearch == _numSearch)
            return;
        _shownNumSearch = _numSearch;
        std::vector<CoinPickerRow> rows;
        const std::string chosenKey = _numModalSel->type ? _numModalSel->type->key : std::string();
        const bool anyChosen = _numModalSel->type != nullptr;
        const std::string* country = nullptr;
        for (const std::size_t index : filterTypes(catalogue.types, searchQuery(_numSearch))) {
            const NumismaticType& type = *catalogue.types[index];
            if (!country || *country != type.country) {
                country = &type.country;
                rows.push_back({true, q(type.country), QString(), 0, false});
            }
            rows.push_back({false, q(type.name), rowDetail(type), index, anyChosen && type.key == chosenKey});
        }
        card->setRows(rows);
    };
    sync();
    connect(this, &CalculatorScreen::redrawn, card, sync);
    _numSearchCtrl->setFocus();
    return layer;
}

} // namespace orlix
