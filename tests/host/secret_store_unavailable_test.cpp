// The secret store when no Secret Service can be reached: it fails clearly and writes the secret
// nowhere else. A process of its own, since the session bus address is read once per process.

#include "host/plugins/module_proxies.h"
#include "tests/support/qt_printers.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int timeoutMs = 20000;
const QString unavailable = QStringLiteral("The system's secret store is not available: ");

TEST(SecretStoreUnavailable, FailsClearlyAndWritesNothingInPlainText)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Before anything talks to D-Bus: a bus address that leads nowhere, and a home of our own in
    // which any plain-text fallback would have to leave its file.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Brackenlow"));
    QCoreApplication::setApplicationName(QStringLiteral("Orlix"));
    const QByteArray secret("UNMISTAKABLE-SEED-7f3a9c");
    orlix::host::SecretStoreProxy store(QStringLiteral(ORLIX_SECRETS_MODULE));

    std::optional<QString> written;
    store.write(QStringLiteral("bkl_orlixshop_seed"), secret, [&written](const QString& error) { written = error; });
    ASSERT_TRUE(QTest::qWaitFor([&written] { return written.has_value(); }, timeoutMs));
    EXPECT_TRUE(written->startsWith(unavailable)) << written->toStdString();
    EXPECT_GT(written->size(), unavailable.size()) << "QtKeychain's reason is missing";
    // The store's own answer, not the stand-in's for a module it could not load.
    EXPECT_FALSE(written->startsWith(unavailable + QStringLiteral("its module"))) << written->toStdString();

    // An unreachable store is an error, not a store that holds nothing.
    std::optional<QString> readError;
    store.read(QStringLiteral("bkl_orlixshop_seed"),
               [&readError](const std::optional<QByteArray>& found, const QString& error) {
                   EXPECT_FALSE(found.has_value());
                   readError = error;
               });
    ASSERT_TRUE(QTest::qWaitFor([&readError] { return readError.has_value(); }, timeoutMs));
    EXPECT_TRUE(readError->startsWith(unavailable)) << readError->toStdString();

    EXPECT_FALSE(QFile::exists(QSettings().fileName())) << QSettings().fileName().toStdString();
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret)) << "the secret is in " << file.fileName().toStdString();
    }
}

} // namespace
