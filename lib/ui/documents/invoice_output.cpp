#include "documents/invoice_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>

namespace orlix {

void InvoiceOutput::show(QWidget* parent, const QByteArray& pdf, const QString& fileName, platform::Done done) const
{
    if (!_platform.printPreview) {
        done(QStringLiteral("No print preview is available on this computer."));
        return;
    }
    _platform.printPreview->showPdf(parent, pdf, fileName, std::move(done));
}

std::optional<QString> InvoiceOutput::write(const QByteArray& pdf, const QString& fileName, QString& error)
{
    // The name is a document's file name; anything that could lead out of the folder is
    // refused rather than written elsewhere.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName || fileName.startsWith(QLatin1Char('.'))) {
        error = QStringLiteral("Not a file name: %1").arg(fileName);
        return std::nullopt;
    }
    // The temporary folder reads empty when it does not exist: never the root instead.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        error = QStringLiteral("Could not write %1: the temporary folder is missing.").arg(fileName);
        return std::nullopt;
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush() || !file.commit()) {
        error = QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return std::nullopt;
    }
    return path;
}

void InvoiceOutput::email(QWidget* parent, const QByteArray& pdf, const QString& fileName, const QString& body,
                          const QString& subject, const QStringList& recipients, Sent done) const
{
    QString error;
    const std::optional<QString> path = write(pdf, fileName, error);
    if (!path) {
        done(QString(), error);
        return;
    }
    QPointer<QWidget> owner(parent);
    platform::Share* sharing = _platform.share;
    const auto share = [sharing, owner, path = *path, subject, body, done](const QString&) {
        if (!sharing) {
            done(QString(), QStringLiteral("Neither an e-mail draft nor sharing is available on this computer."));
            return;
        }
        sharing->shareFile(owner.data(), path, QStringLiteral("application/pdf"), subject, body,
                           [done](const QString& shareError) {
                               if (shareError.isEmpty())
                                   done(QStringLiteral("share"), QString());
                               else
                                   done(QString(), shareError);
                           });
    };
    if (!_platform.launcher) {
        share(QString());
        return;
    }
    _platform.launcher->composeEmail({subject, recipients, body, *path}, [done, share](const QString& mailError) {
        // Any failure of the draft is absorbed by sharing the file instead.
        if (mailError.isEmpty())
            done(QStringLiteral("mail"), QString());
        else
            share(mailError);
    });
}

} // namespace orlix
