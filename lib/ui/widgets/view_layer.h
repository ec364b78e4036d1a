#pragma once
// Layers drawn over a screen: a dimmed full-size layer that holds a view, and the modal
// dialog (title, message, buttons) built on it. Layers live inside the window, never as
// separate windows, and taps on the dimmed area reach nothing below.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace orlix {

class ViewLayer : public QWidget {
    Q_OBJECT
public:
    // Covers host and follows its size; view (may be null) is centred on it.
    ViewLayer(QWidget* host, QWidget* view, bool dimmed = true);
    QWidget* view() const { return _view; }
    // Centres view, built as a child of the layer after it was made without one.
    void setView(QWidget* view);

    // What Escape does when no widget of the view takes it for itself (the view stack
    // closes the view with it).
    std::function<void()> onEscape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* _view;
};

// A layer whose dimmed area closes it when tapped outside its view. Fields that belong to
// the screen can be lent to the view; they go back to their owner when the layer goes.
class TapOutsideLayer : public ViewLayer {
    Q_OBJECT
public:
    TapOutsideLayer(QWidget* host, QWidget* view, std::function<void()> onOutside);
    ~TapOutsideLayer() override;
    // Marks a widget of host's as lent to the view (already placed in its layout).
    void lend(QWidget* field);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onOutside;
    std::vector<std::pair<QWidget*, QWidget*>> _lent; // field, owner
};

struct DialogButton {
    QString text;
    QColor color;
    std::function<void()> action; // runs after the dialog has closed
    QString objectName;
};

class DialogLayer : public ViewLayer {
    Q_OBJECT
public:
    // Enter presses the default button, Escape the cancel button (-1: none).
    DialogLayer(QWidget* host, const QString& title, const QString& message, std::vector<DialogButton> buttons,
                int defaultButton, int cancelButton);

    QString title() const;
    QString message() const;
    QPushButton* button(int index) const;
    // The widget that had the keyboard when the dialog came; it gets it back after.
    QWidget* returnFocus() const { return _returnFocus; }
    // Closes the dialog and runs the button's action, as a click does.
    void press(int index);

Q_SIGNALS:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<DialogButton> _buttons;
    std::vector<QPushButton*> _buttonWidgets;
    int _cancelButton;
    bool _done = false;
    QPointer<QWidget> _returnFocus;
};

} // namespace orlix
