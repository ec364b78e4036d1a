// The trends view over the calculator: the price history of the controller's feed.
#include "screens/calculator_screen.h"

#include "modals/trends_modal.h"
#include "widgets/overlay_layer.h"

namespace orlix {

void CalculatorScreen::wirePrices()
{
    _overlays->setBuilder(View::Trends, [this]() -> QWidget* {
        auto* layer = new OverlayLayer(this, nullptr);
        layer->setView(new TrendsModal(
            _controller->orlixApi(), clock(), [this] { _controller->setViewOpen(View::Trends, false); }, layer));
        return layer;
    });
}

} // namespace orlix
