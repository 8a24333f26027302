#pragma once

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/timing/MultimediaTimer.h"

class TwEngine;

// Drives an engine as the player's song-event scheduler does: asks it for the next due event, arms a
// MultimediaTimer to expire just ahead of the event, and on the timer's expiry (posted to the Qt event loop)
// waits for the due instant, hands the event out and asks for the next. The clock is the monotonic clock in
// ms, rounded to the nearest ms.
class EventChain : public QObject, public MultimediaTimer::Client {
public:
    struct Fired {
        int32_t index;
        double lateUs;   // when it was handed out, minus the instant it was due
        double timerUs;  // when the timer expired (or the event was posted at once), minus the due instant
    };

    explicit EventChain(TwEngine& engine);
    ~EventChain() override;

    // Starts the range after the lead-in and hands out events until `count` are out, the engine has no more
    // or the time limit has passed.
    std::vector<Fired> Run(size_t count, int32_t leadInMs, int timeLimitMs);

    void OnTimer(uint32_t timerId) override;

protected:
    void customEvent(QEvent* event) override;
    // At the due instant of the event the engine last gave out, before the chain asks for the next one (the
    // player sounds it here). Its time counts in the event's lateness.
    virtual void HandOut() {}

private:
    int64_t NowUs() const;
    int32_t NowMs() const;
    std::chrono::steady_clock::time_point DueInstant() const;
    void ScheduleNext();

    TwEngine& engine_;
    MultimediaTimer timer_;
    QEventLoop loop_;
    std::chrono::steady_clock::time_point base_;
    std::vector<Fired> fired_;
    size_t count_ = 0;
    bool pending_ = false;
    bool done_ = false;
    int32_t pendingIndex_ = 0;
    int32_t pendingDueMs_ = 0;
    std::atomic<int64_t> postedUs_{0};
};
