#pragma once

#include <cstdint>
#include <string>

#include "AnimationAppearance.h"
#include "TwFretboard.h"
#include "engine/base/IntPoint.h"
#include "engine/timing/Mutex.h"

class QPainter;
class FingerMarker;

// One string of the fretboard: its pressed point, its colours and its running effects (the colour fading
// after a stroke, a marker moving along the neck, bends, vibrato). Every operation takes the string's mutex,
// drawing and marking the area dirty included, so the timer thread's tick and the user-interface thread
// never see each other's half-done changes. The markers a string moves are changed only under that mutex.
class TwFretboard::GuitarString : public TwAnimation {
public:
    static constexpr int32_t kFadeTicks = 45;
    static constexpr int32_t kDirtyMargin = 30;
    static const RgbColour kStruckColour;
    static const RgbColour kOpenStruckColour;
    static const RgbColour kNormalColour;
    // How `ShowBend` switches the marker to its bend look: on the way up, or from the start and back halfway.
    enum BendFlags : int { kBendUp = 0, kBendBack = 1, kBendHeld = 2 };

    GuitarString(TwEngine* engine, UpdateRegion* region);
    ~GuitarString() override;

    void OnTimer(uint32_t timerId) override;
    void ShowEvent(const EventInfo*) override {}
    long Paint(TwPlatformDependentData*) override { return 0; }
    long SetAppearance(const AnimationAppearance& appearance) override;
    void SetStepLength(double stepLengthMs) override;
    void SetFramePeriod(int32_t periodMs) override;
    long Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets, int32_t kind) override;

    // The mutex that guards the string and the markers it moves.
    Mutex& Lock() const { return mutex_; }

    void SetGeometry(IntPoint nut, IntPoint farEnd, int32_t width);
    void SetMarkerSize(int32_t size);
    void SetStepMode(bool stepMode);
    // The part of the picture the window shows (picture pixels from the origin), which dirty areas are
    // clipped to; set by the fretboard whenever it attaches or paints.
    void SetVisibleArea(IntPoint origin, int32_t width, int32_t height, bool hasWindow);

    void Strike(IntPoint point, bool secondColour);
    void Press(IntPoint point);
    // No pressed point, effects stopped, area dirty, not running.
    void Release();
    void MoveMarker(IntPoint target, int64_t steps, FingerMarker* marker);
    long StartBendUp(IntPoint target, FingerMarker* labelMarker, FingerMarker* marker, int32_t targetLift,
                     int64_t duration);
    long StartBendRelease(IntPoint end, FingerMarker* marker, FingerMarker* labelMarker, int32_t baseLift,
                          int64_t duration);
    long StartAlternation(IntPoint a, IntPoint b, int64_t duration, FingerMarker* marker,
                          int32_t counterStart);
    void ShowBend(IntPoint target, int64_t duration, FingerMarker* marker, double amount, int flags);
    void StopEffects();
    void AddDirtyRect();
    // The box of the other markers of the barre its moving marker belongs to (picture pixels), or none:
    // the line joining them moves with the marker.
    void SetPartners(const IntRect* box);
    void Draw(QPainter& painter, IntPoint origin);

    // The label of a bend amount in semitones: "½", "1½", ...; empty when no bend is shown.
    static std::string BendLabel(double amount);
    IntPoint PressedPoint() const;
    bool IsPressed() const;
    RgbColour CurrentColour() const;
    int32_t FadeCount() const;
    int64_t MoveFramesLeft() const;
    int64_t BendUpFramesLeft() const;
    int64_t AlternationFramesLeft() const;
    double LiftPerFrame() const;

private:
    void StopEffectsLocked();
    // Shows the moving marker at `at` with `lift`; true when that changed anything.
    bool ShowMovingMarkerAt(IntPoint at, int32_t lift);
    void AddDirtyRectLocked();
    IntRect DirtyAreaLocked() const;
    int64_t FramesFor(int64_t steps) const;

    mutable Mutex mutex_;
    IntPoint pressedPoint_;
    IntPoint nut_;
    IntPoint farEnd_;
    int32_t width_ = 1;
    bool pressed_ = false;
    RgbColour struckColour1_ = kStruckColour;
    RgbColour struckColour2_ = kOpenStruckColour;
    RgbColour currentColour_ = kNormalColour;
    RgbColour normalColour_ = kNormalColour;
    int32_t markerSize_ = 8;
    bool stepMode_ = false;
    int64_t alternateLookStep_ = -1;
    int64_t restoreStep_ = -1;
    FingerMarker* movingMarker_ = nullptr;
    FingerMarker* labelMarker_ = nullptr;
    // Marker move.
    IntPoint moveTarget_;
    int64_t moveFramesLeft_ = 0;
    double moveDeltaX_ = 0;
    double moveDeltaY_ = 0;
    bool moving_ = false;
    // Bends.
    double liftPerFrame_ = 0;
    int32_t baseLift_ = 0;
    int32_t targetLift_ = 0;
    int64_t bendUpFramesLeft_ = 0;
    int64_t phase2FramesLeft_ = 0;
    int64_t releaseFramesLeft_ = 0;
    int64_t holdFramesLeft_ = 0;
    IntPoint releaseStart_;
    IntPoint releaseEnd_;
    IntPoint bendTarget_;
    IntPoint bendStart_;
    // Vibrato.
    int32_t alternationCounter_ = 0;
    int64_t alternationFramesLeft_ = 0;
    IntPoint pointA_;
    IntPoint pointB_;
    int32_t fadeCount_ = 0;
    IntPoint drawingOrigin_;
    // The window's view of the picture, for dirty areas.
    IntPoint visibleOrigin_;
    int32_t visibleWidth_ = 0;
    int32_t visibleHeight_ = 0;
    bool hasWindow_ = false;
    IntRect partners_;
    bool hasPartners_ = false;
};
