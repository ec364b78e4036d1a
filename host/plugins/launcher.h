#pragma once
// URL and e-mail launcher: web and mailto addresses go to the desktop's handler, e-mail drafts
// with an attachment to the user's mail program through xdg-email.

#include "host/plugin_modules.h"

#include <QObject>

namespace orlix::host {

// A program and its arguments, run without a shell.
struct ProgramCall {
    QString program;
    QStringList arguments;
    bool operator==(const ProgramCall&) const = default;
};

// Why draft cannot be handed to the mail program, or an empty text. A recipient must look like
// an address and nothing else: xdg-email reads "-..." as an option and "mailto:..." as a whole
// address with its own attachments.
QString emailDraftProblem(const platform::EmailDraft& draft);

// The xdg-email call for a checked draft; program is the path of xdg-email.
ProgramCall xdgEmailCall(const QString& program, const platform::EmailDraft& draft);

class DesktopLauncher : public QObject, public platform::Launcher {
    Q_OBJECT
public:
    // Finds a program by name; empty when there is none. Tests inject their own.
    using FindProgram = std::function<QString(const QString& name)>;

    explicit DesktopLauncher(FindProgram findProgram = {});

    void openUrl(const QUrl& url, platform::Done done) override;
    void composeEmail(const platform::EmailDraft& draft, platform::Done done) override;

private:
    FindProgram _findProgram;
};

QString registerLauncherModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
