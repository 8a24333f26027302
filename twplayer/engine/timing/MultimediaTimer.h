#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A periodic timer whose expiries call its client on the one timer thread of the program. Deadlines are
// absolute on the monotonic clock, so periods do not drift. Start, Stop and the callback of a timer exclude
// each other: once Stop has returned no callback of that timer runs or will start, and a Stop from another
// thread waits for a running callback. A callback may stop or restart its own timer and start or stop others.
class MultimediaTimer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint32_t kMinPeriodMs = 1;
    static constexpr uint32_t kMaxPeriodMs = 1000000;

    class Client {
    public:
        // A client that goes away stops every timer still calling it, so no callback reaches it afterwards.
        virtual ~Client();
        // On the timer thread, with the id set on the timer.
        virtual void OnTimer(uint32_t timerId) = 0;

    protected:
        // Stops every timer calling this client, waiting for a callback that is running. Clients call it
        // first thing in their destructors, so no callback runs while their own members are taken down.
        void StopTimers();

    private:
        friend class MultimediaTimer;
        struct Attachments;
        std::shared_ptr<Attachments> attachments_;
    };

    // Claims the finest timer period from 1 to 10 ms for the program: true when claimed now, false when one
    // is claimed already.
    static bool InitResolution();
    static void EndResolution();
    // The claimed period in ms, 0 when none is claimed.
    static uint32_t ClaimedPeriod();
    // During a callback: the deadline it was due at (for lateness measurements and timing traces).
    static Clock::time_point CurrentDeadline();

    MultimediaTimer();
    ~MultimediaTimer();
    MultimediaTimer(const MultimediaTimer&) = delete;
    MultimediaTimer& operator=(const MultimediaTimer&) = delete;

    bool SetId(uint32_t id);
    // Runs the timer with the period (1 to 1000000 ms) calling the client. A running timer started with the
    // same period keeps its phase and only takes the new client; another period restarts it.
    bool Start(uint32_t periodMs, uint32_t resolutionMs, Client* client);
    // True when the timer was not running or has been stopped.
    bool Stop();
    bool IsRunning() const;
    uint32_t Period() const;
    // The resolution the running timer was given: the larger of the one asked and the claimed period.
    uint32_t Resolution() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
