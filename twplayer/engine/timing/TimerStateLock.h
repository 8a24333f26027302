#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Guards state that timer callbacks share with the thread that starts and stops those timers. Stopping a
// timer waits for its running callback, so a callback waiting for this lock would hold up the holder for
// ever; instead it gives way: while the holder stops or starts a timer, a callback of that timer waiting
// here returns without the lock and does nothing.
class TimerStateLock {
public:
    void lock();
    void unlock();

    // For a timer callback: true with the lock held, false (without it) when the holder is stopping or
    // starting that timer.
    bool LockForCallback(uint32_t timerId);

    // The holder brackets every stop or start of a timer (ids 0 to 31) with these.
    void BeginTimerChange(uint32_t timerId);
    void EndTimerChange(uint32_t timerId);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Changed under mutex_; read without it by a waiter spinning.
    std::atomic<bool> held_{false};
    std::atomic<uint32_t> changing_{0};  // one bit per timer id
};
