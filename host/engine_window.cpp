#include "host/engine_window.h"

#include "host/user_preferences.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <dwmapi.h>

#include <cwchar>

namespace {

// Windows leaves the title bar light unless asked: follow the user's app colour setting, and
// change nothing when it cannot be read.
void applySystemTheme(QWidget* window)
{
    DWORD appsUseLightTheme = 1;
    DWORD size = sizeof(appsUseLightTheme);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &appsUseLightTheme, &size) != ERROR_SUCCESS)
        return;
    const BOOL dark = appsUseLightTheme == 0 ? TRUE : FALSE;
    constexpr DWORD useImmersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE; older SDKs lack the name
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), useImmersiveDarkMode, &dark, sizeof(dark));
}

} // namespace
#endif

namespace orlix::host {

EngineWindow::EngineWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QString::fromLatin1(initialTitle));
    // As with a native window: the frame's corner at the origin; the client area gets the size,
    // so the application has all of it.
    move(initialOrigin);
    resize(initialSize);
}

QRect EngineWindow::fittedGeometry(const QRect& available)
{
    const QSize size = initialSize.boundedTo(available.size());
    const QPoint wanted = available.topLeft() + initialOrigin;
    const int x = std::clamp(wanted.x(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(wanted.y(), available.top(), available.top() + available.height() - size.height());
    return {QPoint(x, y), size};
}

void EngineWindow::fitIntoScreen()
{
    if (const QScreen* shown = screen()) {
        const QRect fitted = fittedGeometry(shown->availableGeometry());
        move(fitted.topLeft());
        resize(fitted.size());
    }
}

QRect EngineWindow::restoredGeometry(const QRect& saved, const QList<QRect>& areas)
{
    if (!saved.isValid())
        return {};
    QRect area;
    qint64 most = 0;
    for (const QRect& candidate : areas) {
        const QRect shared = candidate.intersected(saved);
        const qint64 held = qint64(shared.width()) * shared.height();
        if (held > most) {
            most = held;
            area = candidate;
        }
    }
    if (most == 0)
        return {};
    const QSize size = saved.size().boundedTo(area.size());
    const int x = std::clamp(saved.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(saved.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}

void EngineWindow::restorePlace(const QSettings& store)
{
    QList<QRect> areas;
    for (const QScreen* each : QGuiApplication::screens())
        areas << each->availableGeometry();
    const QRect restored = restoredGeometry(store.value(QLatin1String(geometryKey)).toRect(), areas);
    if (!restored.isValid()) {
        fitIntoScreen();
        return;
    }
    setGeometry(restored);
    if (store.value(QLatin1String(maximizedKey)).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void EngineWindow::savePlace(QSettings& store) const
{
    makeOwnerOnly(store);
    const bool maximized = isMaximized();
    store.setValue(QLatin1String(geometryKey), maximized ? normalGeometry() : geometry());
    store.setValue(QLatin1String(maximizedKey), maximized);
    store.sync();
}

void EngineWindow::attachContent(QWidget* view)
{
    // The application may already have put its view into a layout of this window.
    QLayout* layout = this->layout();
    if (!layout) {
        layout = new QVBoxLayout(this);
        layout->setSpacing(0);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    if (layout->indexOf(view) < 0)
        layout->addWidget(view);
    // Lay out now rather than at show(): the first frame is drawn while the window is hidden.
    layout->activate();
    view->setFocus();
}

void EngineWindow::reveal()
{
#ifdef Q_OS_WIN
    applySystemTheme(this); // before the first show, so the title bar never flashes light
#endif
    show();
}

void EngineWindow::bringForward()
{
    if (!isVisible())
        return;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void EngineWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

#ifdef Q_OS_WIN
bool EngineWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    const auto* msg = static_cast<const MSG*>(message);
    const bool colourChanged = msg->message == WM_DWMCOLORIZATIONCOLORCHANGED ||
        (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
         std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"ImmersiveColorSet") == 0);
    if (colourChanged)
        applySystemTheme(this);
    return QWidget::nativeEvent(eventType, message, result);
}
#endif

} // namespace orlix::host
