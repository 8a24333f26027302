/*
 * Animates one string: its fading colour after a strike, the sliding of its pressed point, bends,
 * bend releases and a swing between two points. Commands store end points and frame counters under
 * mutex_ and set running_; OnTimer then advances the counters by one frame per tick, moves the
 * markers and reports the areas to repaint. Draw copies the state under the lock and paints from
 * the copy. Methods ending in Locked expect the lock to be held already. ShowBend calls MoveMarker
 * while holding it, so the mutex has to be re-entrant.
 */
#include "GuitarString.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "FingerMarker.h"
#include "FretboardDrawing.h"
#include "UpdateRegion.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/base/TwErrors.h"

const RgbColour TwFretboard::GuitarString::kStruckColour{255, 255, 255};
const RgbColour TwFretboard::GuitarString::kOpenStruckColour{0, 255, 0};
const RgbColour TwFretboard::GuitarString::kNormalColour{102, 102, 102};

namespace {

const RgbColour kEffectColour{255, 255, 0};
const RgbColour kWhite{255, 255, 255};
// Frame counts are worked out in 64 bits from song values and held to this.
const int64_t kMaxFrames = std::numeric_limits<int32_t>::max();

IntPoint Midpoint(IntPoint a, IntPoint b) {
    return a.Add(b.x, b.y).Divide(2);
}

// A rectangle (left, top, right, bottom) that grows to hold what is added.
struct Bounds {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    bool empty = true;

    void Include(int64_t l, int64_t t, int64_t r, int64_t b) {
        // The first box replaces the zeros. Without this, a box from 50 to 60 would stretch the
        // area back to 0.
        if (empty) {
            left = l;
            top = t;
            right = r;
            bottom = b;
            empty = false;
            return;
        }
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    void Include(IntPoint p, int32_t margin) {
        // The far edges are exclusive: a margin of 3 around x = 10 covers 7 up to, but not
        // including, 14.
        Include(p.x - margin, p.y - margin, p.x + margin + 1, p.y + margin + 1);
    }
    IntRect Rect() const {
        return IntRect(SaturateToInt(left), SaturateToInt(top), SaturateToInt(right - left),
                       SaturateToInt(bottom - top));
    }
};

}  // namespace

TwFretboard::GuitarString::GuitarString(TwEngine* engine, UpdateRegion* region)
    : TwAnimation(engine, nullptr, region) {}

TwFretboard::GuitarString::~GuitarString() = default;

// This and the next three overrides add only the lock around the base class, so settings do not
// change in the middle of a command or a timer tick.
long TwFretboard::GuitarString::SetAppearance(const AnimationAppearance& appearance) {
    MutexLock lock(mutex_);
    return TwAnimation::SetAppearance(appearance);
}

void TwFretboard::GuitarString::SetStepLength(double stepLengthMs) {
    MutexLock lock(mutex_);
    TwAnimation::SetStepLength(stepLengthMs);
}

void TwFretboard::GuitarString::SetFramePeriod(int32_t periodMs) {
    MutexLock lock(mutex_);
    TwAnimation::SetFramePeriod(periodMs);
}

long TwFretboard::GuitarString::Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets,
                                       int32_t kind) {
    MutexLock lock(mutex_);
    return TwAnimation::Attach(view, context, frets, kind);
}

void TwFretboard::GuitarString::SetGeometry(IntPoint nut, IntPoint farEnd, int32_t width) {
    MutexLock lock(mutex_);
    // Marked before and after the change: the first area erases the string at its old place, the
    // second paints it at the new one.
    AddDirtyRectLocked();
    nut_ = nut;
    farEnd_ = farEnd;
    width_ = width;
    // The pressed point belongs to the old geometry, so the string counts as open until the next
    // Strike or Press.
    pressed_ = false;
    AddDirtyRectLocked();
}

void TwFretboard::GuitarString::SetMarkerSize(int32_t size) {
    MutexLock lock(mutex_);
    markerSize_ = size;
}

void TwFretboard::GuitarString::SetStepMode(bool stepMode) {
    MutexLock lock(mutex_);
    stepMode_ = stepMode;
}

