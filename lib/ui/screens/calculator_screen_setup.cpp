// The setup view over the calculator: the settings in force as drafts, put in force on Exit.
#include "screens/calculator_screen.h"

#include "views/setup_view.h"
#include "widgets/view_layer.h"

namespace orlix {

void CalculatorScreen::wireSetup()
{
    _viewStack->setBuilder(View::Setup, [this]() -> QWidget* {
        auto* layer = new ViewLayer(this, nullptr);
        auto* view = new SetupView(
            *_controller, [this] { _controller->setViewOpen(View::Setup, false); },
            [this](const QString& message) { showAlert(QString(), message); }, layer);
        layer->setView(view);
        return layer;
    });
}

} // namespace orlix
