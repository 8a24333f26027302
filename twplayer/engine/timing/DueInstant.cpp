#include "DueInstant.h"

#include <algorithm>

#include "SpinWait.h"

namespace dueinstant {

namespace {

// The longest WaitUntil waits: what an expiry armed with ArmDelayMs leaves, and a ms for a timer that
// expired early.
constexpr auto kLongestWait = std::chrono::milliseconds(kWakeAheadMs + 2);

}  // namespace

int32_t ArmDelayMs(Clock::time_point due, Clock::time_point now) {
    const auto ahead = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
    // Whole ms rounded down, then the wake-ahead: the expiry lands 0 to 1 ms before due - kWakeAheadMs.
    const int64_t delay = ahead - kWakeAheadMs;
    return static_cast<int32_t>(std::clamp<int64_t>(delay, 0, INT32_MAX));
}

int32_t ArmDelayMs(Clock::time_point due) {
    return ArmDelayMs(due, Clock::now());
}

void WaitUntil(Clock::time_point due) {
    spinwait::Briefly([due] { return Clock::now() >= due; }, kLongestWait);
}

}  // namespace dueinstant
