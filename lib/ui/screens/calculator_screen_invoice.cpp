// The invoice view over the calculator: the combination's lines turned into one document.
#include "screens/calculator_screen.h"

#include "modals/invoice_view.h"
#include "shop/orlix_shop_client.h"
#include "widgets/overlay_layer.h"

#include <algorithm>

namespace orlix {

void CalculatorScreen::wireInvoice()
{
    _overlays->setBuilder(View::Invoice, [this]() -> QWidget* {
        const CalculatorState& state = _controller->state();
        InvoiceInputs inputs;
        inputs.kind = state.documentKind;
        inputs.items = state.comboItems;
        inputs.total = _controller->total();
        inputs.companyName = state.companyName;
        inputs.companyAddress = state.companyAddress;
        inputs.disclaimer = state.disclaimer;
        inputs.language = state.language;
        inputs.formatMoney = [controller = _controller](double usd) {
            return controller->displayMoney(usd).toStdString();
        };
        InvoiceEnvironment environment;
        environment.platform = &_platform;
        environment.services.preferences = _controller->preferences();
        environment.services.shopClient = [this] { return shopClient(); };
        environment.dialog = [this](const QString& title, const QString& message, std::vector<DialogButton> buttons,
                                    int cancelButton) {
            // The button Escape presses is also the one Enter presses, so that neither key
            // takes the step a dialog asks about.
            const int defaultButton = std::max(cancelButton, 0);
            _overlays->showDialog(
                new DialogLayer(this, title, message, std::move(buttons), defaultButton, cancelButton));
        };
        environment.failed = [this](const QString& message) { showAlert(QStringLiteral("Error"), message); };
        auto* layer = new OverlayLayer(this, nullptr);
        layer->setView(new InvoiceView(
            std::move(inputs), std::move(environment), [this] { _controller->setViewOpen(View::Invoice, false); },
            layer));
        return layer;
    });
}

OrlixShopClient* CalculatorScreen::shopClient()
{
    if (!_shopClient) {
        ShopClientConfig config;
        config.secretStore = _platform.secretStore;
        config.preferences = _controller->preferences();
        config.clock = &_controller->clock();
        config.caCertificates = _shopTrust;
        _shopClient = new OrlixShopClient(std::move(config), this);
    }
    return _shopClient;
}

} // namespace orlix
