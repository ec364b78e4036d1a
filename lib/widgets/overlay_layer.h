#pragma once
// Layers drawn over a screen: a dimmed full-size layer that holds a view, and the modal
// dialog (title, message, buttons) built on it. Layers live inside the window, never as
// separate windows, and taps on the dimmed area reach nothing below.

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace orlix {

class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    // Covers host and follows its size; view (may be null) is centred on it.
    OverlayLayer(QWidget* host, QWidget* view, bool dimmed = true);
    QWidget* view() const { return _view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* _view;
};

struct DialogButton {
    QString text;
    QColor color;
    std::function<void()> action; // runs after the dialog has closed
    QString objectName;
};

class DialogLayer : public OverlayLayer {
    Q_OBJECT
public:
    // Enter presses the default button, Escape the cancel button (-1: none).
    DialogLayer(QWidget* host, const QString& title, const QString& message, std::vector<DialogButton> buttons,
                int defaultButton, int cancelButton);

    QString title() const;
    QString message() const;
    QPushButton* button(int index) const;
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
};

} // namespace orlix