void TwFretboard::GuitarString::SetVisibleArea(IntPoint origin, int32_t width, int32_t height,
                                               bool hasWindow) {
    MutexLock lock(mutex_);
    // The two origins start equal, but Draw later replaces drawingOrigin_ alone. Dirty areas are
    // placed with the drawing origin and clipped with the visible one.
    drawingOrigin_ = origin;
    visibleOrigin_ = origin;
    visibleWidth_ = width;
    visibleHeight_ = height;
    hasWindow_ = hasWindow;
}

// The box is copied, so the caller's may go away. Null only clears the flag; the old box stays but
// is not read.
void TwFretboard::GuitarString::SetPartners(const IntRect* box) {
    MutexLock lock(mutex_);
    hasPartners_ = box != nullptr;
    if (box != nullptr) {
        partners_ = *box;
    }
}

// Converts song steps to timer frames, dropping any fraction: 3 steps of 50 ms at a period of 40
// ms give 3 frames. Negative steps give 0, so callers raise the result to the minimum their effect
// needs. The bound on steps keeps the product with a 32-bit step length within 64 bits.
int64_t TwFretboard::GuitarString::FramesFor(int64_t steps) const {
    const int64_t boundedSteps = std::clamp<int64_t>(steps, 0, int64_t{1} << 32);
    const int64_t length = std::max<int64_t>(stepLength_, 0);
    const int64_t period = framePeriod_ > 0 ? framePeriod_ : kFramePeriodMs;
    return std::min(boundedSteps * length / period, kMaxFrames);
}

void TwFretboard::GuitarString::Strike(IntPoint point, bool secondColour) {
    MutexLock lock(mutex_);
    // Must come before StopEffectsLocked, which drops the markers and counters that tell how far
    // the running effects reach.
    AddDirtyRectLocked();
    StopEffectsLocked();
    movingMarker_ = nullptr;
    pressedPoint_ = point;
    pressed_ = true;
    currentColour_ = secondColour ? struckColour2_ : struckColour1_;
    running_ = true;
    fadeCount_ = kFadeTicks;
    AddDirtyRectLocked();
}

// Unlike Strike, this leaves the colour, fadeCount_ and running_ alone, so a fade in progress
// carries on at the new point.
void TwFretboard::GuitarString::Press(IntPoint point) {
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
    StopEffectsLocked();
    movingMarker_ = nullptr;
    pressedPoint_ = point;
    pressed_ = true;
    AddDirtyRectLocked();
}

void TwFretboard::GuitarString::Release() {
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
    pressed_ = false;
    StopEffectsLocked();
    running_ = false;
}

void TwFretboard::GuitarString::MoveMarker(IntPoint target, int64_t steps, FingerMarker* marker) {
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
    movingMarker_ = marker;
    moveTarget_ = target;
    moveFramesLeft_ = std::max<int64_t>(FramesFor(steps), 1);
    // The step points from the target back to the start, and OnTimer multiplies it by the frames
    // left. From x = 100 to 40 in 6 frames it is 10: the first tick gives 5 * 10 + 40 = 90 and the
    // last exactly 40, with no rounding error built up. The subtraction is done in 64 bits so it
    // cannot overflow.
    moveDeltaX_ =
        static_cast<double>(int64_t{pressedPoint_.x} - target.x) / static_cast<double>(moveFramesLeft_);
    moveDeltaY_ =
        static_cast<double>(int64_t{pressedPoint_.y} - target.y) / static_cast<double>(moveFramesLeft_);
    moving_ = true;
    running_ = true;
}

