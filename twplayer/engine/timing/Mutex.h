#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A lock that the thread holding it may take again (each Lock needs its own Unlock), so that a timer's
// callback can stop or restart its own timer.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Waits as long as it takes; returns 0.
    long Lock();
    // 0, or 288 (not owner) when the calling thread does not hold the lock.
    long Unlock();

private:
    mutable std::mutex state_;
    std::condition_variable released_;
    std::thread::id owner_;
    std::atomic<unsigned> depth_{0};  // changed under state_; read without it by a waiter spinning
};

// Holds a Mutex for a scope.
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~MutexLock() { mutex_.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mutex_;
};
