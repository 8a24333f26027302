#include <gtest/gtest.h>

#include <cstdint>

#include "engine/timing/DueInstant.h"

namespace {

using dueinstant::Clock;
using std::chrono::microseconds;

TEST(DueInstant, TimersAreArmedToExpireOneToTwoMillisecondsAhead) {
    const Clock::time_point now = Clock::now();
    struct Case {
        int64_t dueInUs;
        int32_t delayMs;
    };
    const Case cases[] = {
        {5000, 4},
        {5999, 4},
        {6000, 5},
        {2000, 1},
        {1999, 0},
        {500, 0},
        {0, 0},
        {-3000, 0},  // already due or past: handed over at once
        {int64_t{1} << 50, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dueinstant::ArmDelayMs(now + microseconds(c.dueInUs), now), c.delayMs) << c.dueInUs;
    }
}

TEST(DueInstant, WaitReturnsAtTheDueInstantNeverBefore) {
    for (int i = 0; i < 20; ++i) {
        const Clock::time_point due = Clock::now() + microseconds(1500);
        dueinstant::WaitUntil(due);
        EXPECT_GE(Clock::now(), due);
    }
}

TEST(DueInstant, APastInstantIsNotWaitedForAndAFarOneOnlyAsLongAsATimerCouldLeave) {
    const Clock::time_point before = Clock::now();
    dueinstant::WaitUntil(before - std::chrono::seconds(5));
    dueinstant::WaitUntil(before + std::chrono::hours(1));
    // The wait is cut to a few ms; anything near a second means it waited for the far instant.
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
}

}  // namespace
