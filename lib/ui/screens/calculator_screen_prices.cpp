// The trends view over the calculator: the price history of the controller's feed.
#include "screens/calculator_screen.h"

#include "views/trends_view.h"
#include "widgets/view_layer.h"

namespace orlix {

void CalculatorScreen::wirePrices()
{
    _viewStack->setBuilder(View::Trends, [this]() -> QWidget* {
        auto* layer = new ViewLayer(this, nullptr);
        layer->setView(new TrendsView(
            _controller->orlixApi(), clock(), [this] { _controller->setViewOpen(View::Trends, false); }, layer));
        return layer;
    });
}

} // namespace orlix
