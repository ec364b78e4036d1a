// The help view over the calculator: help, about and the API log.
#include "screens/calculator_screen.h"

#include "views/help_view.h"
#include "widgets/view_layer.h"

namespace orlix {

void CalculatorScreen::wireHelp()
{
    _viewStack->setBuilder(View::Help, [this]() -> QWidget* {
        auto* layer = new ViewLayer(this, nullptr);
        layer->setView(new HelpView(
            apiLog(), _platform.launcher, state().language, [this] { _controller->setViewOpen(View::Help, false); },
            layer));
        return layer;
    });
}

} // namespace orlix
