/*
 * Shares a file on the desktop by saving a copy of it. shareFile checks that the source exists,
 * offers a save dialog filtered by the file's MIME type, and on acceptance copies the file with
 * copyReplacing, reporting an error text and the saved path through done. copyReplacing streams
 * into a QSaveFile, so the target is replaced only when the whole copy commits.
 */
#include "host/plugins/share.h"

#include "host/plugins/file_chooser.h"
#include "host/plugins/reply_later.h"

#include <QFile>
#include <QMimeDatabase>
#include <QSaveFile>

namespace orlix::host {

QString copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("The file could not be read: %1").arg(in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("The copy could not be saved: %1").arg(out.errorString());
    while (!in.atEnd()) {
        // Reads at most 65536 bytes at a time; a 200 KiB file takes four reads of 64, 64, 64 and 8
        // KiB.
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk is a failure only when the device reports an error; otherwise nothing is
        // written and the loop checks atEnd again.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            // Discarding the unfinished copy leaves the target with its previous content.
            out.cancelWriting();
            return QStringLiteral("The file could not be read: %1").arg(in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return QStringLiteral("The copy could not be saved: %1").arg(out.errorString());
        }
    }
    // The writer's own commit reports success after a final flush that failed (a full disk).
    if (!out.flush() || !out.commit())
        return QStringLiteral("The copy could not be saved: %1").arg(out.errorString());
    return {};
}

// The desktop has no share sheet, so the message text has no place; the subject titles the dialog.
void SaveCopyShare::shareFile(QWidget* parent, const QString& path, const QString& mimeType, const QString& subject,
                              const QString&, Shared done)
{
    const QFileInfo source(path);
    if (!source.isFile()) {
        const QString error = QStringLiteral("The file to share does not exist: %1").arg(path);
        // done takes two texts, so this lambda adapts it to the single error value replyLater
        // queues; the path stays empty on failure.
        replyLater([done = std::move(done)](const QString& e) { done(e, QString()); }, error);
        return;
    }
    QStringList nameFilters;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // An unknown type, or one with no file patterns, leaves only the "All files" filter.
    if (type.isValid() && !type.filterString().isEmpty())
        nameFilters << type.filterString();
    nameFilters << QStringLiteral("All files (*)");

    const QString title = subject.isEmpty() ? QStringLiteral("Save a copy") : subject;
    openFileDialog(parent, QString::fromLatin1(dialogName), QFileDialog::AcceptSave, title, source.fileName(),
                   nameFilters,
                   [source = source.absoluteFilePath(), done = std::move(done)](const std::optional<QString>& target) {
                       if (!target) {
                           // Cancelling is reported as an error text with an empty path.
                           done(QStringLiteral("Sharing was cancelled."), QString());
                           return;
                       }
                       const QString error = copyReplacing(source, *target);
                       // On success the error is empty and the path is the chosen target; on
                       // failure the path is empty.
                       done(error, error.isEmpty() ? *target : QString());
                   });
}

QString registerShareModule(platform::Registrar* registrar, PluginObjects& owned)
{
    return handOver(registrar, std::make_unique<SaveCopyShare>(), owned);
}

} // namespace orlix::host
