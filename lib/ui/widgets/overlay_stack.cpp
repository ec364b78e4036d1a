/*
 * Keeps one full-size layer over the host for each calculator view the controller reports open,
 * made on demand by that view's builder, and at most one dialog above them. sync runs on
 * viewsChanged, on each builder change and on each dialog opening or closing. It builds layers for
 * newly opened views, deletes those of closed views, and stacks the rest in view order with the
 * dialog on top. It disables the page while anything covers it.
 */
#include "widgets/overlay_stack.h"

#include "widgets/overlay_layer.h"

namespace orlix {

OverlayStack::OverlayStack(CalculatorController& controller, QWidget* host, QWidget* page)
    : QObject(host)
    , _controller(controller)
    , _host(host)
    , _page(page)
{
    connect(&_controller, &CalculatorController::viewsChanged, this, &OverlayStack::sync);
}

void OverlayStack::setBuilder(CalculatorView view, Builder builder)
{
    // Registering a builder for a view that is already open makes its layer appear at once through
    // sync.
    _builders[slot(view)] = std::move(builder);
    Q_EMIT buildersChanged();
    sync();
}

bool OverlayStack::hasBuilder(CalculatorView view) const
{
    return static_cast<bool>(_builders[slot(view)]);
}

QWidget* OverlayStack::layer(CalculatorView view) const
{
    return _layers[slot(view)];
}

void OverlayStack::showDialog(DialogLayer* dialog)
{
    // A new dialog replaces the current one, which is deleted through the event loop.
    if (_dialog)
        _dialog->deleteLater();
    _dialog = dialog;
    // The comparison keeps a late closed signal from an older dialog from clearing the newer one.
    connect(dialog, &DialogLayer::closed, this, [this, dialog] {
        if (_dialog == dialog)
            _dialog = nullptr;
        sync();
    });
    sync();
}

void OverlayStack::sync()
{
    bool anyOpen = false;
    for (int i = 0; i < calculatorViewCount; ++i) {
        const auto view = static_cast<CalculatorView>(i);
        QPointer<QWidget>& layer = _layers[slot(view)];
        const Builder& builder = _builders[slot(view)];
        // A view that is open in the controller but has no builder shows nothing.
        const bool open = _controller.isViewOpen(view) && builder;
        if (open && !layer) {
            layer = builder();
            if (layer) {
                if (layer->parentWidget() != _host) // a builder that made it elsewhere
                    layer->setParent(_host);
                layer->setGeometry(_host->rect());
                layer->show();
            }
        } else if (!open && layer) {
            // deleteLater defers the deletion to the event loop; the slot is cleared now, so this
            // loop and the next sync treat the view as having no layer.
            layer->deleteLater();
            layer = nullptr;
        }
        if (layer) {
            layer->raise(); // later views cover earlier ones
            anyOpen = true;
        }
    }
    if (_dialog) {
        _dialog->raise();
        anyOpen = true;
    }
    // The page below a layer takes no keyboard input either.
    _page->setEnabled(!anyOpen);
}

} // namespace orlix
