/*
 * Keeps one slot per CalculatorView holding a builder, a live layer and the focus to return to.
 * sync runs on the controller's viewsChanged, after setBuilder and on dialog changes. It builds
 * layers for open views, deletes those of closed views, restacks them, disables the page and moves
 * the keyboard focus. The dialog is held apart from the slots, above every layer.
 */
#include "widgets/view_stack.h"

#include "widgets/keyboard_walk.h"
#include "widgets/view_layer.h"

#include <QApplication>

namespace orlix {

ViewStack::ViewStack(CalculatorController& controller, QWidget* host, QWidget* page)
    : QObject(host)
    , _controller(controller)
    , _host(host)
    , _page(page)
{
    connect(&_controller, &CalculatorController::viewsChanged, this, &ViewStack::sync);
}

void ViewStack::setBuilder(CalculatorView view, Builder builder)
{
    _builders[slot(view)] = std::move(builder);
    Q_EMIT buildersChanged();
    sync();
}

bool ViewStack::hasBuilder(CalculatorView view) const
{
    // An empty std::function converts to false, so a withdrawn builder reads as none.
    return static_cast<bool>(_builders[slot(view)]);
}

QWidget* ViewStack::layer(CalculatorView view) const
{
    return _layers[slot(view)];
}

void ViewStack::showDialog(DialogLayer* dialog)
{
    // A replaced dialog is only deleted and never emits closed. The earlier _dialogReturnFocus is
    // kept, so the focus goes back to where it was before the first dialog.
    if (_dialog)
        _dialog->deleteLater();
    _dialog = dialog;
    if (!_dialogReturnFocus)
        _dialogReturnFocus = dialog->returnFocus();
    connect(dialog, &DialogLayer::closed, this, [this, dialog] {
        QPointer<QWidget> back;
        // A dialog that was already replaced leaves the shared state alone but still triggers a
        // sync.
        if (_dialog == dialog) {
            _dialog = nullptr;
            back = _dialogReturnFocus;
            _dialogReturnFocus = nullptr;
        }
        sync();
        if (back && back->isVisible() && back->isEnabled() && keyboardScope()->isAncestorOf(back))
            back->setFocus(Qt::OtherFocusReason);
    });
    sync();
}

QWidget* ViewStack::keyboardScope() const
{
    if (_dialog)
        return _dialog;
    // The highest index counts as topmost because sync raises layers in index order.
    for (int i = calculatorViewCount - 1; i >= 0; --i) {
        if (QWidget* open = _layers[static_cast<std::size_t>(i)])
            return open;
    }
    return _page;
}

void ViewStack::sync()
{
    // Read before any builder runs, so every layer built in this pass records the focus from
    // before the pass.
    QWidget* const focusBefore = QApplication::focusWidget();
    QPointer<QWidget> back; // where the focus was when a layer that now goes came
    bool anyOpen = false;
    for (int i = 0; i < calculatorViewCount; ++i) {
        const auto view = static_cast<CalculatorView>(i);
        QPointer<QWidget>& layer = _layers[slot(view)];
        const Builder& builder = _builders[slot(view)];
        // A view counts as open only with a builder, so withdrawing the builder closes its layer
        // on this pass.
        const bool open = _controller.isViewOpen(view) && builder;
        if (open && !layer) {
            // A builder may return null; the slot stays empty and the next sync tries it again.
            layer = builder();
            _returnFocus[slot(view)] = focusBefore;
            if (layer) {
                if (layer->parentWidget() != _host) // a builder that made it elsewhere
                    layer->setParent(_host);
                layer->setGeometry(_host->rect());
                layer->show();
            }
        } else if (!open && layer) {
            layer->hide();
            layer->deleteLater();
            layer = nullptr;
            // When several layers go in one pass, the lowest index's saved focus wins.
            if (!back)
                back = _returnFocus[slot(view)];
            _returnFocus[slot(view)] = nullptr;
        }
        if (layer) {
            layer->raise(); // later views cover earlier ones
            anyOpen = true;
            // Escape closes the view, unless a widget of the view uses it for itself.
            if (auto* overlay = qobject_cast<ViewLayer*>(layer.data()); overlay && !overlay->onEscape)
                overlay->onEscape = [this, view] { _controller.setViewOpen(view, false); };
        }
    }
    if (_dialog) {
        _dialog->raise();
        anyOpen = true;
    }
    // The page below a layer takes no keyboard input either.
    _page->setEnabled(!anyOpen);

    QWidget* scope = keyboardScope();
    QWidget* focused = QApplication::focusWidget();
    // The saved focus is restored only if it is still usable inside the new scope; otherwise a new
    // non-page scope without the focus gets it.
    if (back && back->isVisible() && back->isEnabled() && scope->isAncestorOf(back)) {
        back->setFocus(Qt::OtherFocusReason);
    } else if (scope != _page && !(focused && scope->isAncestorOf(focused))) {
        // A view that came takes the keyboard: its first stop, or the layer itself.
        const std::vector<QWidget*> stops = tabStops(scope);
        if (stops.empty())
            scope->setFocus(Qt::OtherFocusReason);
        else
            stops.front()->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace orlix
