// The setup view over the calculator: the settings in force as drafts, put in force on Exit.
#include "screens/calculator_screen.h"

#include "modals/invoice_destination_section.h"
#include "modals/setup_view.h"
#include "widgets/overlay_layer.h"

namespace orlix {

void CalculatorScreen::wireSetup()
{
    _overlays->setBuilder(View::Setup, [this]() -> QWidget* {
        auto* layer = new OverlayLayer(this, nullptr);
        auto* view = new SetupView(
            *_controller, [this] { _controller->setViewOpen(View::Setup, false); },
            [this](const QString& message) { showAlert(QString(), message); }, layer);
        view->invoiceSection()->setSecretStore(_platform.secretStore);
        layer->setView(view);
        return layer;
    });
}

} // namespace orlix
