// The trends view over the calculator: the price history of the controller's feed.
#include "screens/calculator_screen.h"

#include "modals/trends_modal.h"
#include "widgets/overlay_layer.h"

namespace orlix {

void CalculatorScreen::wirePrices()
{
    setViewBuilder(View::Trends, [](CalculatorScreen& screen) -> QWidget* {
        auto* layer = new OverlayLayer(&screen, nullptr);
        layer->setView(new TrendsModal(
            screen.controller().orlixApi(), screen.clock(),
            [&screen] { screen.controller().setViewOpen(View::Trends, false); }, layer));
        return layer;
    });
}

} // namespace orlix
