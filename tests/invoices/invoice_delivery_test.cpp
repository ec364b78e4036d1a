// The local document numbers.
#include "services/invoice_counter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
} // namespace orlix
