// The trends view over the calculator: the price history of the controller's feed.
#include "screens/calculator_screen.h"

#include "modals/trends_modal.h"

namespace orlix {

void CalculatorScreen::wirePrices()
{
    setViewBuilder(View::Trends, [](CalculatorScreen& screen) -> QWidget* {
        auto* view = new TrendsModal(screen.controller().orlixApi(), screen.clock(),
                                     [&screen] { screen.controller().setViewOpen(View::Trends, false); });
        return screen.buildOverlay(view);
    });
}

} // namespace orlix
