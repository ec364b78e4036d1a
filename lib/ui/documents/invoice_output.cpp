#include "documents/invoice_output.h"

#include "services/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

namespace orlix {

namespace {

constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The name is a document's file name; anything that could lead out of the folder is refused
// rather than written elsewhere.
bool isPlainFileName(const QString& fileName)
{
    return !fileName.isEmpty() && QFileInfo(fileName).fileName() == fileName && !fileName.startsWith(QLatin1Char('.'));
}

// Writes pdf whole at path; the writer's own commit reports success after a final flush that
// failed (a full disk), so the flush is checked first.
bool writeWhole(const QString& path, const QByteArray& pdf, std::optional<QFileDevice::Permissions> permissions,
                QString& error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    const bool written = file.open(QIODevice::WriteOnly) && (!permissions || file.setPermissions(*permissions)) &&
        file.write(pdf) == pdf.size() && file.flush() && file.commit();
    if (!written) {
        error = diskFull(QFileInfo(path).absolutePath(), pdf.size())
            ? QStringLiteral("Could not write %1: the disk is full.").arg(path)
            : QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
    }
    return written;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void InvoiceOutput::show(QWidget* parent, const QByteArray& pdf, const QString& fileName, platform::Done done) const
{
    if (!_platform.printPreview) {
        done(QStringLiteral("No print preview is available on this computer."));
        return;
    }
    _platform.printPreview->showPdf(parent, pdf, fileName, std::move(done));
}

QString InvoiceOutput::privateFolder(QString& error)
{
    // The runtime folder is the user's alone and emptied when they log out; the cache folder
    // where there is none.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty() || !QDir().mkpath(base)) {
        error = QStringLiteral("There is no private folder for documents on this computer.");
        return {};
    }
    const QString folder = base + QStringLiteral("/Orlix-documents");
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        error = QStringLiteral("%1 is not a folder of this program's.").arg(folder);
        return {};
    }
    if (!info.exists() && !QDir().mkdir(folder, ownerOnlyFolder)) {
        error = QStringLiteral("Could not make the folder %1.").arg(folder);
        return {};
    }
    // Made by an older version, or with a wider mask: closed to everyone else again.
    if (!QFile::setPermissions(folder, ownerOnlyFolder)) {
        error = QStringLiteral("Could not make the folder %1 private.").arg(folder);
        return {};
    }
    return folder;
}

std::optional<QString> InvoiceOutput::write(const QByteArray& pdf, const QString& fileName, QString& error)
{
    if (!isPlainFileName(fileName)) {
        error = QStringLiteral("Not a file name: %1").arg(fileName);
        return std::nullopt;
    }
    QString folderError;
    const QString folder = privateFolder(folderError);
    if (folder.isEmpty()) {
        error = QStringLiteral("Could not write %1: %2").arg(fileName, folderError);
        return std::nullopt;
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    // The writer would follow a link at the name and replace what it points to: a link, or
    // anything else that is not a plain file, is taken away first.
    const QFileInfo existing(path);
    if ((existing.isSymLink() || (existing.exists() && !existing.isFile())) && !QFile::remove(path)) {
        error = QStringLiteral("Could not write %1: something else is in its place.").arg(path);
        return std::nullopt;
    }
    if (!writeWhole(path, pdf, ownerOnlyFile, error))
        return std::nullopt;
    return path;
}

std::optional<QString> InvoiceOutput::keep(const QByteArray& pdf, const QString& folder, const QString& fileName,
                                           QString& error)
{
    if (!isPlainFileName(fileName)) {
        error = QStringLiteral("Not a file name: %1").arg(fileName);
        return std::nullopt;
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        error = QStringLiteral("Could not keep %1: the folder %2 cannot be made.").arg(fileName, folder);
        return std::nullopt;
    }
    const QFileInfo name(fileName);
    const QString stem = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    constexpr int mostTries = 1000;
    for (int n = 1; n <= mostTries; ++n) {
        const QString path =
            QDir(folder).filePath(n == 1 ? fileName : QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix));
        const QFileInfo existing(path);
        if (existing.exists() || existing.isSymLink()) {
            if (existing.isFile() && !existing.isSymLink() && contentsOf(path) == pdf)
                return path; // this very document, kept before
            continue;        // another document's: never replaced
        }
        // The name is taken for this document before it is written, so that nothing else
        // can take it meanwhile; the writer then replaces only this empty file.
        QFile reserved(path);
        if (!reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        reserved.close();
        if (!writeWhole(path, pdf, std::nullopt, error)) {
            QFile::remove(path);
            return std::nullopt;
        }
        return path;
    }
    error = QStringLiteral("Could not keep %1 in %2: every name for it is taken.").arg(fileName, folder);
    return std::nullopt;
}

void InvoiceOutput::email(QWidget* parent, const QByteArray& pdf, const QString& fileName, const QString& body,
                          const QString& subject, const QStringList& recipients, Sent done) const
{
    QString error;
    const std::optional<QString> path = write(pdf, fileName, error);
    if (!path) {
        done({QString(), error, QString(), QString()});
        return;
    }
    QPointer<QWidget> owner(parent);
    platform::Share* sharing = _platform.share;
    const auto share = [sharing, owner, path = *path, subject, body, done](const QString& mailError) {
        if (!sharing) {
            done({QString(), QStringLiteral("Neither an e-mail draft nor sharing is available on this computer."),
                  mailError, QString()});
            return;
        }
        sharing->shareFile(owner.data(), path, QStringLiteral("application/pdf"), subject, body,
                           [done, mailError](const QString& shareError, const QString& copy) {
                               if (shareError.isEmpty())
                                   done({QStringLiteral("share"), QString(), mailError, copy});
                               else
                                   done({QString(), shareError, mailError, QString()});
                           });
    };
    if (!_platform.launcher) {
        share(QStringLiteral("No e-mail program is available on this computer."));
        return;
    }
    _platform.launcher->composeEmail({subject, recipients, body, *path}, [done, share](const QString& mailError) {
        // Any failure of the draft is absorbed by sharing the file instead.
        if (mailError.isEmpty())
            done({QStringLiteral("mail"), QString(), QString(), QString()});
        else
            share(mailError);
    });
}

} // namespace orlix