long TwFretboard::GuitarString::StartBendUp(IntPoint target, FingerMarker* labelMarker, FingerMarker* marker,
                                            int32_t targetLift, int64_t duration) {
    // Only 0 is refused; a negative duration passes and becomes a single frame.
    if (duration == 0) {
        return twerr::InvalidData;
    }
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
    bendStart_ = pressedPoint_;
    bendTarget_ = target;
    labelMarker_ = labelMarker;
    movingMarker_ = marker;
    targetLift_ = targetLift;
    baseLift_ = 0;
    int64_t frames = std::max<int64_t>(FramesFor(duration), 1);
    // The marker's lift is animated over the last four frames at most, so a longer bend uses a
    // quarter of the lift per frame. With targetLift 20 and 10 frames, the marker appears 20
    // pixels up with 4 frames left and comes down by 5 a frame.
    liftPerFrame_ =
        frames < 4 ? static_cast<double>(targetLift) / static_cast<double>(frames) : targetLift * 0.25;
    if (stepMode_) {
        // OnTimer does not count down in step mode. Holding the counter at 4 keeps the bend within
        // the range where both the marker and the curve are shown.
        frames = 4;
    }
    bendUpFramesLeft_ = frames;
    running_ = true;
    AddDirtyRectLocked();
    return twerr::Success;
}

// The two markers come in the opposite order to StartBendUp, and both have the same type, so the
// compiler will not notice a swap.
long TwFretboard::GuitarString::StartBendRelease(IntPoint end, FingerMarker* marker,
                                                 FingerMarker* labelMarker, int32_t baseLift,
                                                 int64_t duration) {
    if (duration == 0) {
        return twerr::InvalidData;
    }
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
    releaseStart_ = pressedPoint_;
    releaseEnd_ = end;
    if (marker != nullptr) {
        marker->SetPosition(end.x, end.y, 0);
    }
    movingMarker_ = marker;
    labelMarker_ = labelMarker;
    baseLift_ = baseLift;
    targetLift_ = 0;
    // Step mode holds the counter at 3, inside the range of 1 to 3 in which OnTimer shows the
    // marker at the end point.
    releaseFramesLeft_ = stepMode_ ? 3 : std::max<int64_t>(FramesFor(duration), 1);
    running_ = true;
    AddDirtyRectLocked();
    return twerr::Success;
}

// Nothing moves until a tick reaches one of the swing's turning points, so no area is marked here.
// counterStart sets the phase: with 3, the first tick makes the counter 4 and goes straight to
// point a.
long TwFretboard::GuitarString::StartAlternation(IntPoint a, IntPoint b, int64_t duration,
                                                 FingerMarker* marker, int32_t counterStart) {
    if (duration <= 0) {
        return twerr::InvalidData;
    }
    MutexLock lock(mutex_);
    pointA_ = a;
    pointB_ = b;
    alternationCounter_ = counterStart;
    alternationFramesLeft_ = std::max<int64_t>(FramesFor(duration), 4);
    movingMarker_ = marker;
    running_ = true;
    return twerr::Success;
}

std::string TwFretboard::GuitarString::BendLabel(double amount) {
    // Written as a negation so that NaN also gives an empty label.
    if (!(amount >= 0) || amount > 9) {
        return std::string();
    }
    if (amount < 1) {
        return amount < 0.3 ? "¼" : amount < 0.7 ? "½" : "¾";
    }
    const int whole = static_cast<int>(amount);
    const double fraction = amount - whole;
    // The fraction is rounded to a nearby quarter and left out below 0.2: 1.25 gives "1¼", 2.1
    // gives "2". Amounts below 1 are handled above because they have no whole number to show.
    const char* sign = fraction < 0.2 ? "" : fraction < 0.4 ? "¼" : fraction < 0.7 ? "½" : "¾";
    return std::to_string(whole) + sign;
}

void TwFretboard::GuitarString::ShowBend(IntPoint target, int64_t duration, FingerMarker* marker,
                                         double amount, int flags) {
    MutexLock lock(mutex_);
    if (marker != nullptr) {
        marker->SetAlternate(BendLabel(amount), appearance_.bendMarkerFill, kWhite, kWhite);
    }
    // Computed exactly as in MoveMarker, because OnTimer compares both steps with the move's
    // remaining frames. For 40 frames, a bend back starts in the alternate look and drops it with
    // 20 left, while any other bend takes it on with 5 left.
    const int64_t frames = std::max<int64_t>(FramesFor(duration), 1);
    alternateLookStep_ = -1;
    restoreStep_ = -1;
    if (flags == kBendBack) {
        if (marker != nullptr) {
            marker->SwitchToAlternate();
        }
        restoreStep_ = frames / 2;
    } else {
        alternateLookStep_ = frames / 8;
    }
    // Called last, when the look steps are in place; it sets the counter they are compared with
    // and does not reset them.
    MoveMarker(target, duration, marker);
}

