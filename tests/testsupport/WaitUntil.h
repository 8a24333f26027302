#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Runs the event loop until the condition holds; fails the test, and ends it, when it does not hold within
// `ms`. Qt's own QTRY_ macros report to Qt's test log, which GoogleTest never reads: a failure there would
// only return from the test, which then passes.
#define WAIT_UNTIL(condition, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, ms)) << #condition
