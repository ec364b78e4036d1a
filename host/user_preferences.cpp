/*
 * Keeps the host's per-user preferences in a QSettings store that is opened afresh on every call.
 * startFolder falls back from the remembered folder to the standard location, then to the home
 * folder. rememberFolder has makeOwnerOnly create the store's file before the first value is
 * written and synced.
 */
#include "host/user_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace orlix::host {

namespace {

const char* folderKey(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Pictures: return "folders/pictures";
    case FolderKind::Documents: return "folders/documents";
    }
    return "folders/documents";
}

QStandardPaths::StandardLocation location(FolderKind kind)
{
    return kind == FolderKind::Pictures ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

std::unique_ptr<QSettings> openUserPreferences()
{
    return std::make_unique<QSettings>(QStringLiteral("Brackenlow"), QStringLiteral("Orlix"));
}

// Creates any missing parent folders outermost first, each owner-only, then an empty file readable
// and writable by the owner alone. An existing file is left as it is, and NewOnly makes the open
// fail rather than reuse a file that appeared meanwhile.
void makeOwnerOnly(const QSettings& store)
{
#ifdef Q_OS_WIN
    if (store.format() == QSettings::NativeFormat)
        return; // the registry: no file
#endif
    const QFileInfo file(store.fileName());
    if (file.exists())
        return;
    QStringList missing;
    // Walks up until a folder exists: for a/b/c/d/file where only a/b exists, missing becomes
    // a/b/c, then a/b/c/d.
    for (QString folder = file.absolutePath(); !QFileInfo::exists(folder); folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString& folder : missing)
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile(file.filePath()).open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
}

QString startFolder(FolderKind kind)
{
    const QString remembered = openUserPreferences()->value(QLatin1String(folderKey(kind))).toString();
    if (isFolder(remembered))
        return remembered;
    const QString standard = QStandardPaths::writableLocation(location(kind));
    return isFolder(standard) ? standard : QDir::homePath();
}

void rememberFolder(FolderKind kind, const QString& chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (!isFolder(folder))
        return;
    const auto store = openUserPreferences();
    makeOwnerOnly(*store);
    store->setValue(QLatin1String(folderKey(kind)), folder);
    store->sync();
}

} // namespace orlix::host