void TwFretboard::GuitarString::StopEffects() {
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
    StopEffectsLocked();
}

// Leaves fadeCount_ and running_ as they are, so a strike's colour can go on fading after the
// effects end. The step values become -1, which a frame counter never equals while it counts down
// to 0.
void TwFretboard::GuitarString::StopEffectsLocked() {
    alternationFramesLeft_ = 0;
    moveFramesLeft_ = 0;
    moving_ = false;
    bendUpFramesLeft_ = 0;
    holdFramesLeft_ = 0;
    releaseFramesLeft_ = 0;
    phase2FramesLeft_ = 0;
    alternateLookStep_ = -1;
    restoreStep_ = -1;
    // The label marker is hidden, whereas the moving marker gets its normal look back. Both
    // pointers are then dropped, so later ticks no longer touch those markers.
    if (labelMarker_ != nullptr) {
        labelMarker_->SetVisible(false);
        labelMarker_ = nullptr;
    }
    if (movingMarker_ != nullptr) {
        movingMarker_->RestoreLook();
        movingMarker_ = nullptr;
    }
}

void TwFretboard::GuitarString::OnTimer(uint32_t) {
    MutexLock lock(mutex_);
    if (!running_) {
        return;
    }
    // Taken before anything moves, so the old picture can be erased. Below, active keeps the timer
    // work going and changed asks for a repaint; a waiting effect may set only the first.
    const IntRect before = DirtyAreaLocked();
    bool active = false;
    bool changed = false;

    if (fadeCount_ > 0) {
        active = true;
        // Every fifth tick moves each channel a sixth of the remaining way to the normal colour:
        // from 255 towards 102, the first step gives 255 - 25.5, cut to 229. Such steps never
        // quite arrive, so the end of the count sets the normal colour itself.
        if (fadeCount_ % 5 == 0) {
            const auto fade = [](uint8_t normal, uint8_t current) {
                return static_cast<uint8_t>(TruncateToInt((normal - current) / 6.0 + current));
            };
            currentColour_ = RgbColour{fade(normalColour_.red, currentColour_.red),
                                       fade(normalColour_.green, currentColour_.green),
                                       fade(normalColour_.blue, currentColour_.blue)};
            changed = true;
        }
        if (--fadeCount_ == 0) {
            currentColour_ = normalColour_;
            changed = true;
        }
    }

    if (moveFramesLeft_ > 0) {
        active = changed = true;
        --moveFramesLeft_;
        pressedPoint_ = IntPoint(TruncateToInt(moveFramesLeft_ * moveDeltaX_ + moveTarget_.x),
                                 TruncateToInt(moveFramesLeft_ * moveDeltaY_ + moveTarget_.y));
        if (movingMarker_ != nullptr) {
            movingMarker_->SetPosition(pressedPoint_.x, pressedPoint_.y, 0);
            // Compared after the decrement, so a step of 0 takes effect on the last tick, before
            // the marker is let go below.
            if (moveFramesLeft_ == restoreStep_) {
                movingMarker_->RestoreLook();
                restoreStep_ = -1;
            }
            if (moveFramesLeft_ == alternateLookStep_) {
                movingMarker_->SwitchToAlternate();
                alternateLookStep_ = -1;
            }
        }
        if (moveFramesLeft_ == 0) {
            // Dropped without RestoreLook, so the marker stays at the target in whatever look it
            // has reached, including the alternate one after a bend.
            movingMarker_ = nullptr;
            moving_ = false;
        }
    }

    if (bendUpFramesLeft_ > 0) {
        active = true;
        if (!stepMode_) {
            --bendUpFramesLeft_;
            changed = true;
        }
        // With more than 4 frames left the marker is not touched. ShowMovingMarkerAt reports false
        // when nothing differs, so a bend held in step mode does not repaint on each tick.
        if (bendUpFramesLeft_ < 5 &&
            ShowMovingMarkerAt(bendTarget_, TruncateToInt(bendUpFramesLeft_ * liftPerFrame_ + baseLift_))) {
            changed = true;
        }
        if (bendUpFramesLeft_ == 0) {
            pressedPoint_ = bendTarget_;
            // The hold block follows directly and counts this same tick, so the hold ends on the
            // next one. Its first pass already hides the label marker.
            holdFramesLeft_ = 2;
        }
    }

    if (holdFramesLeft_ > 0) {
        active = changed = true;
        if (--holdFramesLeft_ <= 1 && labelMarker_ != nullptr) {
            labelMarker_->SetVisible(false);
            labelMarker_ = nullptr;
        }
    }

    if (releaseFramesLeft_ > 0) {
        active = true;
        if (!stepMode_) {
            --releaseFramesLeft_;
            changed = true;
        }
        // The marker is shown at the end point shortly before the release finishes; at 0 the block
        // below takes over and makes it visible itself.
        if (releaseFramesLeft_ >= 1 && releaseFramesLeft_ <= 3 && ShowMovingMarkerAt(releaseEnd_, 0)) {
            changed = true;
        }
        if (releaseFramesLeft_ == 0) {
            pressedPoint_ = releaseEnd_;
            phase2FramesLeft_ = 5;
            // Spreads the lift over the five ticks of the second phase, which begins on this same
            // tick. StartBendRelease sets targetLift_ to 0, so a baseLift_ of 20 gives -4, and the
            // label marker is placed at lifts 4, 8, 12, 16 and 20 before it is hidden.
            liftPerFrame_ = (targetLift_ - baseLift_) * 0.2;
        }
    }

    if (phase2FramesLeft_ > 0) {
        active = changed = true;
        --phase2FramesLeft_;
        if (labelMarker_ != nullptr) {
            labelMarker_->SetPosition(releaseStart_.x, releaseStart_.y,
                                      TruncateToInt(phase2FramesLeft_ * liftPerFrame_ + baseLift_));
        }
        if (movingMarker_ != nullptr) {
            movingMarker_->SetVisible(true);
        }
        if (phase2FramesLeft_ == 0 && labelMarker_ != nullptr) {
            labelMarker_->SetVisible(false);
            labelMarker_ = nullptr;
        }
    }

    if (alternationFramesLeft_ > 0) {
        active = true;
        --alternationFramesLeft_;
        const IntPoint was = pressedPoint_;
        if (alternationFramesLeft_ == 0) {
            // The swing ends in the middle whatever its phase, so the string is not left bent to
            // one side.
            pressedPoint_ = Midpoint(pointA_, pointB_);
        } else {
            ++alternationCounter_;
            // One full swing takes 16 ticks: point A at 4, the middle at 8, point B at 12 and the
            // middle again at 16. On the other ticks the pressed point stays put and nothing is
            // repainted.
            switch (alternationCounter_ % 16) {
                case 0:
                case 8:
                    pressedPoint_ = Midpoint(pointA_, pointB_);
                    break;
                case 4:
                    pressedPoint_ = pointA_;
                    break;
                case 12:
                    pressedPoint_ = pointB_;
                    break;
                default:
                    break;
            }
        }
        if (pressedPoint_ != was) {
            changed = true;
            if (movingMarker_ != nullptr) {
                movingMarker_->SetPosition(pressedPoint_.x, pressedPoint_.y, 0);
            }
        }
    }

    // A tick on which no effect did any work ends the run; the next command that sets running_
    // starts it again.
    if (!active) {
        running_ = false;
    }
    if (changed && hasWindow_ && updateRegion_ != nullptr) {
        updateRegion_->Add(before);
        updateRegion_->Add(DirtyAreaLocked());
    }
}

