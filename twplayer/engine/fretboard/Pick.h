#pragma once

#include <cstdint>
#include <mutex>

#include "TwFretboard.h"
#include "engine/base/IntPoint.h"
#include "engine/base/IntRect.h"

class QPainter;

// The picking hand's pick, gliding across the struck strings in six frames. It has no timer of its own: the
// fretboard's tick moves it.
class TwFretboard::Pick : public TwAnimation {
public:
    static constexpr int32_t kStrokeFrames = 6;
    // Picture kinds: 0 a stroke upwards (bitmap 144), 1 a stroke downwards (bitmap 141).
    static constexpr int32_t kUpStroke = 0;
    static constexpr int32_t kDownStroke = 1;

    Pick(TwEngine* engine, UpdateRegion* region);
    ~Pick() override;

    void OnTimer(uint32_t timerId) override;
    void ShowEvent(const EventInfo*) override {}
    long Paint(TwPlatformDependentData*) override { return 0; }

    void Stroke(IntPoint start, IntPoint end);
    void Hide();
    // Where picture point (0, 0) lies in the window; drawing sets it too.
    void SetDrawingOrigin(IntPoint origin);
    // 13 for an unknown picture kind.
    long Draw(QPainter& painter, IntPoint origin);
    // The area the pick covers with its last origin, in window coordinates.
    IntRect Area() const;

    int32_t Kind() const;
    IntPoint Position() const;
    int32_t FramesLeft() const;
    bool IsVisible() const;

private:
    void AddDirtyRectLocked();

    mutable std::mutex mutex_;
    int32_t kind_ = kUpStroke;
    IntPoint position_;
    IntPoint target_;
    IntPoint step_;
    int32_t framesLeft_ = 0;
    IntPoint drawingOrigin_;
    bool visible_ = false;
};
