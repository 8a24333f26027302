/*
 * Moves the picking hand's pick from one point to another in equal steps and draws it as a keyed
 * bitmap. Stroke sets the course, each OnTimer call advances it one frame, and Draw paints the
 * current position. Changes are marked dirty in window coordinates, using the origin last given to
 * Draw or SetDrawingOrigin. The pick stays visible at its target after the last frame, until Hide.
 */
#include "Pick.h"

#include <QPainter>

#include "PickBitmaps.h"
#include "UpdateRegion.h"
#include "engine/base/DrawTransparentBitmap.h"
#include "engine/base/TwErrors.h"

TwFretboard::Pick::Pick(TwEngine* engine, UpdateRegion* region) : TwAnimation(engine, nullptr, region) {}

TwFretboard::Pick::~Pick() = default;

IntRect TwFretboard::Pick::Area() const {
    std::lock_guard<std::mutex> guard(mutex_);
    const IntPoint at = position_.Add(drawingOrigin_.x, drawingOrigin_.y);
    return IntRect(at.x - 20, at.y - 75, 70, 90);
}

// The caller must hold mutex_, which is not recursive, so calling Area() here would deadlock. The
// box leaves a small margin around the 65 x 70 bitmap for either tip height.
void TwFretboard::Pick::AddDirtyRectLocked() {
    if (updateRegion_ != nullptr) {
        const IntPoint at = position_.Add(drawingOrigin_.x, drawingOrigin_.y);
        updateRegion_->Add(IntRect(at.x - 20, at.y - 75, 70, 90));
    }
}

void TwFretboard::Pick::OnTimer(uint32_t) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!running_ || framesLeft_ <= 0) {
        running_ = false;
        return;
    }
    // Both the old and the new place are marked, or the pick would leave a trail.
    AddDirtyRectLocked();
    --framesLeft_;
    // Counting back from the target makes the last frame land exactly on it, whatever the division
    // in Stroke lost. From y 0 to 60 the step is -10: the first tick gives 60 - 50 = 10, the sixth
    // gives 60.
    position_ = target_.Add(step_.x * framesLeft_, step_.y * framesLeft_);
    AddDirtyRectLocked();
}

void TwFretboard::Pick::Stroke(IntPoint start, IntPoint end) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (visible_) {
        AddDirtyRectLocked();
    }
    position_ = start;
    target_ = end;
    framesLeft_ = kStrokeFrames;
    step_ = start.Subtract(end.x, end.y).Divide(kStrokeFrames);
    // A level stroke counts as downward.
    kind_ = end.y >= start.y ? kDownStroke : kUpStroke;
    running_ = true;
    visible_ = true;
    AddDirtyRectLocked();
}

void TwFretboard::Pick::Hide() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (visible_) {
        AddDirtyRectLocked();
    }
    visible_ = false;
    running_ = false;
    framesLeft_ = 0;
}

void TwFretboard::Pick::SetDrawingOrigin(IntPoint origin) {
    std::lock_guard<std::mutex> guard(mutex_);
    drawingOrigin_ = origin;
}

long TwFretboard::Pick::Draw(QPainter& painter, IntPoint origin) {
    IntPoint position;
    int32_t kind = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Stored even while hidden, so the next Stroke marks the right area.
        drawingOrigin_ = origin;
        if (!visible_) {
            return twerr::Success;
        }
        // Copied under the lock so that painting runs without holding up the tick.
        position = position_;
        kind = kind_;
    }
    const int id = kind == kUpStroke     ? pickbitmaps::kUpStroke
                   : kind == kDownStroke ? pickbitmaps::kDownStroke
                                         : 0;
    if (id == 0) {
        return twerr::InvalidData;
    }
    DrawTransparentBitmap(painter, position.x + origin.x - pickbitmaps::kTipX,
                          position.y + origin.y - pickbitmaps::TipY(id), pickbitmaps::kWidth,
                          pickbitmaps::kHeight, pickbitmaps::Bitmap(id), 0, 0, pickbitmaps::kKeyColour);
    return twerr::Success;
}

int32_t TwFretboard::Pick::Kind() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return kind_;
}

IntPoint TwFretboard::Pick::Position() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return position_;
}

int32_t TwFretboard::Pick::FramesLeft() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return framesLeft_;
}

bool TwFretboard::Pick::IsVisible() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return visible_;
}
