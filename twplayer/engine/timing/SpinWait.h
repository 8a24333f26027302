#pragma once

#include <chrono>
#include <thread>

// Waiting awake for something another thread is about to do. A thread put to sleep costs a wake-up when it
// is due again, and on some systems (virtual processors above all) that wake-up now and then comes a
// millisecond or more late: too late for a hand-over between the player's threads that takes microseconds.
namespace spinwait {

// How long a lock held for a moment is waited for awake before the waiter goes to sleep.
constexpr std::chrono::microseconds kBeforeSleep{200};

// Tells the processor the thread is spinning (easier on a sibling hardware thread, and on power).
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// Polls `ready` for up to `limit`; true as soon as it holds, false when the time ran out.
template <typename Ready>
bool Briefly(Ready ready, std::chrono::microseconds limit = kBeforeSleep) {
    if (ready()) {
        return true;
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        for (int i = 0; i < 32; ++i) {
            Relax();
        }
        if (ready()) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

}  // namespace spinwait