// Returns whether the picture changed. Without a moving marker, or when it is already visible at
// this place and lift, there is nothing to repaint.
bool TwFretboard::GuitarString::ShowMovingMarkerAt(IntPoint at, int32_t lift) {
    if (movingMarker_ == nullptr || (movingMarker_->IsVisible() && movingMarker_->X() == at.x &&
                                     movingMarker_->Y() == at.y && movingMarker_->Lift() == lift)) {
        return false;
    }
    movingMarker_->SetPosition(at.x, at.y, lift);
    movingMarker_->SetVisible(true);
    return true;
}

IntRect TwFretboard::GuitarString::DirtyAreaLocked() const {
    // In this rectangle, width and height hold the line's second end point, which is why they are
    // compared with x and y below. The clip area is shifted by the negative origin to bring it
    // into the string's own coordinates.
    IntRect line = IntRect::Line(nut_.x, nut_.y, farEnd_.x, farEnd_.y);
    line.ClipLine(IntRect(-visibleOrigin_.x, -visibleOrigin_.y, visibleWidth_, visibleHeight_));
    const int32_t ox = drawingOrigin_.x;
    const int32_t oy = drawingOrigin_.y;
    Bounds area;
    area.Include(int64_t{std::min(line.x, line.width)} + ox - kDirtyMargin,
                 int64_t{std::min(line.y, line.height)} + oy - kDirtyMargin,
                 int64_t{std::max(line.x, line.width)} + ox + kDirtyMargin + 1,
                 int64_t{std::max(line.y, line.height)} + oy + kDirtyMargin + 1);
    const int32_t reach = markerSize_ + width_;
    for (const FingerMarker* marker : {movingMarker_, labelMarker_}) {
        if (marker != nullptr) {
            int32_t l = 0, t = 0, r = 0, b = 0;
            marker->Bounds(ox, oy, l, t, r, b);
            area.Include(l, t, r, b);
        }
    }
    if (movingMarker_ != nullptr && hasPartners_) {
        // While a marker moves, the box set by SetPartners and the marker's own place are both
        // included, each widened by the marker and string width, so that what is drawn between
        // them is repainted too.
        area.Include(int64_t{partners_.x} + ox - reach, int64_t{partners_.y} + oy - reach,
                     int64_t{partners_.x} + partners_.width + ox + reach,
                     int64_t{partners_.y} + partners_.height + oy + reach);
        area.Include(
            IntPoint(movingMarker_->X() + ox, movingMarker_->Y() - std::max(movingMarker_->Lift(), 0) + oy),
            reach);
    }
    const auto includeCurve = [&](IntPoint from, IntPoint to, int64_t raise) {
        // The same margin goes around both ends. Since the area is one rectangle, everything
        // between the ends is covered as well, including the arch that Draw raises by the marker
        // size.
        const int32_t margin = SaturateToInt(raise + reach);
        area.Include(from.Add(ox, oy), margin);
        area.Include(to.Add(ox, oy), margin);
    };
    if (bendUpFramesLeft_ > 0 || holdFramesLeft_ > 0) {
        includeCurve(bendStart_, bendTarget_, int64_t{targetLift_} + baseLift_ + markerSize_);
    }
    if (releaseFramesLeft_ > 0 || phase2FramesLeft_ > 0) {
        includeCurve(releaseStart_, releaseEnd_,
                     std::abs(int64_t{baseLift_}) + std::abs(int64_t{targetLift_}) + markerSize_);
    }
    return area.Rect();
}

