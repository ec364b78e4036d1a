#include "services/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <filesystem>

#include <memory>
#include <utility>

namespace orlix {

namespace {

std::unique_ptr<QSettings> open(const QString& filePath)
{
    if (filePath.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Brackenlow"), QStringLiteral("Orlix"));
    return std::make_unique<QSettings>(filePath, QSettings::NativeFormat);
}

QString describe(QSettings::Status status, const QString& location)
{
    switch (status) {
    case QSettings::NoError: return {};
    case QSettings::AccessError: return QStringLiteral("The preferences file %1 cannot be accessed.").arg(location);
    case QSettings::FormatError: return QStringLiteral("The preferences file %1 is damaged.").arg(location);
    }
    return QStringLiteral("The preferences file %1 cannot be used.").arg(location);
}

constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner;

// The store holds the shop's business data: its file is the user's alone (0600), and so
// is every folder made for it (0700). The writer keeps the permissions of the file it
// replaces, so the file is created with them before the first write.
void prepareOwnerOnly(const QString& fileName)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(fileName);
    QStringList missing;
    for (QString folder = info.absolutePath(); !QFileInfo::exists(folder); folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString& folder : missing)
        QDir().mkdir(folder, ownerOnlyFolder);
    if (!info.exists())
        QFile(fileName).open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnlyFile);
    else if (info.isFile() && (info.permissions() & others))
        QFile::setPermissions(fileName, ownerOnlyFile);
}

// Why a file in folder could not be written: a full disk in those words, else the reason.
QString writeFailure(const QString& location, const QString& folder, qint64 needed, const QString& reason)
{
    if (diskFull(folder, needed))
        return QStringLiteral("The preferences file %1 could not be saved: the disk is full.").arg(location);
    return QStringLiteral("The preferences file %1 could not be saved: %2").arg(location, reason);
}

// Every entry of a store, as text (how the file holds them).
QMap<QString, QString> entries(QSettings& settings)
{
    QMap<QString, QString> all;
    for (const QString& key : settings.allKeys())
        all.insert(key, settings.value(key).toString());
    return all;
}

// The store is rewritten beside itself (a copy of the file with the new value) and the copy
// is read back before it replaces the file: a write cut short by a full disk is reported and
// leaves the old file whole, which QSettings' own writer does not promise (it can rename a
// torn file into place and report success).
QString write(const QString& filePath, const QString& key, const QVariant& value)
{
    auto settings = open(filePath);
    if (settings->status() == QSettings::AccessError)
        return describe(settings->status(), settings->fileName());
    const QString location = settings->fileName();
#ifdef Q_OS_WIN
    if (settings->format() == QSettings::NativeFormat && filePath.isEmpty()) { // the registry writes whole keys itself
        settings->setValue(key, value);
        settings->sync();
        return describe(settings->status(), location);
    }
#endif
    settings.reset();
    prepareOwnerOnly(location);
    // A store kept behind a link stays behind it: the file the link points at is replaced.
    const QFileInfo info(location);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : location;
    const QString folder = QFileInfo(target).absolutePath();

    QByteArray old;
    {
        QFile current(target);
        if (current.exists() && !current.open(QIODevice::ReadOnly))
            return describe(QSettings::AccessError, location);
        old = current.isOpen() ? current.readAll() : QByteArray();
    }
    QTemporaryFile copy(folder + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open()) { // no file can be made in its folder: a full disk, or no access
        return diskFull(folder, old.size()) ? writeFailure(location, folder, old.size(), QString())
                                            : describe(QSettings::AccessError, location);
    }
    copy.setPermissions(ownerOnlyFile);
    if (copy.write(old) != old.size() || !copy.flush())
        return writeFailure(location, folder, old.size(), copy.errorString());
    copy.close();

    QMap<QString, QString> expected;
    {
        QSettings store(copy.fileName(), QSettings::IniFormat);
        store.setValue(key, value);
        store.sync();
        if (store.status() == QSettings::AccessError)
            return writeFailure(location, folder, old.size() + 256, QStringLiteral("it cannot be written."));
        expected = entries(store);
    }
    {
        QSettings back(copy.fileName(), QSettings::IniFormat);
        if (entries(back) != expected)
            return writeFailure(location, folder, QFileInfo(copy.fileName()).size() + 256,
                                QStringLiteral("what was written could not be read back."));
    }
    std::error_code failed;
    std::filesystem::rename(copy.fileName().toStdString(), target.toStdString(), failed);
    if (failed)
        return writeFailure(location, folder, 0, QString::fromStdString(failed.message()));
    copy.setAutoRemove(false); // it is the store now
    return QString();
}

} // namespace

bool diskFull(const QString& folder, qint64 needed)
{
    QStorageInfo disk(folder);
    disk.refresh();
    return disk.isValid() && disk.bytesAvailable() < needed + 4096;
}

Preferences::Preferences(QString filePath)
    : _filePath(std::move(filePath))
{
}

QString Preferences::location() const
{
    return open(_filePath)->fileName();
}

// The stored value of key, or why the store could not be read. A damaged line costs only
// itself: the entries that can still be read are served.
static std::pair<QVariant, QString> read(const QString& filePath, const QString& key)
{
    auto settings = open(filePath);
    if (settings->status() == QSettings::AccessError)
        return {QVariant(), describe(settings->status(), settings->fileName())};
    return {settings->value(key), QString()};
}

Preferences::Text Preferences::readText(const QString& key) const
{
    const auto [value, error] = read(_filePath, key);
    if (!error.isEmpty() || !value.isValid())
        return {std::nullopt, error};
    return {value.toString(), {}};
}

QString Preferences::writeText(const QString& key, const QString& value)
{
    return write(_filePath, key, value);
}

Preferences::Number Preferences::readNumber(const QString& key) const
{
    const auto [value, error] = read(_filePath, key);
    if (!error.isEmpty() || !value.isValid())
        return {std::nullopt, error};
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok) {
        // Present but not a whole number is a damaged value, never the same as absent: a
        // counter read as absent would start again and hand out numbers already used.
        return {std::nullopt,
                QStringLiteral("The setting %1 in the preferences file %2 is not a whole number: \"%3\".")
                    .arg(key, location(), value.toString().left(40))};
    }
    return {number, {}};
}

QString Preferences::writeNumber(const QString& key, qint64 value)
{
    return write(_filePath, key, value);
}

} // namespace orlix
