#include "MultimediaTimer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

#include "Mutex.h"
#include "SpinWait.h"

// The state of one timer, shared with the timer thread so that a callback due while the timer object is
// destroyed finds it still there, sees it stopped and does nothing.
struct MultimediaTimer::Core {
    Mutex lock;
    uint32_t id = 0;
    uint32_t period = 0;
    uint32_t resolution = 0;
    std::atomic<bool> running{false};
    Client* client = nullptr;
    uint64_t systemId = 0;
};

// The timers a client is called by, so that a client going away can stop them.
struct MultimediaTimer::Client::Attachments {
    std::mutex lock;
    std::vector<std::weak_ptr<Core>> cores;
};

namespace {

using Clock = MultimediaTimer::Clock;

struct TimerPeriod {
    std::mutex lock;
    bool claimed = false;
    uint32_t period = 0;
};

TimerPeriod& ProgramPeriod() {
    static TimerPeriod period;
    return period;
}

thread_local Clock::time_point currentDeadline;

// The timer thread's list lock, held for microseconds by whoever takes it: a thread finding it taken waits
// awake for a moment before it sleeps.
class ListLock {
public:
    void lock() {
        if (!mutex_.try_lock() && !spinwait::Briefly([this] { return mutex_.try_lock(); })) {
            mutex_.lock();
        }
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

// The program's timer thread: every system timer is an entry with its next absolute deadline.
class TimerService {
public:
    using Fire = void (*)(const std::shared_ptr<MultimediaTimer::Core>&, uint64_t);

    static TimerService& Instance() {
        // Never destroyed: timers may be stopped by objects destroyed at program exit.
        static TimerService* service = new TimerService();
        return *service;
    }

    uint64_t Create(uint32_t periodMs, const std::shared_ptr<MultimediaTimer::Core>& core, Fire fire) {
        std::lock_guard<ListLock> guard(lock_);
        const uint64_t id = ++lastId_;
        const auto period = std::chrono::milliseconds(periodMs);
        entries_.push_back(Entry{id, period, Clock::now() + period, core, fire});
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
        return id;
    }

    bool Kill(uint64_t id) {
        std::lock_guard<ListLock> guard(lock_);
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) {
            return false;
        }
        entries_.erase(found);
        return true;
    }

private:
    struct Entry {
        uint64_t id;
        Clock::duration period;
        Clock::time_point deadline;
        std::shared_ptr<MultimediaTimer::Core> core;
        Fire fire;
    };

    TimerService() = default;

    void Run() {
        // Wake-ups as close to the deadline as the kernel allows, and ahead of ordinary threads where the
        // system grants a real-time priority (the callbacks are short); otherwise the thread keeps its own.
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        const sched_param priority{sched_get_priority_min(SCHED_FIFO)};
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        std::unique_lock<ListLock> guard(lock_);
        for (;;) {
            if (entries_.empty()) {
                wake_.wait(guard);
                continue;
            }
            const auto next =
                std::min_element(entries_.begin(), entries_.end(),
                                 [](const Entry& a, const Entry& b) { return a.deadline < b.deadline; });
            const Clock::time_point now = Clock::now();
            if (next->deadline > now) {
                // A copy: the wait reads the deadline again after other threads may have grown the list.
                const Clock::time_point deadline = next->deadline;
                wake_.wait_until(guard, deadline);
                continue;
            }
            const Clock::time_point due = next->deadline;
            // The next deadline keeps the phase; expiries missed while a callback overran are skipped.
            next->deadline += next->period * ((now - due) / next->period + 1);
            const std::shared_ptr<MultimediaTimer::Core> core = next->core;
            const uint64_t id = next->id;
            const Fire fire = next->fire;
            guard.unlock();
            currentDeadline = due;
            fire(core, id);
            guard.lock();
        }
    }

    ListLock lock_;
    std::condition_variable_any wake_;
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
    std::thread thread_;
};

// Takes the timer off the timer thread and marks it stopped; the caller holds its lock. True when the timer
// thread still had it.
bool Halt(MultimediaTimer::Core& core) {
    core.running = false;
    core.period = 0;
    const bool killed = TimerService::Instance().Kill(core.systemId);
    core.systemId = 0;
    return killed;
}

void TimerProc(const std::shared_ptr<MultimediaTimer::Core>& core, uint64_t systemId) {
    if (!core || !core->running) {
        return;
    }
    MutexLock guard(core->lock);
    // A firing of a system timer that was killed or replaced after it fell due is dropped.
    if (!core->running || core->systemId != systemId) {
        return;
    }
    if (core->client) {
        core->client->OnTimer(core->id);
    } else {
        Halt(*core);
    }
}

}  // namespace

bool MultimediaTimer::InitResolution() {
    TimerPeriod& program = ProgramPeriod();
    std::lock_guard<std::mutex> guard(program.lock);
    if (program.claimed) {
        return false;
    }
    // The timer thread keeps 1 ms deadlines, so the finest period is always granted.
    program.claimed = true;
    program.period = kMinPeriodMs;
    return true;
}

void MultimediaTimer::EndResolution() {
    TimerPeriod& program = ProgramPeriod();
    std::lock_guard<std::mutex> guard(program.lock);
    program.claimed = false;
    program.period = 0;
}

uint32_t MultimediaTimer::ClaimedPeriod() {
    TimerPeriod& program = ProgramPeriod();
    std::lock_guard<std::mutex> guard(program.lock);
    return program.period;
}

MultimediaTimer::Clock::time_point MultimediaTimer::CurrentDeadline() {
    return currentDeadline;
}

MultimediaTimer::MultimediaTimer() : core_(std::make_shared<Core>()) {}

MultimediaTimer::~MultimediaTimer() {
    Stop();
}

bool MultimediaTimer::SetId(uint32_t id) {
    MutexLock guard(core_->lock);
    core_->id = id;
    return true;
}

bool MultimediaTimer::Start(uint32_t periodMs, uint32_t resolutionMs, Client* client) {
    MutexLock guard(core_->lock);
    if (!core_->running || periodMs != core_->period) {
        Halt(*core_);
        if (periodMs < kMinPeriodMs || periodMs > kMaxPeriodMs) {
            return false;
        }
        core_->period = periodMs;
        core_->resolution = std::max(resolutionMs, ClaimedPeriod());
        core_->systemId = TimerService::Instance().Create(periodMs, core_, &TimerProc);
    }
    if (client && client != core_->client) {
        if (!client->attachments_) {
            client->attachments_ = std::make_shared<Client::Attachments>();
        }
        std::lock_guard<std::mutex> attached(client->attachments_->lock);
        std::vector<std::weak_ptr<Core>>& cores = client->attachments_->cores;
        cores.erase(std::remove_if(cores.begin(), cores.end(),
                                   [](const std::weak_ptr<Core>& c) { return c.expired(); }),
                    cores.end());
        cores.push_back(core_);
    }
    core_->client = client;
    core_->running = true;
    return true;
}

bool MultimediaTimer::Stop() {
    MutexLock guard(core_->lock);
    if (!core_->running) {
        return true;
    }
    return Halt(*core_);
}

bool MultimediaTimer::IsRunning() const {
    return core_->running;
}

uint32_t MultimediaTimer::Period() const {
    MutexLock guard(core_->lock);
    return core_->period;
}

uint32_t MultimediaTimer::Resolution() const {
    MutexLock guard(core_->lock);
    return core_->resolution;
}

MultimediaTimer::Client::~Client() {
    StopTimers();
}

void MultimediaTimer::Client::StopTimers() {
    if (!attachments_) {
        return;
    }
    std::vector<std::weak_ptr<Core>> cores;
    {
        std::lock_guard<std::mutex> guard(attachments_->lock);
        cores.swap(attachments_->cores);
    }
    for (const std::weak_ptr<Core>& weak : cores) {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core) {
            continue;
        }
        MutexLock guard(core->lock);
        if (core->client == this) {
            core->client = nullptr;
            if (core->running) {
                Halt(*core);
            }
        }
    }
}
