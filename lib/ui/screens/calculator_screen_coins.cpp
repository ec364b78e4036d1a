// The coin picker over the calculator: the catalogue's coins by country, filtered by the
// search, for the section whose coin field was tapped.
#include "screens/calculator_screen.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "widgets/coin_picker.h"
#include "widgets/view_layer.h"

#include <QLineEdit>
#include <QListWidget>

namespace orlix {

namespace {

// The second line of a picker row: denomination · years · gold weight.
QString rowDetail(const NumismaticType& type)
{
    // The denomination and its separator are left out when empty, so such a row starts with the
    // years, e.g. "1908 · <weight> ozt".
    QString detail;
    if (!type.denomination.empty())
        detail += qtText(type.denomination) + QStringLiteral(" · ");
    return detail + qtText(type.years) + QStringLiteral(" · ") + qtText(fixedDecimals(type.agwOz, 4)) +
        QStringLiteral(" ozt");
}

} // namespace

void CalculatorScreen::wireNumismatics()
{
    // The view stack calls this builder when the coin picker is to be shown.
    _viewStack->setBuilder(View::CoinPicker, [this] { return buildNumCoinView(); });
}

// ---- The coin picker -------------------------------------------------------------------

QWidget* CalculatorScreen::buildNumCoinView()
{
    // With no section waiting for a coin there is nothing to pick for, so no layer is built.
    if (!state().numPickerFor)
        return nullptr;
    // Shared by a tap outside the card and the card's own close button, so both close through the
    // controller.
    const auto close = [this] { _controller->closeNumPicker(); };
    auto* layer = new TapOutsideLayer(this, nullptr, close);
    layer->setObjectName(QStringLiteral("coin-picker-layer"));
    // The search field belongs to the screen and is reused on every opening; the card only places
    // it.
    auto* card = new CoinPickerCard(_numSearchCtrl, this, layer);
    _numSearchCtrl->setObjectName(QStringLiteral("coin-picker-search"));
    card->onClose = close;
    card->onPicked = [this](std::size_t index) { _controller->pickNumType(index); };
    layer->setView(card);
    layer->lend(_numSearchCtrl);

    // Without this reset, reopening with the same search text would skip the row build below and
    // leave the new card empty.
    _shownNumSearch.reset(); // the first sync fills the list
    // Texts are reset on every call so a language change reaches them. Rows are rebuilt only when
    // the search text differs from the one last shown.
    auto sync = [this, card] {
        const CalculatorState& s = state();
        if (!s.numPickerFor)
            return;
        const NumSel& sel = s.num(*s.numPickerFor);
        const NumismaticService& catalogue = _controller->numismatic();
        card->setTexts(qtText(numismaticTitle()),
                       QString::number(catalogue.types.size()) + QStringLiteral(" coins · ") + qtText(catalogue.source),
                       uiText("numSearch"), uiText("close"));
        if (_shownNumSearch == s.numSearch)
            return;
        _shownNumSearch = s.numSearch;
        std::vector<CoinPickerRow> rows;
        const std::string chosenKey = sel.type ? sel.type->key : std::string();
        // A row is marked chosen only when the section has a type, so the key comparison never
        // matters for an unchosen section.
        const bool anyChosen = sel.type != nullptr;
        const std::string* country = nullptr;
        for (const std::size_t index : filterTypes(catalogue.types, searchQuery(s.numSearch))) {
            const NumismaticType& type = *catalogue.types[index];
            // A header row is added whenever the country changes between consecutive filtered
            // types: US, US, Mexico gives header US, two coins, header Mexico, one coin.
            if (!country || *country != type.country) {
                country = &type.country;
                rows.push_back({true, qtText(type.country), QString(), 0, false});
            }
            // The row keeps the catalogue index, which onPicked hands back to pickNumType.
            rows.push_back({false, qtText(type.name), rowDetail(type), index, anyChosen && type.key == chosenKey});
        }
        card->setRows(rows);
    };
    sync();
    // The card is the context, so both connections end when the card is destroyed.
    connect(this, &CalculatorScreen::redrawn, card, sync); // texts in another language
    connect(_controller, &CalculatorController::numismaticChanged, card, sync);
    _numSearchCtrl->setFocus();
    return layer;
}

} // namespace orlix
