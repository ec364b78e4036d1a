// GoogleTest entry for tests of the core: an event loop without any widget or window
// system. Like the desktop, it takes the user's locale, and every test program gets a
// fresh, empty configuration folder instead of the user's preferences.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir config;
    if (!config.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The journal of documents and other data files stay in the test's folder too.
    qputenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
