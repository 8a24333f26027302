#pragma once

#include <chrono>
#include <cstdint>

// Acting on a due instant when the timer behind it wakes a sleeping thread. A wake-up is now and then a
// millisecond or more late (an idle processor, above all a virtual one, takes its time to resume), and a
// timer thread handing the expiry on to the user-interface thread pays for a second one. What must happen on
// time (the player's song events) is therefore woken ahead, by a timer armed with ArmDelayMs, and waits out
// the rest awake with WaitUntil.
namespace dueinstant {

using Clock = std::chrono::steady_clock;

// How far ahead of its due instant the timer of an event expires: at least this, and less than a ms more.
constexpr int32_t kWakeAheadMs = 1;

// The whole ms to arm a timer with at `now` so that it expires kWakeAheadMs to kWakeAheadMs + 1 ms before
// `due`; 0 (hand the event over at once) when that is no later than now.
int32_t ArmDelayMs(Clock::time_point due, Clock::time_point now);
int32_t ArmDelayMs(Clock::time_point due);

// Returns at `due`, waiting for it awake; at once when it has passed. A wait longer than a timer armed with
// ArmDelayMs can leave is cut to that (a due instant a clock jump put far off is not waited for).
void WaitUntil(Clock::time_point due);

}  // namespace dueinstant
