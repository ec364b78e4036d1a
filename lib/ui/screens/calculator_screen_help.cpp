// The help view over the calculator: help, about and the API log.
#include "screens/calculator_screen.h"

#include "base/i18n.h"

#include "views/help_view.h"
#include "widgets/view_layer.h"

#include <QPointer>
#include <QUrl>

namespace orlix {

void CalculatorScreen::wireHelp()
{
    // Each opening builds a fresh help view with the current API log and language.
    _viewStack->setBuilder(View::Help, [this]() -> QWidget* {
        auto* layer = new ViewLayer(this, nullptr);
        layer->setView(new HelpView(
            apiLog(), [this](const QUrl& url) { openInBrowser(url); }, state().language,
            [this] { _controller->setViewOpen(View::Help, false); }, layer));
        return layer;
    });
}

void CalculatorScreen::openInBrowser(const QUrl& url)
{
    // The launcher may answer after the screen is gone; failed checks the guarded pointer before
    // showing anything.
    const QPointer<CalculatorScreen> self(this);
    const auto failed = [self, url] {
        if (!self)
            return;
        const QString language = QString::fromStdString(self->state().language);
        self->showAlert(trq(language, "desktopNoBrowserTitle"),
                        trq(language, "desktopNoBrowser", {{"url", url.toString().toStdString()}}));
    };
    // Without a launcher the alert appears at once and no open is tried.
    if (!_platform.launcher) {
        failed();
        return;
    }
    // An empty error string means the URL was opened. Any other string shows the alert naming the
    // URL.
    _platform.launcher->openUrl(url, [failed](const QString& error) {
        if (!error.isEmpty())
            failed();
    });
}

} // namespace orlix
