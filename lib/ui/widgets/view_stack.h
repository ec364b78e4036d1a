#pragma once
// The views drawn over a screen, one layer per CalculatorView. A feature registers a
// builder for its view; the stack builds the layer when the controller opens the view
// (first use), deletes it when the view closes, keeps the layers in the views' order with
// the dialog on top, and disables the page below while any layer is open.
//
//     stack.setBuilder(CalculatorView::Setup, [&] { return new ViewLayer(host, new SetupView(...)); });
//
// The header enables a view's button only while hasBuilder(view).

#include "controllers/calculator_controller.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace orlix {

class DialogLayer;

class ViewStack : public QObject {
    Q_OBJECT
public:
    // Makes the open view's layer, a child of host (or null when there is nothing to show).
    using Builder = std::function<QWidget*()>;

    // Layers cover host; page is what they cover and is disabled under them.
    ViewStack(CalculatorController& controller, QWidget* host, QWidget* page);

    // Registers (or, with an empty builder, withdraws) the builder of view. An open view
    // is built at once.
    void setBuilder(CalculatorView view, Builder builder);
    bool hasBuilder(CalculatorView view) const;
    // The open view's layer, or null.
    QWidget* layer(CalculatorView view) const;

    // Shows a dialog over every view; a newer dialog replaces one still open.
    void showDialog(DialogLayer* dialog);
    DialogLayer* dialog() const { return _dialog; }

    // Builds, deletes and orders the layers as the controller's views say. The keyboard
    // follows: a new layer takes the focus, and when a layer or dialog goes, the focus goes
    // back to where it was when that layer or dialog came.
    void sync();

    // Where the keyboard works now: the dialog, else the topmost view's layer, else the page.
    QWidget* keyboardScope() const;

Q_SIGNALS:
    // A view got or lost its builder.
    void buildersChanged();

private:
    static std::size_t slot(CalculatorView view) { return static_cast<std::size_t>(view); }

    CalculatorController& _controller;
    QWidget* _host;
    QWidget* _page;
    std::array<Builder, calculatorViewCount> _builders;
    std::array<QPointer<QWidget>, calculatorViewCount> _layers;
    std::array<QPointer<QWidget>, calculatorViewCount> _returnFocus; // focused when the layer came
    QPointer<QWidget> _dialogReturnFocus;
    QPointer<DialogLayer> _dialog;
};

} // namespace orlix
