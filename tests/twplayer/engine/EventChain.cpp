#include "EventChain.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>

#include "engine/TwEngine.h"
#include "engine/timing/DueInstant.h"

namespace {
const auto kEventDue = static_cast<QEvent::Type>(QEvent::User + 1124);
}

EventChain::EventChain(TwEngine& engine) : engine_(engine), base_(std::chrono::steady_clock::now()) {}

EventChain::~EventChain() {
    StopTimers();
}

int64_t EventChain::NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - base_)
        .count();
}

int32_t EventChain::NowMs() const {
    return static_cast<int32_t>(std::llround(static_cast<double>(NowUs()) / 1000.0));
}

std::vector<EventChain::Fired> EventChain::Run(size_t count, int32_t leadInMs, int timeLimitMs) {
    fired_.clear();
    fired_.reserve(count);
    count_ = count;
    pending_ = false;
    done_ = false;
    engine_.InitSchedule(NowMs() + leadInMs);
    ScheduleNext();
    if (!done_) {
        QTimer::singleShot(timeLimitMs, &loop_, &QEventLoop::quit);
        loop_.exec();
    }
    timer_.Stop();
    return fired_;
}

void EventChain::OnTimer(uint32_t) {
    // One expiry per armed delay: the timer is periodic, and a second expiry would hand out the next event
    // early.
    timer_.Stop();
    postedUs_ = NowUs();
    QCoreApplication::postEvent(this, new QEvent(kEventDue));
}

void EventChain::customEvent(QEvent* event) {
    if (event->type() == kEventDue) {
        if (pending_) {
            dueinstant::WaitUntil(DueInstant());
            HandOut();
        }
        ScheduleNext();
    }
}

std::chrono::steady_clock::time_point EventChain::DueInstant() const {
    return base_ + std::chrono::milliseconds(pendingDueMs_);
}

void EventChain::ScheduleNext() {
    timer_.Stop();
    if (pending_) {
        const int64_t dueUs = int64_t{pendingDueMs_} * 1000;
        fired_.push_back(
            {pendingIndex_, static_cast<double>(NowUs() - dueUs), static_cast<double>(postedUs_ - dueUs)});
        pending_ = false;
    }
    if (fired_.size() >= count_) {
        done_ = true;
        loop_.quit();
        return;
    }
    const int32_t now = NowMs();
    int32_t delay = 0;
    const EventInfo* info = engine_.NextEvent(now, delay);
    if (!info) {
        done_ = true;
        loop_.quit();
        return;
    }
    pending_ = true;
    pendingIndex_ = info->eventIndex;
    pendingDueMs_ = now + delay;
    // Armed from the due instant rather than from the whole ms the engine was given, which may be up to half
    // a ms behind by now; the expiry comes a little ahead and the handler waits out the rest.
    const int32_t wait = dueinstant::ArmDelayMs(DueInstant());
    if (wait < 1) {
        postedUs_ = NowUs();
        QCoreApplication::postEvent(this, new QEvent(kEventDue));
    } else if (!timer_.Start(static_cast<uint32_t>(wait), 1, this)) {
        QTimer::singleShot(wait, Qt::PreciseTimer, this, [this] {
            dueinstant::WaitUntil(DueInstant());
            HandOut();
            ScheduleNext();
        });
    }
}
