// GoogleTest entry for tests that need a QApplication (widgets, timers, networking).
// Runs offscreen unless the caller chose a platform, and keeps the user's own preferences
// out of reach: every test program gets a fresh, empty configuration folder, and documents
// folder and private runtime folder of its own, so that no test writes into the user's.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    if (!config.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString documents = config.filePath(QStringLiteral("Documents"));
    const QString runtime = config.filePath(QStringLiteral("runtime"));
    QFile folders(config.filePath(QStringLiteral("user-dirs.dirs")));
    if (!QDir().mkdir(documents) || !QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !folders.open(QIODevice::WriteOnly) ||
        folders.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents).toUtf8()) < 0 || !folders.flush())
        return 2;
    folders.close();
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // The journal of documents and other data files stay in the test's folder too.
    qputenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
