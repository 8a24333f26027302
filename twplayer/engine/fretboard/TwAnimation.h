#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "AnimationAppearance.h"
#include "engine/song/EventInfo.h"
#include "engine/timing/MultimediaTimer.h"

class TwEngine;
class TwFrame;
class TwGuitarView;
class TwPlatformDependentData;
class UpdateRegion;

// An animated picture of the player (fretboard, chord picture, progress strip). Its timer ticks it on the
// timer thread; the user-interface thread tells it about the song through the virtual operations and has
// it paint into a drawing context. What changes on the timer thread goes into the update region, which each
// tick flushes. Results are the player's error codes (0 success).
class TwAnimation : public MultimediaTimer::Client {
public:
    static constexpr int32_t kFramePeriodMs = 40;
    // Guitar kinds given to `Attach`.
    static constexpr int32_t kOrdinaryGuitar = 1;
    static constexpr int32_t kPickGuitar = 2;

    // The engine, the timer and the region are not owned; the timer and the region must outlive the
    // animation. Either may be none.
    TwAnimation(TwEngine* engine, MultimediaTimer* timer, UpdateRegion* region);
    ~TwAnimation() override;
    TwAnimation(const TwAnimation&) = delete;
    TwAnimation& operator=(const TwAnimation&) = delete;

    // On the timer thread: counts the tick while running.
    void OnTimer(uint32_t timerId) override;
    virtual void Reset();
    virtual long SetAppearance(const AnimationAppearance& appearance);
    virtual AnimationAppearance GetAppearance() const;
    // The event to show, or none when playing stops; it stays valid as long as the engine's record.
    virtual void ShowEvent(const EventInfo* event);
    // The frames of the play range, every position of which is shown faintly.
    virtual long SetConstellation(const std::vector<TwFrame*>& frames);
    // Stored truncated toward zero.
    virtual void SetStepLength(double stepLengthMs);
    virtual void SetFramePeriod(int32_t periodMs);
    // The guitar picture set, the window's drawing context, the guitar's fret count and the guitar kind.
    virtual long Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets, int32_t kind);
    virtual long SetSection(const TwFrame* frame);
    // On the user-interface thread, into the context's painter, for the context's dirty rectangle.
    virtual long Paint(TwPlatformDependentData* context) = 0;

    int32_t StepLength() const { return stepLength_; }
    const EventInfo* CurrentEvent() const { return currentEvent_; }
    int32_t TickCount() const { return tickCount_; }
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

protected:
    MultimediaTimer* timer_;
    UpdateRegion* updateRegion_;
    int32_t stepLength_ = -1;
    int32_t framePeriod_ = kFramePeriodMs;
    const EventInfo* currentEvent_ = nullptr;
    TwEngine* engine_;
    TwGuitarView* guitarView_ = nullptr;
    TwPlatformDependentData* context_ = nullptr;
    int32_t numberOfFrets_ = 0;
    std::atomic<int32_t> tickCount_{0};
    std::atomic<bool> running_{false};
    int32_t guitarKind_ = 0;
    AnimationAppearance appearance_;
};
