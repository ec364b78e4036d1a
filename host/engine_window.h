#pragma once
// The program's one top-level window. It is made hidden, takes the engine's view as its
// content and is shown only once the engine has drawn its first frame, so the user never
// sees an empty window.

#include <QList>
#include <QWidget>

class QSettings;

namespace orlix::host {

class EngineWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* initialTitle = "orlix_host";
    static constexpr QPoint initialOrigin {10, 10}; // logical pixels
    static constexpr QSize initialSize {1280, 720}; // logical pixels

    explicit EngineWindow(QWidget* parent = nullptr);

    // Keeps the window inside the screen's available area (logical pixels, so at any scale):
    // the initial size where it fits, else the area's size; the origin moved in as needed.
    static QRect fittedGeometry(const QRect& available);
    // Applies fittedGeometry for the screen the window opens on.
    void fitIntoScreen();

    // Where a window the user left at saved (its client area) opens again: on the screen, of
    // the screens' available areas, that holds most of it, shrunk and moved into that area.
    // Null when nothing was saved or it lies off every screen (a monitor since unplugged).
    static QRect restoredGeometry(const QRect& saved, const QList<QRect>& areas);
    // The place and size the user left the window at, kept in store between starts: restored
    // (maximized again when it was) if they lie on a screen, else the first start's place.
    void restorePlace(const QSettings& store);
    // Keeps the window's place in store (its normal size when maximized).
    void savePlace(QSettings& store) const;
    static constexpr const char* geometryKey = "window/geometry";
    static constexpr const char* maximizedKey = "window/maximized";

    // Makes view the content of the window, filling its client area, with the keyboard focus.
    void attachContent(QWidget* view);
    // Shows the window; the engine calls it after its first frame.
    void reveal();
    // Brings a revealed window forward (restored if minimized) when the user starts the
    // program again; before the first frame there is nothing to bring.
    void bringForward();

signals:
    // The user (or the application) closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif
};

} // namespace orlix::host
