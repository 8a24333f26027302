/*
 * A lock that its owning thread may take again: state_ guards the owner and the depth, and other
 * threads sleep on released_ until the depth is back to 0.
 */
#include "Mutex.h"

#include "TwErrors.h"

long Mutex::Lock() {
    std::unique_lock<std::mutex> guard(state_);
    const std::thread::id self = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return twerr::Success;
    }
    // Waiting gives up state_, so the owner can get into Unlock.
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
        // Letting go of state_ before the notify spares the woken thread a second wait.
        guard.unlock();
        released_.notify_one();
    }
    return twerr::Success;
}

bool Mutex::HeldByCaller() const {
    std::lock_guard<std::mutex> guard(state_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}
