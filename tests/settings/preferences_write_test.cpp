// Writing the preferences store when the disk takes only part of the file: the write is
// reported as failed and the old file stays whole. The process's file-size limit stands in
// for a full disk (a write past it fails as on a full disk, with no mount needed).
#include "services/preferences.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orlix {
namespace {

using testing::FileSizeLimit;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PreferencesWrite, AWriteCutShortFailsInWordsAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orlix.conf"));
    Preferences store(path);
    // About 8 KB of settings, templates and the counter.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(store.writeText(QStringLiteral("template%1").arg(i), QString(180, QLatin1Char('a' + i % 26))),
                  QString());
    ASSERT_EQ(store.writeNumber(QStringLiteral("BKLInvoiceCounter"), 1004), QString());
    const QByteArray before = contents(path);
    ASSERT_GT(before.size(), 7000);

    for (const rlim_t room : {rlim_t(0), rlim_t(4096), rlim_t(before.size() - 1)}) {
        SCOPED_TRACE(room);
        QString error;
        {
            FileSizeLimit limit(room);
            error = store.writeText(QStringLiteral("companyName"), QStringLiteral("Main Street Gold"));
        }
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("The preferences file ") + path + QStringLiteral(" could not be saved")))
            << error.toStdString();
        EXPECT_EQ(contents(path), before) << "the old file was replaced";
        EXPECT_EQ(store.readNumber(QStringLiteral("BKLInvoiceCounter")).value, 1004);
    }
    // With room again the same write goes through; nothing of the failed ones is left behind.
    EXPECT_EQ(store.writeText(QStringLiteral("companyName"), QStringLiteral("Main Street Gold")), QString());
    EXPECT_EQ(store.readText(QStringLiteral("companyName")).value, QStringLiteral("Main Street Gold"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

// A damaged line in the file does not make a write that succeeded read as failed.
TEST(PreferencesWrite, WritingOverADamagedFileSucceedsAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orlix.conf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\ncompanyName=Old\n\"broken\n=\n");
    }
    Preferences store(path);
    EXPECT_EQ(store.writeText(QStringLiteral("companyName"), QStringLiteral("New")), QString());
    EXPECT_EQ(store.readText(QStringLiteral("companyName")).value, QStringLiteral("New"));
}

} // namespace
} // namespace orlix
