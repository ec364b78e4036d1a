// The local document numbers.
#include "services/invoice_counter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace orlix {
namespace {

TEST(LocalInvoiceCounterTest, HandsOutEachNumberOnceStartingAt1001)
{
    QTemporaryDir dir;
    Preferences store(dir.filePath(QStringLiteral("Orlix.conf")));
    QString error;
    EXPECT_EQ(LocalInvoiceCounter::nextNow(store, error), QStringLiteral("1001"));
    EXPECT_EQ(store.readNumber(QStringLiteral("BKLInvoiceCounter")).value, 1002) << "the next number is stored";
    EXPECT_EQ(LocalInvoiceCounter::nextNow(store, error), QStringLiteral("1002"));

    // Asynchronously, on a later turn of the event loop.
    std::optional<QString> number;
    bool called = false;
    LocalInvoiceCounter::next(store, [&](const std::optional<QString>& n, const QString& e) {
        number = n;
        error = e;
        called = true;
    });
    EXPECT_FALSE(called);
    QTRY_VERIFY_WITH_TIMEOUT(called, 5000);
    EXPECT_EQ(number, QStringLiteral("1003"));
    EXPECT_EQ(error, QString());
}

// Two programs numbering from one store at once never get the same number (here two threads,
// each with its own store object, as two processes would have).
TEST(LocalInvoiceCounterTest, NumbersTakenAtOnceAreNeverShared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orlix.conf"));
    constexpr int perCounter = 40;
    std::vector<QString> taken[2];
    const auto take = [&path](std::vector<QString>& into) {
        Preferences store(path);
        for (int i = 0; i < perCounter; ++i) {
            QString error;
            if (const std::optional<QString> number = LocalInvoiceCounter::nextNow(store, error))
                into.push_back(*number);
        }
    };
    std::thread other(take, std::ref(taken[1]));
    take(taken[0]);
    other.join();
    std::set<QString> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    EXPECT_EQ(taken[0].size() + taken[1].size(), 2u * perCounter);
    EXPECT_EQ(all.size(), taken[0].size() + taken[1].size()) << "a number was handed out twice";
}

// A store that cannot be written hands out no number, so none is ever given twice.
TEST(LocalInvoiceCounterTest, AStoreThatCannotBeWrittenGivesNoNumber)
{
    QTemporaryDir dir;
    const QString folderInTheWay = dir.filePath(QStringLiteral("folder.conf"));
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));
    Preferences store(folderInTheWay);
    QString error;
    EXPECT_EQ(LocalInvoiceCounter::nextNow(store, error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

// A stored number that is damaged or has no successor gives no number and says which setting
// it is; the stored value stays, so that no number is handed out again.
TEST(LocalInvoiceCounterTest, ADamagedOrExhaustedCounterGivesNoNumber)
{
    const struct {
        const char* stored;
        const char* says;
    } cases[] = {
        {"1O05", "is not a whole number: \"1O05\""},
        {"1005.5", "is not a whole number"},
        {"", "is not a whole number"},
        {"99999999999999999999", "is not a whole number"},
        {"9223372036854775807", "holds the largest number there is"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orlix.conf"));
        Preferences store(path);
        ASSERT_EQ(store.writeText(QStringLiteral("BKLInvoiceCounter"), QString::fromLatin1(c.stored)), QString());
        QString error;
        EXPECT_EQ(LocalInvoiceCounter::nextNow(store, error), std::nullopt);
        EXPECT_TRUE(error.contains(QStringLiteral("BKLInvoiceCounter"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
        EXPECT_EQ(store.readText(QStringLiteral("BKLInvoiceCounter")).value, QString::fromLatin1(c.stored));
    }
}

} // namespace
} // namespace orlix
