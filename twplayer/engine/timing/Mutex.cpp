/*
 * A recursive lock built from an owner, a depth count and a condition variable; state_ is held
 * just long enough to update them.
 */
#include "Mutex.h"

#include "SpinWait.h"
#include "engine/base/TwErrors.h"

long Mutex::Lock() {
    std::unique_lock<std::mutex> guard(state_);
    const std::thread::id self = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return twerr::Success;
    }
    if (depth_ != 0) {
        // Held for a moment, as a rule (a timer callback running): waited for awake first.
        guard.unlock();
        // Merely a hint: another thread may take the lock right after, so the wait below tests
        // depth_ again under state_.
        spinwait::Briefly([this] { return depth_.load(std::memory_order_relaxed) == 0; });
        guard.lock();
    }
    released_.wait(guard, [this] { return depth_ == 0; });
    owner_ = self;
    depth_ = 1;
    return twerr::Success;
}

long Mutex::Unlock() {
    std::unique_lock<std::mutex> guard(state_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) {
        return twerr::NotOwner;
    }
    if (--depth_ == 0) {
        owner_ = std::thread::id();
        guard.unlock();
        released_.notify_one();
    }
    return twerr::Success;
}
