/*
 * Tests a lock that its holder may take again and a periodic timer that calls a client from
 * another thread. Recorder counts the callbacks under its own lock, and the test thread either
 * blocks in WaitFor until enough have come or sleeps and compares Calls to show that none came.
 * The waits are in real time, so the periods and sleeps are chosen against each other and should
 * be changed together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/TwErrors.h"
#include "engine/timing/MultimediaTimer.h"
#include "engine/timing/Mutex.h"

namespace {

using namespace std::chrono_literals;

// A client that counts its callbacks and runs an optional action in each.
class Recorder : public MultimediaTimer::Client {
public:
    // Timers have to be stopped here and not in the base destructor: by then lock_, changed_ and
    // action are gone, and a callback still running would use them.
    ~Recorder() override { StopTimers(); }

    void OnTimer(uint32_t timerId) override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            ++calls_;
            lastId_ = timerId;
            changed_.notify_all();
        }
        // Runs after lock_ is released, since an action may call Calls, which takes the same
        // non-recursive mutex. The call is already counted, so an action sees 2 during the second
        // callback. No lock guards action itself, so set it before Start.
        if (action) {
            action();
        }
    }

    // Waits (at most a few seconds, so a broken timer fails instead of hanging) for the number of calls.
    bool WaitFor(int calls) {
        std::unique_lock<std::mutex> guard(lock_);
        // Tests for at least the number, as more callbacks may arrive before the waiting thread
        // wakes.
        return changed_.wait_for(guard, 5s, [&] { return calls_ >= calls; });
    }
    int Calls() {
        std::lock_guard<std::mutex> guard(lock_);
        return calls_;
    }
    uint32_t LastId() {
        std::lock_guard<std::mutex> guard(lock_);
        return lastId_;
    }

    std::function<void()> action;

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int calls_ = 0;
    uint32_t lastId_ = 0;
};

}  // namespace

TEST(MutexTest, HolderMayLockAgainAndOthersWait) {
    Mutex mutex;
    EXPECT_EQ(mutex.Lock(), twerr::Success);
    EXPECT_EQ(mutex.Lock(), twerr::Success);
    std::atomic<bool> taken{false};
    std::thread other([&] {
        EXPECT_EQ(mutex.Unlock(), twerr::NotOwner);
        mutex.Lock();
        taken = true;
        mutex.Unlock();
    });
    // Two locks need two unlocks. After this first one the other thread must still be waiting,
    // which the sleep gives it time to disprove.
    EXPECT_EQ(mutex.Unlock(), twerr::Success);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(taken);
    EXPECT_EQ(mutex.Unlock(), twerr::Success);
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(mutex.Unlock(), twerr::NotOwner);
}

TEST(MultimediaTimerTest, PeriodClaimIsRecordedOnce) {
    // The claim is shared by all timers, so one left by an earlier test is dropped first.
    MultimediaTimer::EndResolution();
    EXPECT_EQ(MultimediaTimer::ClaimedPeriod(), 0u);
    EXPECT_TRUE(MultimediaTimer::InitResolution());
    EXPECT_FALSE(MultimediaTimer::InitResolution());
    EXPECT_EQ(MultimediaTimer::ClaimedPeriod(), 1u);

    Recorder client;
    MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(50, 0, &client));
    EXPECT_EQ(timer.Resolution(), 1u);
    // The period differs from 50 because starting again with the same period only changes the
    // client.
    ASSERT_TRUE(timer.Start(60, 10, &client));
    EXPECT_EQ(timer.Resolution(), 10u);
    MultimediaTimer::EndResolution();
    EXPECT_EQ(MultimediaTimer::ClaimedPeriod(), 0u);
}

TEST(MultimediaTimerTest, StartCallsTheClientWithTheIdUntilStopped) {
    Recorder client;
    MultimediaTimer timer;
    EXPECT_TRUE(timer.Stop());
    EXPECT_TRUE(timer.SetId(31));
    EXPECT_FALSE(timer.Start(0, 1, &client));
    EXPECT_FALSE(timer.IsRunning());
    ASSERT_TRUE(timer.Start(2, 1, &client));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Period(), 2u);
    ASSERT_TRUE(client.WaitFor(3));
    EXPECT_EQ(client.LastId(), 31u);
    EXPECT_TRUE(timer.Stop());
    // Read after Stop has returned; 30 ms would hold about fifteen more periods of 2 ms.
    const int calls = client.Calls();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(client.Calls(), calls);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Period(), 0u);
    EXPECT_TRUE(timer.Stop());
}

TEST(MultimediaTimerTest, SamePeriodOnlyChangesTheClientAndAnotherPeriodRestarts) {
    Recorder first;
    Recorder second;
    MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(2, 1, &first));
    ASSERT_TRUE(first.WaitFor(1));
    ASSERT_TRUE(timer.Start(2, 1, &second));
    // Once Start has returned, no callback may reach the first client, so its count is final here.
    const int firstCalls = first.Calls();
    ASSERT_TRUE(second.WaitFor(2));
    EXPECT_EQ(first.Calls(), firstCalls);
    ASSERT_TRUE(timer.Start(200, 1, &second));
    EXPECT_EQ(timer.Period(), 200u);
    const int before = second.Calls();
    // Long enough for some 25 callbacks at the old 2 ms, but well short of the first at 200 ms.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(second.Calls(), before);
}

TEST(MultimediaTimerTest, CallbackMayStopOrRestartItsOwnTimerAndDriveOthers) {
    MultimediaTimer own;
    MultimediaTimer other;
    Recorder otherClient;
    Recorder stopper;
    stopper.action = [&] {
        other.Start(1, 1, &otherClient);
        own.Stop();
    };
    ASSERT_TRUE(own.Start(1, 1, &stopper));
    ASSERT_TRUE(stopper.WaitFor(1));
    ASSERT_TRUE(otherClient.WaitFor(2));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(stopper.Calls(), 1);
    EXPECT_FALSE(own.IsRunning());
    other.Stop();

    Recorder restarter;
    restarter.action = [&] {
        // True in one callback only, so the timer restarts once; waiting for four calls then
        // proves that it goes on after the restart.
        if (restarter.Calls() == 2) {
            own.Start(3, 1, &restarter);
        }
    };
    ASSERT_TRUE(own.Start(1, 1, &restarter));
    ASSERT_TRUE(restarter.WaitFor(4));
    EXPECT_EQ(own.Period(), 3u);
    own.Stop();
}

TEST(MultimediaTimerTest, StopFromAnotherThreadWaitsForTheRunningCallback) {
    std::atomic<bool> inside{false};
    Recorder slow;
    slow.action = [&] {
        inside = true;
        std::this_thread::sleep_for(50ms);
        inside = false;
    };
    MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(1, 1, &slow));
    // Stop must be called while the action is surely running, or finding inside false afterwards
    // would prove nothing.
    while (!inside) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(timer.Stop());
    EXPECT_FALSE(inside);
    const int calls = slow.Calls();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(slow.Calls(), calls);
}

TEST(MultimediaTimerTest, ClientsAndTimersMayGoAwayWhileRunning) {
    MultimediaTimer timer;
    auto client = std::make_unique<Recorder>();
    ASSERT_TRUE(timer.Start(1, 1, client.get()));
    ASSERT_TRUE(client->WaitFor(2));
    client.reset();
    EXPECT_FALSE(timer.IsRunning());
    std::this_thread::sleep_for(10ms);

    Recorder shared;
    for (int round = 0; round < 50; ++round) {
        auto busy = std::make_unique<MultimediaTimer>();
        ASSERT_TRUE(busy->Start(1, 1, &shared));
        // Waits of 0 to 1200 microseconds around a 1 ms period, so that timers are destroyed
        // before, near and after their first callback.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 7)));
    }

    auto self = std::make_unique<MultimediaTimer>();
    Recorder deleter;
    deleter.action = [&] { self.reset(); };
    ASSERT_TRUE(self->Start(1, 1, &deleter));
    ASSERT_TRUE(deleter.WaitFor(1));
    // WaitFor can return before the action has run, since the call is counted first. The pause
    // lets the callback finish deleting its own timer.
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(deleter.Calls(), 1);
}
