// The help view over the calculator: help, about and the API log.
#include "screens/calculator_screen.h"

#include "modals/help_view.h"
#include "widgets/overlay_layer.h"

namespace orlix {

void CalculatorScreen::wireHelp()
{
    _overlays->setBuilder(View::Help, [this]() -> QWidget* {
        auto* layer = new OverlayLayer(this, nullptr);
        layer->setView(new HelpView(
            apiLog(), _platform.launcher, state().language, [this] { _controller->setViewOpen(View::Help, false); },
            layer));
        return layer;
    });
}

} // namespace orlix
