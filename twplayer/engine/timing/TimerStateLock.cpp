/*
 * A lock with one held flag and a bit per timer being changed, both waited for on the same
 * condition variable.
 */
#include "TimerStateLock.h"

#include "SpinWait.h"

// The lock is held for tens of microseconds (a frame played, a timer tick): a waiter first waits for it
// awake.

void TimerStateLock::lock() {
    spinwait::Briefly([this] { return !held_.load(std::memory_order_relaxed); });
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [this] { return !held_; });
    held_ = true;
}

void TimerStateLock::unlock() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool TimerStateLock::LockForCallback(uint32_t timerId) {
    const uint32_t bit = 1u << (timerId & 31);
    spinwait::Briefly([this, bit] {
        return !held_.load(std::memory_order_relaxed) ||
               (changing_.load(std::memory_order_relaxed) & bit) != 0;
    });
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [this, bit] { return !held_ || (changing_ & bit) != 0; });
    // Tested before taking the lock, so a marked timer's callback gives way even when the lock is
    // free.
    if ((changing_ & bit) != 0) {
        return false;
    }
    held_ = true;
    return true;
}

void TimerStateLock::BeginTimerChange(uint32_t timerId) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        changing_ |= 1u << (timerId & 31);
    }
    // Wakes all waiters, since callbacks of other timers and lock() callers wait here too and a
    // single wake-up could go to one of them.
    changed_.notify_all();
}

void TimerStateLock::EndTimerChange(uint32_t timerId) {
    std::lock_guard<std::mutex> guard(mutex_);
    changing_ &= ~(1u << (timerId & 31));
}
