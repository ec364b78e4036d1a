// The journal's documents view over the calculator.
#include "screens/calculator_screen.h"

#include "views/documents_view.h"
#include "widgets/view_layer.h"

namespace orlix {

void CalculatorScreen::wireDocuments()
{
    if (!_controller->journal())
        return; // documents are not kept: no view, no header button
    _viewStack->setBuilder(View::Documents, [this]() -> QWidget* {
        const CalculatorState& state = _controller->state();
        DocumentsView::Setup setup;
        setup.journal = _controller->journal();
        setup.platform = &_platform;
        setup.language = state.language;
        setup.companyName = state.companyName;
        setup.money = [controller = _controller](double usd) { return controller->displayMoney(usd); };
        setup.onClose = [this] { _controller->setViewOpen(View::Documents, false); };
        auto* layer = new ViewLayer(this, nullptr);
        layer->setView(new DocumentsView(std::move(setup), layer));
        return layer;
    });
}

} // namespace orlix
