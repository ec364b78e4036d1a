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
    setViewBuilder(View::CoinPicker, [](CalculatorScreen& screen) { return screen.buildNumCoinModal(); });
}

// ---- The controls of a section -------------------------------------------------------

CoinField* CalculatorScreen::buildNumCoinField(ItemSection section)
{
    auto* field = new CoinField;
    field->setOnTap([this, section] { _controller->openNumPicker(section); });
    return field;
}

CoinDrillDown* CalculatorScreen::buildNumDrillDown(ItemSection section)
{
    auto* drillDown = new CoinDrillDown;
    drillDown->setOnDatePicked([this, section](const std::optional<QString>& picked) {
        if (picked)
            _controller->pickNumDate(section, picked->toStdString());
    });
    drillDown->setOnGradePicked([this, section](const std::optional<QString>& picked) {
        if (picked)
            _controller->pickNumGrade(section, picked->toStdString());
    });
    return drillDown;
}

CoinBookLine* CalculatorScreen::buildNumBookLine()
{
    return new CoinBookLine;
}

void CalculatorScreen::syncNumControls(const NumSel& sel, CoinField* field, CoinDrillDown* drillDown,
                                       CoinBookLine* bookLine)
{
    const NumismaticService& catalogue = _controller->numismatic();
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
    if (!state().numModalFor)
        return nullptr;
    auto* card = new CoinPickerCard(_numSearchCtrl, this);
    _numSearchCtrl->setObjectName(QStringLiteral("coin-picker-search"));
    const auto close = [this] { _controller->closeNumPicker(); };
    card->onClose = close;
    card->onPicked = [this](std::size_t index) { _controller->pickNumType(index); };

    auto* layer = new TapOutsideLayer(this, card, close);
    layer->setObjectName(QStringLiteral("coin-picker-layer"));
    layer->lend(_numSearchCtrl);

    _shownNumSearch.reset(); // the first sync fills the list
    auto sync = [this, card] {
        const CalculatorState& s = state();
        if (!s.numModalFor)
            return;
        const NumSel& sel = s.num(*s.numModalFor);
        const NumismaticService& catalogue = _controller->numismatic();
        card->setTexts(numismaticTitle,
                       QString::number(catalogue.types.size()) + QStringLiteral(" coins · ") + q(catalogue.source),
                       uiText("numSearch"), uiText("close"));
        if (_shownNumSearch == s.numSearch)
            return;
        _shownNumSearch = s.numSearch;
        std::vector<CoinPickerRow> rows;
        const std::string chosenKey = sel.type ? sel.type->key : std::string();
        const bool anyChosen = sel.type != nullptr;
        const std::string* country = nullptr;
        for (const std::size_t index : filterTypes(catalogue.types, searchQuery(s.numSearch))) {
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