void TwFretboard::GuitarString::AddDirtyRect() {
    MutexLock lock(mutex_);
    AddDirtyRectLocked();
}

void TwFretboard::GuitarString::AddDirtyRectLocked() {
    if (hasWindow_ && updateRegion_ != nullptr) {
        updateRegion_->Add(DirtyAreaLocked());
    }
}

void TwFretboard::GuitarString::Draw(QPainter& painter, IntPoint origin) {
    struct Curve {
        QPointF from;
        QPointF to;
        double raise;
    };
    IntPoint nut, farEnd, pressedPoint;
    bool pressed = false;
    int32_t width = 1, markerSize = 8;
    RgbColour current, normal;
    std::vector<Curve> curves;
    {
        MutexLock lock(mutex_);
        // Remembered so that later dirty areas are placed where the string was last painted.
        drawingOrigin_ = origin;
        nut = nut_;
        farEnd = farEnd_;
        pressedPoint = pressedPoint_;
        pressed = pressed_;
        width = width_;
        markerSize = markerSize_;
        current = currentColour_;
        normal = normalColour_;
        if ((bendUpFramesLeft_ >= 1 && bendUpFramesLeft_ <= 4) || holdFramesLeft_ > 0) {
            // During the hold the bend counter is 0, so the curve ends at the target without any
            // lift.
            const double raise = bendUpFramesLeft_ > 0 ? bendUpFramesLeft_ * liftPerFrame_ + baseLift_ : 0;
            curves.push_back({QPointF(bendStart_.x, bendStart_.y),
                              QPointF(bendTarget_.x, bendTarget_.y - raise),
                              static_cast<double>(markerSize_)});
        }
        if (releaseFramesLeft_ > 0 || phase2FramesLeft_ > 0) {
            const double raise = phase2FramesLeft_ > 0 ? phase2FramesLeft_ * liftPerFrame_ + baseLift_ : 0;
            curves.push_back({QPointF(releaseStart_.x, releaseStart_.y - raise),
                              QPointF(releaseEnd_.x, releaseEnd_.y), static_cast<double>(markerSize_)});
        }
    }
    const QPointF shift(origin.x, origin.y);
    const QPointF from = QPointF(nut.x, nut.y) + shift;
    const QPointF end = QPointF(farEnd.x, farEnd.y) + shift;
    const auto line = [&painter, width](QPointF a, QPointF b, const RgbColour& colour) {
        QPainterPath path(a);
        path.lineTo(b);
        StrokeAsFill(painter, path, width, colour.ToQColor());
    };
    // The part from the nut to the pressed point keeps the normal colour; only the rest, up to the
    // far end, shows the strike colour and its fade.
    if (pressed) {
        const QPointF at = QPointF(pressedPoint.x, pressedPoint.y) + shift;
        line(from, at, normal);
        line(at, end, current);
    } else {
        line(from, end, normal);
    }
    for (const Curve& curve : curves) {
        const QPointF a = curve.from + shift;
        const QPointF b = curve.to + shift;
        const QPointF raise(0, -curve.raise);
        QPainterPath path(a);
        // The control points lie at a third and two thirds of the way, both raised by the same
        // amount, so the arch peaks at three quarters of it: 15 pixels above the middle for a
        // marker size of 20.
        path.cubicTo(a + (b - a) / 3 + raise, a + (b - a) * 2 / 3 + raise, b);
        StrokeAsFill(painter, path, markerSize / 5, kEffectColour.ToQColor(), Qt::RoundCap);
    }
}

// This and the getters below each lock for one value only, so values from two calls may come from
// different ticks.
IntPoint TwFretboard::GuitarString::PressedPoint() const {
    MutexLock lock(mutex_);
    return pressedPoint_;
}

bool TwFretboard::GuitarString::IsPressed() const {
    MutexLock lock(mutex_);
    return pressed_;
}

RgbColour TwFretboard::GuitarString::CurrentColour() const {
    MutexLock lock(mutex_);
    return currentColour_;
}

int32_t TwFretboard::GuitarString::FadeCount() const {
    MutexLock lock(mutex_);
    return fadeCount_;
}

int64_t TwFretboard::GuitarString::MoveFramesLeft() const {
    MutexLock lock(mutex_);
    return moveFramesLeft_;
}

int64_t TwFretboard::GuitarString::BendUpFramesLeft() const {
    MutexLock lock(mutex_);
    return bendUpFramesLeft_;
}

int64_t TwFretboard::GuitarString::AlternationFramesLeft() const {
    MutexLock lock(mutex_);
    return alternationFramesLeft_;
}

double TwFretboard::GuitarString::LiftPerFrame() const {
    MutexLock lock(mutex_);
    return liftPerFrame_;
}
