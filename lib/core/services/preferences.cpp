#include "services/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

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

QString write(const QString& filePath, const QString& key, const QVariant& value)
{
    auto settings = open(filePath);
    if (settings->status() == QSettings::AccessError)
        return describe(settings->status(), settings->fileName());
    prepareOwnerOnly(settings->fileName());
    settings->setValue(key, value);
    settings->sync();
    return describe(settings->status(), settings->fileName());
}

} // namespace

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
    return ok ? Number {number, {}} : Number {};
}

QString Preferences::writeNumber(const QString& key, qint64 value)
{
    return write(_filePath, key, value);
}

} // namespace orlix
