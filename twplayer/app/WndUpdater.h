#pragma once

#include <cstdint>

struct EventInfo;
class QObject;

// The update hints the application sends to every window that shows the song.
namespace hint {
constexpr long SongChanged = 1001;   // song loaded, or the display is to be rebuilt
constexpr long SongChanged2 = 1002;  // handled like 1001
constexpr long PlayStarting = 1003;
constexpr long PlayStarted = 1004;
constexpr long Stopped = 1005;       // stopped or paused
constexpr long Event = 1006;         // object: the event
constexpr long RangeChanged = 1007;  // play range or Constellation display
constexpr long StepLength = 1008;    // object: the step length in ms
constexpr long Fingering = 1009;     // object: the finger notation mode
constexpr long Zoom = 1010;          // object: the zoom mode
}  // namespace hint

// What travels with a hint: the event of 1006, the step length of 1008, the mode of 1009 and 1010.
struct HintObject {
    const EventInfo* event = nullptr;
    const double* stepLength = nullptr;
    int32_t mode = 0;

    static HintObject Event(const EventInfo* e) { return {e, nullptr, 0}; }
    static HintObject StepLength(const double* length) { return {nullptr, length, 0}; }
    static HintObject Mode(int32_t m) { return {nullptr, nullptr, m}; }
};

// A receiver of update hints: OnUpdate turns a hint into one of the operations below, which do nothing
// unless a receiver overrides them.
class WndUpdater {
public:
    virtual ~WndUpdater() = default;

    // 0 when the hint was dispatched; the hint itself when it is none of the player's.
    virtual long OnUpdate(QObject* sender, long hintId, const HintObject& object);
    virtual void OnSongChanged() {}
    virtual void OnPlayStarting() {}
    virtual void OnPlayStarted() {}
    virtual void OnStepLength(QObject* /*sender*/, double /*stepLengthMs*/) {}
    virtual void OnStopped() {}
    virtual void OnRangeChanged() {}
    virtual void OnEvent(const EventInfo* /*event*/) {}
    virtual void OnFingering(int32_t /*mode*/) {}
    virtual void OnZoom(int32_t /*mode*/) {}
};
