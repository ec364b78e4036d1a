#pragma once
// Waiting for asynchronous results inside GoogleTest. QTest's QTRY_* macros report to
// QTest's own log and would let a gtest case pass after a time-out, so use these.

#include <QTest>

#include <gtest/gtest.h>

#define ORLIX_WAIT_FOR(condition, timeoutMs)                                                                           \
    QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); }, timeoutMs)
#define EXPECT_EVENTUALLY(condition) EXPECT_TRUE(ORLIX_WAIT_FOR(condition, 5000)) << "timed out waiting for " #condition
#define ASSERT_EVENTUALLY(condition) ASSERT_TRUE(ORLIX_WAIT_FOR(condition, 5000)) << "timed out waiting for " #condition
#define ASSERT_EVENTUALLY_WITHIN(condition, timeoutMs)                                                                 \
    ASSERT_TRUE(ORLIX_WAIT_FOR(condition, timeoutMs)) << "timed out waiting for " #condition
