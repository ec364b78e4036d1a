/*
 * Opens web and e-mail addresses through the desktop and starts xdg-email as a separate process
 * for a mail draft. Each request is checked first. Its outcome, an empty text on success or a
 * message for the user, reaches done either through replyLater or when the mail program ends.
 */
#include "host/plugins/launcher.h"

#include "host/plugins/reply_later.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace orlix::host {

namespace {

bool isPlainAddress(const QString& recipient)
{
    if (recipient.isEmpty() || recipient.startsWith(u'-') || !recipient.contains(u'@') ||
        recipient.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return false;
    return std::none_of(recipient.begin(), recipient.end(),
                        [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

// The last line the program wrote on stderr, as a hint for the user; long texts are cut.
QString lastLine(const QByteArray& output)
{
    // Empty output still splits into one empty line, so last() always has an element; "x\nerror:
    // y\n" gives "error: y".
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return QString::fromUtf8(lines.last().trimmed()).left(200);
}

} // namespace

QString emailDraftProblem(const platform::EmailDraft& draft)
{
    // The first bad recipient is reported; a draft without recipients passes.
    for (const QString& recipient : draft.recipients) {
        if (!isPlainAddress(recipient))
            return QStringLiteral("\"%1\" is not an e-mail address.").arg(recipient);
    }
    return {};
}

ProgramCall xdgEmailCall(const QString& program, const platform::EmailDraft& draft)
{
    // xdg-email takes an empty text as a missing one, so empty parts are left out.
    QStringList arguments {QStringLiteral("--utf8")};
    if (!draft.subject.isEmpty())
        arguments << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        arguments << QStringLiteral("--body") << draft.body;
    if (!draft.attachmentPath.isEmpty())
        arguments << QStringLiteral("--attach") << draft.attachmentPath;
    // Recipients come after every option.
    arguments << draft.recipients;
    return {program, arguments};
}

// Without a finder, the program is looked up on PATH.
DesktopLauncher::DesktopLauncher(FindProgram findProgram)
    : _findProgram(findProgram ? std::move(findProgram)
                               : [](const QString& name) { return QStandardPaths::findExecutable(name); })
{
}

void DesktopLauncher::openUrl(const QUrl& url, platform::Done done)
{
    // Lowercased so "HTTPS" is accepted like "https".
    const QString scheme = url.scheme().toLower();
    QString error;
    if (!url.isValid() || url.isRelative())
        error = QStringLiteral("\"%1\" is not a valid address.").arg(url.toString());
    else if (scheme != u"http" && scheme != u"https" && scheme != u"mailto")
        error = QStringLiteral("Only web and e-mail addresses can be opened, not \"%1\".").arg(url.toString());
    else if (!QDesktopServices::openUrl(url))
        error = QStringLiteral("No program is available to open %1.").arg(url.toString());
    // done is answered on every path, with an empty text on success.
    replyLater(std::move(done), error);
}

void DesktopLauncher::composeEmail(const platform::EmailDraft& draft, platform::Done done)
{
    QString problem = emailDraftProblem(draft);
    // The attachment must be an existing regular file, and it is checked only once the recipients
    // pass.
    if (problem.isEmpty() && !draft.attachmentPath.isEmpty() && !QFileInfo(draft.attachmentPath).isFile())
        problem = QStringLiteral("The attachment does not exist: %1").arg(draft.attachmentPath);
    const QString program = problem.isEmpty() ? _findProgram(QStringLiteral("xdg-email")) : QString();
    if (problem.isEmpty() && program.isEmpty())
        problem = QStringLiteral("No e-mail program is available (xdg-email was not found).");
    if (!problem.isEmpty()) {
        replyLater(std::move(done), problem);
        return;
    }

    const ProgramCall call = xdgEmailCall(program, draft);
    // Not a child of the launcher: a mail composer still open when the program ends is the user's.
    auto* process = new QProcess();
    process->setProgram(call.program);
    process->setArguments(call.arguments);
    // Standard output is discarded; standard error is kept for the failure hint.
    process->setStandardOutputFile(QProcess::nullDevice());
    // The launcher may be gone by the time the mail program returns; then nobody is told.
    const QPointer<DesktopLauncher> self(this);
    const auto finish = [self, process, done](const QString& error) {
        // The process is freed on every outcome, even when the launcher is gone.
        process->deleteLater();
        if (self)
            done(error);
    };
    connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        // Only a failed start answers here, since then finished never comes.
        if (error == QProcess::FailedToStart)
            finish(QStringLiteral("The e-mail program could not be started: %1").arg(process->errorString()));
    });
    connect(process, &QProcess::finished, process, [process, finish](int exitCode, QProcess::ExitStatus status) {
        const QString hint = lastLine(process->readAllStandardError());
        // A crash is reported before the exit code, which means nothing then; a non-zero exit
        // appends stderr's last line, as in "failed (exit code 1): no mailer".
        if (status != QProcess::NormalExit)
            finish(QStringLiteral("The e-mail program stopped unexpectedly."));
        else if (exitCode != 0)
            finish(QStringLiteral("The e-mail program failed (exit code %1)%2")
                       .arg(exitCode)
                       .arg(hint.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + hint));
        else
            finish({});
    });
    // The start is asynchronous; the outcome arrives only through the two connections above.
    process->start();
}

QString registerLauncherModule(platform::Registrar* registrar, PluginObjects& owned)
{
    return handOver(registrar, std::make_unique<DesktopLauncher>(), owned);
}

} // namespace orlix::host
