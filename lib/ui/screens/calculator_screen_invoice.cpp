// The invoice view over the calculator: the combination's lines turned into one document.
#include "screens/calculator_screen.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "shop/orlix_shop_client.h"
#include "theme.h"
#include "views/invoice_view.h"
#include "widgets/view_layer.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace orlix {

void CalculatorScreen::wireInvoice()
{
    // Old prices: asked once for each document, before its view opens.
    connect(_controller, &CalculatorController::refreshFirst, this, [this](DocumentKind kind, const QString& age) {
        const QString message = qtText(orlix::tr(state().language, "refreshFirstMsg", {{"age", age.toStdString()}}));
        auto* dialog = new DialogLayer(
            this, uiText("refreshFirstTitle"), message,
            {{uiText("refreshFirstContinue"), theme::grey, [this, kind] { _controller->continueDocument(kind, false); },
              QStringLiteral("refresh-first-continue")},
             {uiText("refreshFirstRefresh"), theme::blue, [this, kind] { _controller->continueDocument(kind, true); },
              QStringLiteral("refresh-first-refresh")}},
            1, -1);
        dialog->setObjectName(QStringLiteral("refresh-first-dialog"));
        _viewStack->showDialog(dialog);
    });

    _viewStack->setBuilder(View::Invoice, [this]() -> QWidget* {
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
        inputs.currency = state.currency;
        if (state.printSpotPrices)
            inputs.spotPrices = _controller->spotPricesUsed();
        InvoiceEnvironment environment;
        environment.platform = &_platform;
        environment.services.preferences = _controller->preferences();
        environment.services.journal = _controller->journal();
        environment.services.clock = &_controller->clock();
        environment.dialog = [this](const QString& title, const QString& message, std::vector<DialogButton> buttons,
                                    int cancelButton) {
            // The button Escape presses is also the one Enter presses, so that neither key
            // takes the step a dialog asks about.
            const int defaultButton = std::max(cancelButton, 0);
            _viewStack->showDialog(
                new DialogLayer(this, title, message, std::move(buttons), defaultButton, cancelButton));
        };
        environment.failed = [this](const QString& message) { showAlert(QStringLiteral("Error"), message); };
        auto* layer = new ViewLayer(this, nullptr);
        // One shop client per opening, made when the document first needs it and gone with the
        // view: a clock offset or a connection never carries over to the next document.
        auto client = std::make_shared<QPointer<OrlixShopClient>>();
        environment.services.shopClient = [client, layer, config = _controller->shopClientConfig()] {
            if (!*client) {
                *client = new OrlixShopClient(config, layer);
                (*client)->setObjectName(QStringLiteral("invoice-shop-client"));
            }
            return client->data();
        };
        layer->setView(new InvoiceView(
            std::move(inputs), std::move(environment), [this] { _controller->setViewOpen(View::Invoice, false); },
            layer));
        return layer;
    });
}

} // namespace orlix
