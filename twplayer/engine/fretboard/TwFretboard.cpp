/*
 * Draws a guitar neck with the fingering of the current song event and animates it from tick to
 * tick. Attaching a guitar picture fixes the geometry: string lines, fret points, finger points
 * and scroll limits, in picture pixels. ShowEvent turns a song frame into marker positions and
 * string movements, OnTimer advances the movements and flushes the update region, and Paint copies
 * a cached background and draws strings and markers over it. Markers are shared between the timer
 * thread and the user-interface thread, so changes to them are made with the strings' mutexes
 * held. Anything painted into the background must clear backgroundValid_ when it changes, or the
 * old picture stays on show.
 */
#include "TwFretboard.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FretboardDrawing.h"
#include "GuitarString.h"
#include "Pick.h"
#include "UpdateRegion.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/base/TwErrors.h"
#include "engine/guitars/FretRatioTable.h"
#include "engine/guitars/TwGuitarDef.h"
#include "engine/guitars/TwGuitarView.h"
#include "engine/song/TwFrame.h"
#include "engine/song/TwSection.h"

namespace {

// The distance from the bridge shrinks by this factor from one fret to the next, so about half is
// left after twelve steps. With 650 pixels between bridge and nut, fret 1 lies about 613 from the
// bridge and fret 12 about 325, before the ratio table's correction.
constexpr double kFretFactor = 0.9438743;
// Shown like a plain note.
constexpr uint32_t kPlainAlt = 0x200;
// Grid points below this index are also multiplied by an entry of FretRatioTable, point 1 taking
// entry 0 and point 24 entry 23. Points from here on follow the plain factor.
constexpr int kFretsWithRatios = 25;
// The position in this list is the index of the finger's group in barreGroups_; BarreIndex
// searches it, so the order must match the constructor's loop.
constexpr int32_t kBarreFingers[TwFretboard::kFingerCount] = {TwFretboard::kThumb, 1, 2, 3, 4};
constexpr int kNumberedFrets[] = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
const RgbColour kWhite{255, 255, 255};
const QColor kNameColour(0, 143, 224);
const QColor kFretNumberColour(255, 0, 0);

// The note names by (open-string pitch mod 12 + pitch shift), from -12 to 11: sharp names below 0.
const char* const kNoteNames[24] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
                                    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

IntPoint Plus(IntPoint a, IntPoint b) {
    return a.Add(b.x, b.y);
}

IntPoint Minus(IntPoint a, IntPoint b) {
    return a.Subtract(b.x, b.y);
}

IntPoint Midpoint(IntPoint a, IntPoint b) {
    return Plus(a, b).Divide(2);
}

// The parts are widened to double first, so the squares of large coordinates cannot overflow an
// integer.
double Length(IntPoint v) {
    return std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
}

bool IsBend(uint32_t type) {
    return type == technique::BendUp || type == technique::PreBent || type == technique::BendRelease ||
           type == technique::BendHeld;
}

bool IsRepeat(uint32_t type) {
    return type == technique::Repeat1 || type == technique::Repeat2 || type == technique::Repeat3 ||
           type == technique::Repeat4;
}

bool IsSlide(uint32_t type) {
    return type == technique::SlideUp || type == technique::SlideDown || type == technique::SlideUpAlt ||
           type == technique::SlideDownAlt;
}

// A velocity of 0 or 1 counts as no attack even when the technique does not say so. Such a note
// continues what already sounds, unless the note before it was a hammer-on or pull-off.
bool NoNewAttack(const TwStringEvent& note) {
    return note.technique.NoAttack() || note.velocity < 2;
}

// Holds every string's mutex (in string order) for a scope, so that nothing a tick moves changes under it.
class AllStrings {
public:
    // Taking the mutexes in one fixed order means that two scopes of this kind cannot each wait
    // for a string the other holds.
    explicit AllStrings(const std::vector<std::unique_ptr<TwFretboard::GuitarString>>& strings)
        : strings_(strings) {
        for (const auto& string : strings_) {
            string->Lock().Lock();
        }
    }
    // Unlocks in the reverse order of locking.
    ~AllStrings() {
        for (auto it = strings_.rbegin(); it != strings_.rend(); ++it) {
            (*it)->Lock().Unlock();
        }
    }
    AllStrings(const AllStrings&) = delete;
    AllStrings& operator=(const AllStrings&) = delete;

private:
    // A reference, not a copy: the list must not gain or lose strings while the scope lives, or
    // the unlocking would not match the locking.
    const std::vector<std::unique_ptr<TwFretboard::GuitarString>>& strings_;
};

// Clears a flag when the scope ends.
class FlagScope {
public:
    // Does not set the flag. The caller has already done so with exchange(true), whose result
    // tells it whether another call was inside; this object is made only after that test, so a
    // rejected call leaves the flag alone.
    explicit FlagScope(std::atomic<bool>& flag) : flag_(flag) {}
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::atomic<bool>& flag_;
};

}  // namespace

// The box around what an event shows, in picture pixels.
struct TwFretboard::EventBox {
    IntRect rect;
    bool empty = true;

    // The first point replaces the rectangle instead of widening it; otherwise the box would
    // stretch to the picture's corner at (0, 0).
    void Include(IntPoint p) {
        if (empty) {
            rect = IntRect::FromPoint(p);
            empty = false;
        } else {
            rect.Include(p);
        }
    }
};

// The order matters: strings, markers and the pick must exist before SetAppearance, which passes
// the look to them, and the timer starts last so that its first tick finds a complete object. The
// grids get a minimal size here and their real one in Attach.
TwFretboard::TwFretboard(TwEngine* engine, MultimediaTimer* timer, UpdateRegion* region)
    : TwAnimation(engine, timer, region),
      fretGrid_(kStringCount, 2),
      fingerGrid_(kStringCount, 1),
      constellationGrid_(kStringCount, 1) {
    for (int s = 0; s < stringCount_; ++s) {
        strings_.push_back(std::make_unique<GuitarString>(engine, region));
        eventMarkers_.push_back(std::make_unique<FingerMarker>());
        holdMarkers_.push_back(std::make_unique<FingerMarker>());
        eventMarkers_.back()->SetVisible(false);
        holdMarkers_.back()->SetVisible(false);
        display_.emplace_back();
    }
    for (int g = 0; g < kFingerCount; ++g) {
        barreGroups_[static_cast<size_t>(g)].SetFinger(kBarreFingers[g]);
    }
    constellationAppearance_.colourA = kWhite;
    pick_ = std::make_unique<Pick>(engine, region);
    SetAppearance(appearance_);
    if (timer_ != nullptr) {
        timer_->Start(kFramePeriodMs, 10, this);
    }
}

// Timers stop first, because a tick uses the strings and the pick. The groups hold plain pointers
// to the markers, so they are emptied while the markers still exist.
TwFretboard::~TwFretboard() {
    StopTimers();
    FreeBackground();
    for (BarreGroup& group : barreGroups_) {
        group.Clear();
    }
}

// An index outside the strings throws std::out_of_range here and in the next three accessors,
// whereas StringMidpoint answers with the point (0, 0).
const TwFretboard::GuitarString& TwFretboard::String(int string) const {
    return *strings_.at(static_cast<size_t>(string));
}

TwFretboard::GuitarString& TwFretboard::String(int string) {
    return *strings_.at(static_cast<size_t>(string));
}

const FingerMarker& TwFretboard::EventMarker(int string) const {
    return *eventMarkers_.at(static_cast<size_t>(string));
}

const FingerMarker& TwFretboard::HoldMarker(int string) const {
    return *holdMarkers_.at(static_cast<size_t>(string));
}

// The list is empty until ComputeGeometry has run, so a call before that also gets (0, 0).
IntPoint TwFretboard::StringMidpoint(int string) const {
    if (string < 0 || string >= static_cast<int>(midpoints_.size())) {
        return IntPoint();
    }
    return midpoints_[static_cast<size_t>(string)];
}

// Each string is drawn thicker than the one before by a fifth of the first one's width, and at
// least one pixel wide. A nut 100 pixels across gives 4 for string 0 and (100 + 5 * 100 * 0.2) *
// 0.04 = 8 for string 5.
int32_t TwFretboard::StringWidth(int string) const {
    const int32_t nutWidth = TruncateToInt(Length(Minus(nutLow_, nutHigh_)));
    return std::max(TruncateToInt((nutWidth + static_cast<double>(string) * nutWidth * 0.2) * 0.04), 1);
}

// Layout.

long TwFretboard::Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets, int32_t kind) {
    // Clamped before anything is sized, since the finger and constellation grids get frets + 1
    // columns and ComputeGeometry writes the string end into column frets + 1 of the fret grid.
    frets = std::clamp(frets, 0, TwGuitarDef::kMaxFrets);
    TwAnimation::Attach(view, context, frets, kind);
    if (view != nullptr) {
        if (!view->fretPositions.empty()) {
            // The table belongs to the class, not to this object, so other users of it see the new
            // ratios too. It must be in place before ComputeGeometry reads it.
            FretRatioTable::Replace(view->fretPositions);
        }
        const BitmapImage& picture = view->foreground;
        nutHigh_ = picture.pegHigh;
        nutLow_ = picture.pegLow;
        // The twelfth fret lies halfway along the string, so the bridge is twice as far from the
        // nut. A peg at x = 100 and a twelfth fret at x = 400 put the bridge at x = 700.
        bridgeHigh_ = Plus(picture.pegHigh, Minus(picture.fret12High, picture.pegHigh).Multiply(2));
        bridgeLow_ = Plus(picture.pegLow, Minus(picture.fret12Low, picture.pegLow).Multiply(2));
        fretGrid_ = PointGrid(stringCount_, kFretGridPoints);
        fingerGrid_ = PointGrid(stringCount_, frets + 1);
        constellationGrid_ = MarkerGrid(stringCount_, frets + 1);
        bridgeModifier_ = view->bridgeValue;
        ComputeGeometry();
        // Needs the string midpoints, hence after ComputeGeometry.
        if (kind == kPickGuitar) {
            centre_ = KindCentre();
        }
    }
    backgroundValid_ = false;
    for (const auto& string : strings_) {
        string->Attach(view, context, frets, 0);
    }
    // Comes last because it scrolls to the new geometry. As the background was just marked stale,
    // ScrollTo cannot take its early exit when there is a context, so the strings get the new
    // origin.
    Reset();
    return twerr::Success;
}

// Derives every position from the nut and bridge corners, the ratio table and the fret count, so
// it must run again when one of these changes. Both grids have to be sized beforehand.
void TwFretboard::ComputeGeometry() {
    if (fretGrid_.IsEmpty() || fingerGrid_.IsEmpty()) {
        return;
    }
    const int n = stringCount_ - 1;
    const IntPoint nutVector = Minus(nutLow_, nutHigh_);
    const IntPoint bridgeVector = Minus(bridgeLow_, bridgeHigh_);
    const int32_t nutWidth = TruncateToInt(Length(nutVector));
    const int32_t frets = numberOfFrets_;
    for (int s = 0; s < stringCount_; ++s) {
        // Multiplying before dividing keeps the rounding from adding up across the strings. With a
        // nut vector of 63 and n = 5, string 2 lies at 126 / 5 = 25; dividing first would give 24.
        const IntPoint nut = Plus(nutHigh_, nutVector.Multiply(s).Divide(n));
        const IntPoint bridge = Plus(bridgeHigh_, bridgeVector.Multiply(s).Divide(n));
        // Points from the bridge to the nut, so a scale factor of 1 is the nut and smaller factors
        // move towards the bridge.
        const IntPoint scale = Minus(nut, bridge);
        fretGrid_.At(s, 0) = nut;
        // Holds the factor to the power of i inside the loop, so it has to be multiplied once per
        // grid point, whether or not the ratio table is used.
        double k = kFretFactor;
        for (int i = 1; i < kFretGridPoints; ++i) {
            const IntPoint fromBridge = i < kFretsWithRatios
                                            ? scale.Scale(k).Scale(FretRatioTable::FretRatio(i - 1))
                                            : scale.Scale(k);
            fretGrid_.At(s, i) = Plus(bridge, fromBridge);
            k *= kFretFactor;
        }
        const int32_t width = StringWidth(s);
        const IntPoint farEnd =
            Plus(nut, Minus(fretGrid_.At(s, kFretGridPoints - 1), nut).Scale(bridgeModifier_));
        // From here on this column no longer holds a fret but the end of the drawn string; the
        // midpoints below rely on that. The end is worked out from the last grid point before this
        // store, which may hit the same cell.
        fretGrid_.At(s, frets + 1) = farEnd;
        strings_[static_cast<size_t>(s)]->SetGeometry(nut, farEnd, width);
    }

    // The gap between strings is a whole-number division: a nut of 103 pixels with n = 5 gives 20,
    // and 20 * 1.4 gives a marker of 28. Small pictures still get 8.
    markerSize_ = std::max(TruncateToInt((nutWidth / n) * 1.4), 8);
    {
        // Ticks move these markers, so their sizes change with the strings held.
        AllStrings lock(strings_);
        for (BarreGroup& group : barreGroups_) {
            group.SetMarkerSize(markerSize_);
        }
        for (int s = 0; s < stringCount_; ++s) {
            eventMarkers_[static_cast<size_t>(s)]->SetSize(markerSize_);
            holdMarkers_[static_cast<size_t>(s)]->SetSize(markerSize_);
            strings_[static_cast<size_t>(s)]->SetMarkerSize(markerSize_);
        }
    }

    const AnimationAppearance& look = constellationAppearance_;
    const int32_t constellationSize = TruncateToInt(markerSize_ * 0.65);
    for (int s = 0; s < stringCount_; ++s) {
        // Column 0 stands for the open string and lies on the nut itself.
        fingerGrid_.At(s, 0) = fretGrid_.At(s, 0);
        for (int f = 1; f <= frets; ++f) {
            const IntPoint wire = fretGrid_.At(s, f);
            // The finger goes behind the wire, a third of the way back towards the previous fret.
            // With wires at 400 and 430 for frets f and f - 1, the finger point is 410.
            const IntPoint finger = Plus(wire, Minus(fretGrid_.At(s, f - 1), wire).Divide(3));
            fingerGrid_.At(s, f) = finger;
            FingerMarker& marker = constellationGrid_.At(s, f);
            marker.SetVisible(false);
            marker.SetPosition(finger.x, finger.y, 0);
            marker.SetColours(look.colourD, look.colourE, look.colourF, look.secondOutlineFraction);
            marker.SetSize(constellationSize);
            marker.SetLabel(std::string());
        }
    }
    // The loop above hid the whole grid, so the positions of the current play range are switched
    // on again.
    for (const auto& [string, fret] : constellation_) {
        constellationGrid_.At(string, fret).SetVisible(true);
    }

    midpoints_.clear();
    for (int s = 0; s < stringCount_; ++s) {
        // Half the drawn string, from the nut to the end stored in column frets + 1. The pick
        // strokes here and the pick guitar is centred here.
        midpoints_.push_back(Midpoint(fretGrid_.At(s, 0), fretGrid_.At(s, frets + 1)));
    }
    // A seventh of the first fret's space, pointing from the nut away from the neck. With the nut
    // at x = 100 and fret 1 at x = 135 it is -5, which puts the name labels beyond the nut.
    openStringOffset_ = Minus(fretGrid_.At(3, 0), fretGrid_.At(3, 1)).Divide(7);
    // Runs across the neck in the direction of rising string numbers, measured at the twelfth
    // fret. Its length sets the size of names and fret numbers and the lift of a hammering finger.
    spacingVector_ = Minus(fretGrid_.At(n, 12), fretGrid_.At(0, 12)).Divide(stringCount_);

    const IntPoint first = fretGrid_.At(0, 0);
    const IntPoint last = fretGrid_.At(n, 0);
    const int32_t pictureWidth = guitarView_ != nullptr ? guitarView_->foreground.Width() : 0;
    // The view may go 50 pixels past the nut but not outside the picture. ScrollTo picks the left
    // or the right limit by the direction in which the neck runs.
    scrollLeft_ = std::max(std::min(first.x, last.x) - 50, 0);
    scrollTop_ = std::max(std::min(first.y, last.y) - 50, 0);
    scrollRight_ = std::min(std::max(first.x, last.x) + 50, pictureWidth);
}

// The pick guitar is centred on the middle of its strings, other kinds on the middle of the nut.
IntPoint TwFretboard::KindCentre() const {
    const int n = stringCount_ - 1;
    if (guitarKind_ == kPickGuitar) {
        return Midpoint(StringMidpoint(0), StringMidpoint(n));
    }
    return Midpoint(FretPoint(0, 0), FretPoint(n, 0));
}

// Gives the window position of the picture's top left corner. The axes are handled separately: a
// 600-pixel picture in an 800-pixel window is centred at 100, while one of 1000 pixels gives -100
// and so takes the negated scroll origin instead.
IntPoint TwFretboard::DrawingOrigin() const {
    if (context_ == nullptr || guitarView_ == nullptr) {
        return IntPoint();
    }
    int32_t ox = (context_->width - guitarView_->foreground.Width()) / 2;
    int32_t oy = (context_->height - guitarView_->foreground.Height()) / 2;
    if (ox < 0) {
        ox = -scrollOrigin_.x;
    }
    if (oy < 0) {
        oy = -scrollOrigin_.y;
    }
    return IntPoint(ox, oy);
}

// The part of the window the picture covers, in window pixels; an empty rectangle when there is no
// loaded picture or no overlap.
IntRect TwFretboard::PictureArea() const {
    if (context_ == nullptr || guitarView_ == nullptr || !guitarView_->foreground.IsLoaded()) {
        return IntRect();
    }
    const IntPoint origin = DrawingOrigin();
    const int32_t left = std::max(origin.x, 0);
    const int32_t top = std::max(origin.y, 0);
    const int32_t right = std::min(origin.x + guitarView_->foreground.Width(), context_->width);
    const int32_t bottom = std::min(origin.y + guitarView_->foreground.Height(), context_->height);
    if (right <= left || bottom <= top) {
        return IntRect();
    }
    return IntRect(left, top, right - left, bottom - top);
}

void TwFretboard::KeepOnPickGuitar(QPainter& painter) const {
    if (guitarKind_ != kPickGuitar) {
        return;
    }
    const IntRect area = PictureArea();
    const QRect picture(area.x, area.y, area.width, area.height);
    // DrawForeground has already clipped to the dirty rectangle, and intersecting keeps that
    // limit. The background painter has no clip yet, so there the picture's area becomes the clip.
    painter.setClipRect(picture, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

// Passes the current origin and window size on to the strings and the origin to the pick. It has
// to follow each change of the origin or the context, or they would keep working with the old
// place.
void TwFretboard::AttachStrings() {
    // The cast gives null for a missing context as well as for another kind of platform.
    const bool hasWindow = dynamic_cast<CTwWin32Platform*>(context_) != nullptr;
    const IntPoint origin = DrawingOrigin();
    const int32_t width = context_ != nullptr ? context_->width : 0;
    const int32_t height = context_ != nullptr ? context_->height : 0;
    for (const auto& string : strings_) {
        string->SetVisibleArea(origin, width, height, hasWindow);
    }
    pick_->SetDrawingOrigin(origin);
}

// Brings a picture point to the middle of the window as far as the limits allow. The point is
// remembered even when there is nothing to scroll yet.
void TwFretboard::ScrollTo(IntPoint point) {
    centre_ = point;
    if (context_ == nullptr || guitarView_ == nullptr) {
        return;
    }
    const int32_t width = context_->width;
    const int32_t height = context_->height;
    const int32_t pictureWidth = guitarView_->foreground.Width();
    const int32_t pictureHeight = guitarView_->foreground.Height();
    IntPoint origin = point.Subtract(width / 2, height / 2);
    // Stops at the picture's lower edge: with a 600-pixel picture, a 400-pixel window and point.y
    // = 550, the origin 350 becomes 200. A window taller than the picture can give a negative
    // value here, which the next test raises to scrollTop_.
    if (origin.y + height > std::max(pictureHeight, height)) {
        origin.y = pictureHeight - height;
    }
    if (origin.y < scrollTop_) {
        origin.y = scrollTop_;
    }
    // True when the nut is left of the body. The left limit is then applied last, so the view
    // stays near the nut if both limits cannot be met; with the nut on the right, the right limit
    // has the last word.
    if (FretPoint(0, 0).x < FretPoint(0, numberOfFrets_).x) {
        if (origin.x + width > std::max(pictureWidth, width)) {
            origin.x = pictureWidth - width;
        }
        if (origin.x < scrollLeft_) {
            origin.x = scrollLeft_;
        }
    } else {
        if (origin.x < 0) {
            origin.x = scrollLeft_;
        }
        const int32_t bound = std::min(scrollRight_, pictureWidth);
        if (origin.x + width > bound) {
            origin.x = bound - width;
        }
    }
    // Compares what is shown, not the scroll origin. On an axis where the picture fits the window
    // the scroll origin has no effect, and a change there would otherwise cost a full redraw.
    const IntPoint shownBefore = DrawingOrigin();
    scrollOrigin_ = origin;
    if (DrawingOrigin() == shownBefore && backgroundValid_) {
        return;
    }
    // The cached background was drawn for the old origin, so it is redrawn at the next paint.
    backgroundValid_ = false;
    AttachStrings();
    InvalidateWindow();
}

// Posts the request instead of painting, so the caller returns at once and the window repaints
// from its own event loop. Without a platform window it does nothing.
void TwFretboard::InvalidateWindow() {
    CTwWin32Platform* platform = dynamic_cast<CTwWin32Platform*>(context_);
    if (platform == nullptr || platform->window.isNull()) {
        return;
    }
    const QRect whole(0, 0, std::max(platform->width, 0), std::max(platform->height, 0));
    // The event queue takes ownership of the event, which is why it is allocated with new and not
    // deleted here.
    QCoreApplication::postEvent(platform->window.data(),
                                new RegionRepaintEvent(RegionRepaintEvent::RepaintType(),
                                                       platform->window.data(), whole, true, true));
}

void TwFretboard::Reset() {
    {
        AllStrings lock(strings_);
        // Must come before the hiding below: the areas are taken from visible markers, and once
        // those are hidden their old places would be unknown.
        AddForegroundAreas();
        for (int s = 0; s < stringCount_; ++s) {
            strings_[static_cast<size_t>(s)]->Release();
            strings_[static_cast<size_t>(s)]->SetPartners(nullptr);
            eventMarkers_[static_cast<size_t>(s)]->SetVisible(false);
            holdMarkers_[static_cast<size_t>(s)]->SetVisible(false);
            // Forgets the last note's times, bend and technique, so the next event starts as if
            // nothing had sounded before it.
            display_[static_cast<size_t>(s)] = StringDisplay();
        }
        for (BarreGroup& group : barreGroups_) {
            group.SetVisible(false);
            group.Clear();
        }
        pick_->Hide();
    }
    // ScrollTo may return without a repaint when the origin stays the same, so the window is
    // invalidated here in any case.
    InvalidateWindow();
    ScrollTo(KindCentre());
}

long TwFretboard::SetSection(const TwFrame* frame) {
    if (frame == nullptr) {
        return twerr::Success;
    }
    // A pitch base of 64 means no shift; 62 gives -2, which moves each open-string name down by
    // two semitones.
    pitchShift_ = frame->SectionPitchBase() - 64;
    if (frame->section != nullptr) {
        for (int s = 0; s < stringCount_ && s < TwSection::kMaxStrings; ++s) {
            openPitches_[static_cast<size_t>(s)] = frame->section->tuning[static_cast<size_t>(s)];
        }
    }
    // The open-string names are part of the background. No repaint is requested here; the new
    // names appear with the next paint.
    backgroundValid_ = false;
    return twerr::Success;
}

// Names the shifted open string. Results of 0 and above read the flat half of the table, results
// below 0 the sharp half.
std::string TwFretboard::OpenStringName(int string) const {
    if (string < 0 || string >= stringCount_) {
        return std::string();
    }
    // A shift that leaves the table (section pitches far from 64) names the same note by octaves nearer.
    int64_t index = openPitches_[static_cast<size_t>(string)] % 12 + int64_t{pitchShift_};
    // Pitch 40 gives 40 % 12 = 4; with a shift of 10 the index 14 becomes 2, which is D.
    if (index > 11) {
        index %= 12;
    } else if (index < -12) {
        // Stays within -12 to -1, so the sharp spelling is kept: -14 becomes -2, which is A#.
        index = -12 + ((index + 12) % 12 + 12) % 12;
    }
    return kNoteNames[index + 12];
}

// Appearance and constellation.

long TwFretboard::SetAppearance(const AnimationAppearance& appearance) {
    // Refused before anything is changed, so the previous look stays complete in the markers,
    // groups and pick.
    if (appearance.fingerNotation == 0) {
        return twerr::NotSupported;
    }
    TwAnimation::SetAppearance(appearance);
    AllStrings lock(strings_);
    for (int s = 0; s < stringCount_; ++s) {
        strings_[static_cast<size_t>(s)]->SetAppearance(appearance);
        for (FingerMarker* marker :
             {eventMarkers_[static_cast<size_t>(s)].get(), holdMarkers_[static_cast<size_t>(s)].get()}) {
            marker->SetFingerNotation(appearance.fingerNotation);
            marker->SetColours(appearance.markerFill, appearance.markerOutline, appearance.markerLabel,
                               appearance.markerOutlineFraction);
        }
    }
    // The groups need the look as well, because JoinBarre copies a group's colours to the marker
    // that joins it.
    for (BarreGroup& group : barreGroups_) {
        group.SetFingerNotation(appearance.fingerNotation);
        group.SetColours(appearance.markerFill, appearance.markerOutline, appearance.markerLabel,
                         appearance.markerOutlineFraction);
    }
    pick_->SetAppearance(appearance);
    // The markers keep their places, so repainting the areas they cover is enough to show the new
    // look.
    AddForegroundAreas();
    return twerr::Success;
}

void TwFretboard::SetStepLength(double stepLengthMs) {
    TwAnimation::SetStepLength(stepLengthMs);
    // The strings get the same frame period as the fretboard, because they are ticked from its
    // OnTimer and not at a pace of their own.
    SetFramePeriod(kFramePeriodMs);
    for (const auto& string : strings_) {
        string->SetStepLength(stepLengthMs);
        string->SetFramePeriod(kFramePeriodMs);
    }
}

long TwFretboard::SetConstellation(const std::vector<TwFrame*>& frames) {
    const bool hadPositions = !constellation_.empty();
    // This list decides what the background draws; a marker left visible in the grid but missing
    // from the list is not drawn.
    constellation_.clear();
    // A play range of one frame, or of none, shows no constellation.
    if (frames.size() > 1) {
        for (int s = 0; s < stringCount_; ++s) {
            for (int f = 1; f <= numberOfFrets_; ++f) {
                // Clears what an earlier range left, since the function below takes a visible
                // marker as one already listed.
                constellationGrid_.At(s, f).SetVisible(false);
            }
        }
        const auto show = [this](int string, int32_t fret) {
            // Open strings and positions beyond the neck get no marker.
            if (fret < 1 || fret > numberOfFrets_) {
                return;
            }
            FingerMarker& marker = constellationGrid_.At(string, fret);
            // A position that comes up in several frames is listed once, so its marker is not
            // painted over itself.
            if (!marker.IsVisible()) {
                marker.SetVisible(true);
                constellation_.emplace_back(string, fret);
            }
        };
        for (const TwFrame* frame : frames) {
            if (frame == nullptr) {
                continue;
            }
            for (int s = 0; s < stringCount_ && s < frame->StringCount(); ++s) {
                const TwStringEvent& note = frame->String(s);
                if (note.note == 0) {
                    continue;
                }
                show(s, frame->RelativeFret(s, note.note));
                const uint32_t type = note.technique.Type();
                // These techniques touch two frets within one note, so the second fret belongs to
                // the range too.
                if ((type == technique::HammerOn || type == technique::PullOff ||
                     type == technique::SlideUpAlt || type == technique::SlideDownAlt) &&
                    note.technique.secondNote != 0) {
                    show(s, frame->RelativeFret(s, note.technique.secondNote));
                }
            }
        }
        backgroundValid_ = false;
    } else if (hadPositions) {
        // Switching the constellation off must also take its markers out of the cached background.
        backgroundValid_ = false;
    }
    InvalidateWindow();
    return twerr::Success;
}

// Picks the direction in which bent strings move: 1 towards lower string numbers, 2 towards higher
// ones, 0 when the frame has no bend.
int TwFretboard::TechniqueSide(const TwFrame& frame, int flag) const {
    int highest = -1;
    int lowest = -1;
    for (int s = 0; s < frame.StringCount() && s < stringCount_; ++s) {
        const uint32_t type = frame.String(s).technique.Type();
        if (type == technique::BendUp || type == technique::PreBent || type == technique::BendRelease ||
            type == technique::BendHeld) {
            if (lowest < 0) {
                lowest = s;
            }
            highest = s;
        }
    }
    if (highest < 0) {
        return 0;
    }
    const int last = stringCount_ - 1;
    if (highest < last || lowest > 0) {
        // The bend goes towards the middle of the neck. With six strings, bends on 4 and 5 have
        // the middle 4, which is above 3, so the answer is 1; bends on 1 and 2 have the middle 1,
        // so it is 2.
        return stringCount_ / 2 < (highest + lowest) / 2 ? 1 : 2;
    }
    // The bends reach from the first string to the last, so the middle decides nothing. ShowString
    // passes the string number as the flag: the other strings get 1, while string 0 gets 2 if the
    // thumb holds it.
    return flag != 0 || frame.String(0).finger != kThumb ? 1 : 2;
}

// Event display.

int TwFretboard::BarreIndex(int32_t finger) const {
    // A finger without a group gives -1, and JoinBarre then leaves the marker ungrouped.
    for (int g = 0; g < kFingerCount; ++g) {
        if (kBarreFingers[g] == finger) {
            return g;
        }
    }
    return -1;
}

IntPoint TwFretboard::NeighbourFingerPoint(int string, int side, int fret) const {
    const int towards = side == 1 ? string - 1 : string + 1;
    if (towards >= 0 && towards < stringCount_) {
        return FingerPoint(towards, fret);
    }
    // Past the edge of the neck: mirror the neighbour on the other side.
    const int other = side == 1 ? string + 1 : string - 1;
    const IntPoint here = FingerPoint(string, fret);
    // If string 0 has its finger point at y = 50 and string 1 at y = 62, the point beyond the edge
    // is 38.
    return Minus(here.Multiply(2), FingerPoint(other, fret));
}

// Ends a string's note: both markers leave their groups and the string drops its movement and
// partners. Call it with the strings' mutexes held, as ShowEvent does. An event marker outside the
// groups is no longer painted, because DrawForeground reaches event markers through their groups.
void TwFretboard::ReleaseString(int string) {
    FingerMarker* event = eventMarkers_[static_cast<size_t>(string)].get();
    FingerMarker* hold = holdMarkers_[static_cast<size_t>(string)].get();
    for (BarreGroup& group : barreGroups_) {
        group.Remove(event);
        group.Remove(hold);
    }
    strings_[static_cast<size_t>(string)]->Release();
    strings_[static_cast<size_t>(string)]->SetPartners(nullptr);
}

// Puts the string's event marker into the group of the finger that holds it, so strings pressed by
// one finger are drawn together. Leaving the groups first keeps the marker in at most one of them.
void TwFretboard::JoinBarre(int string, int32_t finger) {
    FingerMarker* marker = eventMarkers_[static_cast<size_t>(string)].get();
    for (BarreGroup& group : barreGroups_) {
        group.Remove(marker);
    }
    const int index = BarreIndex(finger);
    if (index < 0) {
        return;
    }
    BarreGroup& group = barreGroups_[static_cast<size_t>(index)];
    marker->SetLabelKind(finger);
    marker->SetSize(group.MarkerSize());
    // Takes on the group's look, so markers joined in one barre match.
    marker->SetColours(group.Fill(), group.Outline(), group.LabelColour(), group.OutlineFraction());
    group.Add(marker);
}

void TwFretboard::ShowEvent(const EventInfo* event) {
    // A call that arrives while another is inside is dropped, not queued. While the flag is set,
    // OnTimer does not flush, so a half-built display is not sent out for repainting.
    if (inEventDisplay_.exchange(true)) {
        return;
    }
    FlagScope displaying(inEventDisplay_);
    TwAnimation::ShowEvent(event);
    for (const auto& string : strings_) {
        string->ShowEvent(event);
    }
    // When playing stops, the strings have been told above, but the markers stay where the last
    // event put them; Reset clears them.
    if (event == nullptr || event->currentFrame == nullptr) {
        return;
    }
    const TwFrame& frame = *event->currentFrame;
    const int64_t pos = event->position;
    EventBox box;
    std::vector<int> counted;
    {
        AllStrings lock(strings_);
        // Records the places the markers are about to leave. The second call, at the end of this
        // block, records their new ones; without both, old pictures would remain or new ones would
        // not appear.
        AddForegroundAreas();
        for (int s = 0; s < stringCount_; ++s) {
            StringDisplay& d = display_[static_cast<size_t>(s)];
            const TwStringEvent& note = frame.String(s);
            // The song has jumped back, so what the previous note set for its successor no longer
            // holds.
            if (pos < d.startStep) {
                d.picked = d.strike = true;
            }
            const bool continued = note.note != 0 && NoNewAttack(note) && !d.legato;
            // A note at 480 with a duration of 240 ends at 720. It is released by an event at 720
            // or later, or by a newly attacked note at 600, but an event at 600 with nothing on
            // this string leaves it in place. After a slide or repeat, strike is false and the
            // marker stays for the next note.
            if (pos < d.startStep ||
                (d.strike && !continued && d.endStep != -1 && (pos >= d.endStep || note.note != 0))) {
                ReleaseString(s);
            }
        }
        // A second pass, so the old notes have left the barre groups on all strings before new
        // ones join.
        for (int s = 0; s < stringCount_; ++s) {
            if (ShowString(s, *event, box)) {
                counted.push_back(s);
            }
        }
        for (BarreGroup& group : barreGroups_) {
            group.SetVisible(!group.Markers().empty());
        }
        // Needs the final membership of the groups, so it follows the loop over the strings.
        UpdatePartners();
        if (!counted.empty()) {
            StrokePick(*std::max_element(counted.begin(), counted.end()),
                       *std::min_element(counted.begin(), counted.end()), frame);
        }
        AddForegroundAreas();
    }
    // Done after the mutexes are let go, as it may move the view and hand the strings a new
    // origin.
    FollowBox(box);
}

// Shows one string's part of the event and widens the box by the points it uses. Returns true when
// the note counts for the pick stroke. It reads picked, strike and legato as the previous note
// left them and sets them for the next one at the end, so their updates must not move up.
bool TwFretboard::ShowString(int s, const EventInfo& event, EventBox& box) {
    const TwFrame& frame = *event.currentFrame;
    const int64_t pos = event.position;
    StringDisplay& d = display_[static_cast<size_t>(s)];
    GuitarString& string = *strings_[static_cast<size_t>(s)];
    FingerMarker* eventMarker = eventMarkers_[static_cast<size_t>(s)].get();
    FingerMarker* holdMarker = holdMarkers_[static_cast<size_t>(s)].get();
    const TwStringEvent& note = frame.String(s);
    const uint32_t type = note.technique.Type();
    const bool newVersion = frame.fileFormatVersion >= 1008;
    string.SetStepMode(event.stepMode != 0);

    // Has to be worked out before startStep and legato are overwritten below.
    const bool heldOver = NoNewAttack(note) && d.startStep < pos && !d.legato;
    int32_t fret = frame.RelativeFret(s, note.note);
    // Nothing to show on this string. A finger of 0 is accepted for the open string but not for a
    // fretted note. Start and end steps stay untouched, so ShowEvent can still release the earlier
    // note when its time is over.
    if (note.note == 0 || note.attribute6 == 10 || note.finger == 10 || (note.finger == 0 && fret != 0)) {
        d.picked = d.strike = true;
        return false;
    }
    // A position outside the neck has no grid point, so the string is cleared instead.
    if (fret < 0 || fret > numberOfFrets_) {
        eventMarker->SetVisible(false);
        holdMarker->SetVisible(false);
        ReleaseString(s);
        d.picked = d.strike = true;
        return false;
    }
    const int64_t duration = note.duration;
    d.startStep = pos;
    d.endStep = pos + duration;
    d.legato = false;

    bool hasPoint = false;
    IntPoint point;
    bool markerStep = false;
    bool plainOpen = false;
    bool hasBendTarget = false;
    IntPoint bendTarget;
    double amount = 0;
    bool hasSlideTarget = false;
    IntPoint slideTarget;
    bool newAttack = !NoNewAttack(note);
    const auto onBoard = [this](int32_t f) { return f >= 0 && f <= numberOfFrets_; };

    if (type == technique::Plain || type == kPlainAlt) {
        // A held note keeps the marker and the movement it has. A new one on the open string is
        // struck without a marker, as no finger presses it.
        if (!heldOver) {
            hasPoint = true;
            point = FingerPoint(s, fret);
            plainOpen = fret == 0;
            markerStep = fret != 0;
        }
    } else if (type == technique::HammerOn || type == technique::PullOff) {
        // Tells the next event that its note, even without an attack, is not simply this one held
        // over.
        d.legato = true;
        hasPoint = true;
        point = FingerPoint(s, fret);
    } else if (type == technique::BendUp || type == technique::BendHeld) {
        const int32_t first = frame.RelativeFret(s, note.technique.firstNote);
        // Bends start from the technique's first note when that lies on the neck; otherwise the
        // fret of the note itself stays in use.
        if (first > 0 && first < numberOfFrets_) {
            fret = first;
        }
        hasPoint = true;
        point = FingerPoint(s, fret);
        // Kept for later events: a pre-bent or released note on this string uses this side again.
        d.bendSide = TechniqueSide(frame, s);
        hasBendTarget = true;
        // A bend moves the string halfway to its neighbour, whatever the amount; the amount is
        // passed on separately.
        bendTarget = Midpoint(point, NeighbourFingerPoint(s, d.bendSide == 1 ? 1 : 2, fret));
        newAttack = newAttack && type == technique::BendUp;
        // Newer files store the bend in quarters, so 4 gives 1.0. In older ones it is half the
        // difference of the two notes, so 62 after 60 also gives 1.0.
        amount = newVersion ? note.bend * 0.25 : (note.technique.secondNote - note.technique.firstNote) * 0.5;
        d.previousBend = amount;
        markerStep = true;
    } else if (type == technique::PreBent || type == technique::BendRelease) {
        if (!newVersion) {
            amount = (note.technique.firstNote - note.technique.secondNote) * 0.5;
        } else {
            // A note without an amount of its own takes the one of the last bend on this string.
            amount = note.bend != 0 ? note.bend * 0.25 : d.previousBend;
        }
        const int32_t target = frame.RelativeFret(
            s, note.technique.secondNote != 0 ? note.technique.secondNote : note.technique.firstNote);
        if (onBoard(target)) {
            fret = target;
        }
        hasPoint = true;
        const IntPoint onFret = FingerPoint(s, fret);
        // Here the note is shown unbent; in the other cases the string starts from its displaced
        // position.
        if (event.stepMode != 0 && newVersion && type == technique::PreBent && note.bend <= 0) {
            point = onFret;
        } else {
            point = Midpoint(onFret, NeighbourFingerPoint(s, d.bendSide == 1 ? 1 : 2, fret));
        }
        // A release moves back to the fret. A pre-bent note has its own position as the target, so
        // its amount is shown without any travel.
        if (type == technique::BendRelease) {
            hasBendTarget = true;
            bendTarget = onFret;
        } else if (note.bend > 0) {
            hasBendTarget = true;
            bendTarget = point;
        }
        markerStep = true;
    } else if (IsSlide(type) || IsRepeat(type)) {
        if (note.technique.secondNote != 0) {
            // A target below the open string is moved to the nut, while one beyond the last fret
            // gives no slide at all.
            const int32_t second = std::max(frame.RelativeFret(s, note.technique.secondNote), 0);
            if (second <= numberOfFrets_) {
                hasSlideTarget = true;
                slideTarget = FingerPoint(s, second);
            }
        }
        hasPoint = true;
        point = FingerPoint(s, fret);
        markerStep = true;
    }

    const bool fingerShown = note.finger == kThumb || (note.finger >= 1 && note.finger <= 4);
    // The marker is left alone when the note is held over or follows a slide or repeat, since it
    // is already where that movement brought it.
    if (markerStep && fingerShown && !heldOver && d.strike) {
        eventMarker->SetPosition(point.x, point.y, 0);
        eventMarker->SetVisible(true);
        JoinBarre(s, note.finger);
        box.Include(point);
    }

    bool counted = false;
    // strike comes from the previous note: after a slide or repeat the string already sounds.
    // picked is narrower: after a hammer-on, pull-off or bend the string is struck again but does
    // not take part in the pick stroke.
    if (hasPoint && newAttack && d.strike && !heldOver) {
        string.Strike(point, plainOpen);
        counted = d.picked;
    } else if (hasPoint && type == technique::BendHeld) {
        string.Press(point);
    }

    if (hasBendTarget) {
        box.Include(bendTarget);
        // Amounts outside 0 to 9 start no bend, though the target still counts for the view.
        if (amount >= 0 && amount <= 9) {
            // Bending up and releasing take the technique's time; held and pre-bent notes get 0.
            const bool timed = type == technique::BendUp || type == technique::BendRelease;
            const int flags =
                type == technique::BendRelease ? GuitarString::kBendBack : GuitarString::kBendUp;
            string.ShowBend(bendTarget, timed ? note.technique.time : 0, eventMarker, amount, flags);
        }
    }

    if (hasSlideTarget) {
        box.Include(slideTarget);
        // The slide colour is set after JoinBarre, which would otherwise overwrite it with the
        // group's colours.
        eventMarker->SetCurrentColours(appearance_.slideMarkerFill, kWhite, kWhite);
        string.MoveMarker(slideTarget, note.technique.time, eventMarker);
    }

    // Vibrato swings between two points a quarter of the way to the neighbouring strings. With the
    // finger at 40 and neighbours at 28 and 52, the points are 37 and 43.
    if (note.vibrato != 0) {
        const IntPoint f = FingerPoint(s, fret);
        const IntPoint threeF = f.Multiply(3);
        IntPoint a;
        IntPoint b;
        if (d.bendSide != 2 && s != 0) {
            a = Plus(threeF, NeighbourFingerPoint(s, 1, fret)).Divide(4);
            if (d.bendSide == 1 || s == stringCount_ - 1) {
                // A bent string, or the last one, has its second point mirrored around the finger,
                // so the swing stays even: with a = 37 and the finger at 40, b is 43.
                b = Minus(f.Multiply(2), a);
            } else {
                b = Plus(threeF, NeighbourFingerPoint(s, 2, fret)).Divide(4);
            }
        } else {
            b = Plus(threeF, NeighbourFingerPoint(s, 2, fret)).Divide(4);
            // The same from the other side, for string 0 and for bends towards higher strings.
            a = Minus(f.Multiply(2), b);
        }
        if (note.bend != 0) {
            string.StartAlternation(a, b, duration + 1, eventMarker, 1);
        } else {
            string.StartAlternation(a, b, duration, eventMarker, 0);
        }
    }

    // The finger and the time a legato note lands with: the next event's, or this note's at the song's end.
    const TwFrame* next = event.nextFrame;
    const int32_t landingFinger = next != nullptr ? next->String(s).finger : note.finger;
    const int64_t landingTime = event.stepMode != 0 ? 4
                                : next != nullptr   ? static_cast<int64_t>(event.gap)
                                                    : duration;
    const int32_t spacing = TruncateToInt(Length(spacingVector_));
    const int32_t first = frame.RelativeFret(s, note.technique.firstNote);
    const int32_t second = frame.RelativeFret(s, note.technique.secondNote);
    // Hammer-on: the hold marker stays on the lower fret while the event marker comes down on the
    // higher one. Both frets must be in order and on the neck, or no movement is started.
    if (type == technique::HammerOn && first >= 0 && first < second && second < numberOfFrets_) {
        const IntPoint from = FingerPoint(s, first);
        const IntPoint to = FingerPoint(s, second);
        holdMarker->SetLabelKind(note.finger);
        holdMarker->SetPosition(from.x, from.y, 0);
        // From an open string no finger stays behind, so the hold marker is hidden.
        holdMarker->SetVisible(first != 0);
        if (heldOver || !d.strike) {
            for (BarreGroup& group : barreGroups_) {
                group.Remove(eventMarker);
            }
        }
        eventMarker->SetPosition(to.x, to.y, spacing);
        eventMarker->SetVisible(true);
        // The marker joins the group of the finger that lands, which may differ from the finger
        // still holding the lower fret.
        JoinBarre(s, landingFinger);
        string.StartBendUp(to, holdMarker, eventMarker, spacing, event.stepMode != 0 ? 4 : landingTime);
        box.Include(from);
        box.Include(to);
    } else if (type == technique::PullOff && first > 0 && first <= numberOfFrets_ && second >= 0 &&
               second < numberOfFrets_ && first > second) {
        const IntPoint from = FingerPoint(s, first);
        const IntPoint to = FingerPoint(s, second);
        // Pull-off: the event marker waits on the lower fret while the hold marker leaves the
        // higher one.
        eventMarker->SetPosition(to.x, to.y, 0);
        holdMarker->SetLabelKind(note.finger);
        holdMarker->SetPosition(from.x, from.y, 0);
        holdMarker->SetVisible(true);
        if (fret != 0) {
            eventMarker->SetVisible(true);
            JoinBarre(s, landingFinger);
            string.StartBendRelease(to, eventMarker, holdMarker, spacing, landingTime);
        } else {
            // Pulling off to the open string leaves no finger on the neck, so the event marker is
            // taken away and the string gets none to land on.
            eventMarker->SetVisible(false);
            for (BarreGroup& group : barreGroups_) {
                group.Remove(eventMarker);
            }
            string.StartBendRelease(to, nullptr, holdMarker, spacing, landingTime);
        }
        box.Include(from);
        box.Include(to);
    }

    const bool technique = type == technique::HammerOn || type == technique::PullOff || IsBend(type) ||
                           type == technique::SlideUp || type == technique::SlideDown || IsRepeat(type);
    // These two describe this note to the next event. Every technique named above keeps the next
    // note out of the pick stroke; slides and repeats also keep it from being struck or placed
    // again.
    d.picked = !technique;
    d.strike = !(type == technique::SlideUp || type == technique::SlideDown || IsRepeat(type));
    return counted;
}

// Gives strings held by one finger the box around their common markers. A group with a single
// marker has no partners, so those strings keep the null set first.
void TwFretboard::UpdatePartners() {
    for (int s = 0; s < stringCount_; ++s) {
        strings_[static_cast<size_t>(s)]->SetPartners(nullptr);
    }
    for (const BarreGroup& group : barreGroups_) {
        if (group.Markers().size() < 2) {
            continue;
        }
        EventBox members;
        for (const FingerMarker* marker : group.Markers()) {
            // The lift is taken off so that a raised marker counts where it is seen, not where it
            // will land.
            members.Include(IntPoint(marker->X(), marker->Y() - std::max(marker->Lift(), 0)));
        }
        for (const FingerMarker* marker : group.Markers()) {
            for (int s = 0; s < stringCount_; ++s) {
                if (eventMarkers_[static_cast<size_t>(s)].get() == marker) {
                    strings_[static_cast<size_t>(s)]->SetPartners(&members.rect);
                }
            }
        }
    }
}

// The stroke starts and ends half a string gap outside the sounding strings. With midpoints at 100
// and 110 for strings 1 and 2, d is -5; strings 0 to 5 at 90 and 140 then give a stroke between
// 145 and 85.
void TwFretboard::StrokePick(int highest, int lowest, const TwFrame& frame) {
    const IntPoint d = Minus(StringMidpoint(1), StringMidpoint(2)).Divide(2);
    const IntPoint a = Minus(StringMidpoint(highest), d);
    const IntPoint b = Plus(StringMidpoint(lowest), d);
    // The highest sounding string decides the direction for the whole stroke: from the highest
    // string to the lowest when the value is 0, otherwise the reverse.
    if (frame.String(highest).attribute7 != 0) {
        pick_->Stroke(b, a);
    } else {
        pick_->Stroke(a, b);
    }
}

void TwFretboard::FollowBox(const EventBox& shown) {
    if (context_ == nullptr || guitarView_ == nullptr) {
        return;
    }
    EventBox box = shown;
    // The pick guitar follows its strings' midpoints instead of the event, so the view does not
    // wander with the fingering.
    if (guitarKind_ == kPickGuitar) {
        box = EventBox();
        for (int s = 0; s < stringCount_; ++s) {
            box.Include(StringMidpoint(s));
        }
    }
    if (box.empty) {
        return;
    }
    const IntPoint origin = DrawingOrigin();
    // The window's rectangle in picture pixels, so that it can be compared with the box.
    const IntRect visible(-origin.x, -origin.y, context_->width, context_->height);
    const bool inside = box.rect.x >= visible.x && box.rect.y >= visible.y &&
                        int64_t{box.rect.x} + box.rect.width <= int64_t{visible.x} + visible.width &&
                        int64_t{box.rect.y} + box.rect.height <= int64_t{visible.y} + visible.height;
    // The view moves only when part of the box is out of sight, which keeps the picture still
    // while the fingering stays in view.
    if (!inside) {
        ScrollTo(IntPoint(box.rect.x + box.rect.width / 2, box.rect.y + box.rect.height / 2));
    }
}

// Adds the window areas of the visible barre groups, hold markers and pick to the update region.
// Its callers hold the strings' mutexes and call it before a change, after it, or both, depending
// on whether things move. Event markers are covered through their groups.
void TwFretboard::AddForegroundAreas() {
    if (updateRegion_ == nullptr || dynamic_cast<CTwWin32Platform*>(context_) == nullptr) {
        return;
    }
    const IntPoint origin = DrawingOrigin();
    const auto addMarker = [&](const FingerMarker& marker) {
        int32_t l = 0, t = 0, r = 0, b = 0;
        marker.Bounds(origin.x, origin.y, l, t, r, b);
        updateRegion_->Add(IntRect(l, t, r - l, b - t));
    };
    for (const BarreGroup& group : barreGroups_) {
        if (!group.IsVisible()) {
            continue;
        }
        for (const FingerMarker* marker : group.Markers()) {
            addMarker(*marker);
        }
        // The area between the markers is needed too, as a barre is drawn across it. It reaches
        // one marker size beyond the outermost positions on each side.
        if (group.Markers().size() > 1) {
            EventBox line;
            for (const FingerMarker* marker : group.Markers()) {
                line.Include(IntPoint(marker->X(), marker->Y() - std::max(marker->Lift(), 0)));
            }
            const int32_t reach = group.MarkerSize();
            updateRegion_->Add(IntRect(line.rect.x + origin.x - reach, line.rect.y + origin.y - reach,
                                       line.rect.width + 2 * reach, line.rect.height + 2 * reach));
        }
    }
    for (const auto& marker : holdMarkers_) {
        if (marker->IsVisible()) {
            addMarker(*marker);
        }
    }
    if (pick_->IsVisible()) {
        updateRegion_->Add(pick_->Area());
    }
}

// Ticking and painting.

void TwFretboard::OnTimer(uint32_t timerId) {
    // A tick that comes while the last one is still running is skipped, so the animation slows
    // down instead of running twice at once.
    if (inTick_.exchange(true)) {
        return;
    }
    FlagScope ticking(inTick_);
    TwAnimation::OnTimer(timerId);
    for (const auto& string : strings_) {
        string->OnTimer(timerId);
    }
    pick_->OnTimer(timerId);
    // During painting or an event change the areas stay in the region, and a later tick flushes
    // them.
    if (!inPainting_ && !inEventDisplay_ && updateRegion_ != nullptr) {
        updateRegion_->Flush(false);
    }
}

long TwFretboard::Paint(TwPlatformDependentData* context) {
    // A nested call reports success without painting, as the outer call is still at work on the
    // picture.
    if (inPainting_.exchange(true)) {
        return twerr::Success;
    }
    FlagScope painting(inPainting_);
    // The context may differ from the last one, so the strings and pick are given its origin and
    // size before anything is drawn.
    context_ = context;
    if (context_ == nullptr) {
        return twerr::Success;
    }
    AttachStrings();
    // If the background cannot be made, it stays invalid and the next paint tries again; strings
    // and markers are still drawn.
    if (!backgroundValid_) {
        DrawBackground();
    }
    DrawForeground(context_->dirtyRect ? *context_->dirtyRect
                                       : IntRect(0, 0, context_->width, context_->height));
    return twerr::Success;
}

long TwFretboard::DrawBackground() {
    if (guitarView_ == nullptr || context_ == nullptr) {
        return twerr::Success;
    }
    CTwWin32Platform* platform = dynamic_cast<CTwWin32Platform*>(context_);
    if (platform == nullptr || platform->deviceContext == nullptr) {
        return twerr::InvalidData;
    }
    // Clears the valid flag as well, so each early return below leaves the background marked as
    // missing.
    FreeBackground();
    const BitmapImage& picture = guitarView_->foreground;
    if (!picture.IsLoaded() || context_->width <= 0 || context_->height <= 0) {
        return twerr::InvalidData;
    }
    // As large as the window, not the picture, so DrawForeground can copy any dirty rectangle with
    // the same coordinates on both sides.
    background_ = QImage(context_->width, context_->height, QImage::Format_RGB32);
    if (background_.isNull()) {
        return twerr::InvalidData;
    }
    background_.fill(Qt::white);
    const IntPoint origin = DrawingOrigin();
    QPainter painter(&background_);
    const int32_t width = std::min(context_->width, picture.Width());
    const int32_t height = std::min(context_->height, picture.Height());
    // A picture smaller than the window is moved in, one larger is cut: an origin of 100 draws
    // from the picture's edge at window position 100, an origin of -150 draws from picture
    // position 150 at the window's edge.
    painter.drawImage(QPoint(std::max(origin.x, 0), std::max(origin.y, 0)), picture.Image(),
                      QRect(origin.x <= 0 ? -origin.x : 0, origin.y <= 0 ? -origin.y : 0, width, height));
    painter.setRenderHint(QPainter::Antialiasing);
    KeepOnPickGuitar(painter);
    for (const auto& [string, fret] : constellation_) {
        constellationGrid_.At(string, fret).Draw(painter, origin.x, origin.y);
    }
    DrawNames(painter, origin);
    painter.end();
    // Set only once everything is drawn.
    backgroundValid_ = true;
    return twerr::Success;
}

// Paints the open-string names beyond the nut and the fret numbers beside the last string. The
// text height follows the string spacing: a spacing of 18 gives 15 for names and 18 for numbers.
void TwFretboard::DrawNames(QPainter& painter, IntPoint origin) {
    const int32_t h = std::max(TruncateToInt(Length(spacingVector_) - 3), 7);
    const QFont small = MarkerFont(h);
    const QFont large = MarkerFont(h + 3);
    // At the smallest height the names are left out, while the fret numbers are still drawn.
    if (h > 7) {
        painter.setFont(small);
        for (int s = 0; s < stringCount_; ++s) {
            const QString name = QString::fromStdString(OpenStringName(s));
            const IntPoint centre = Plus(Plus(FretPoint(s, 0), openStringOffset_), origin);
            // Names with a sharp or flat need a wider box: at h = 15 the half width is 14 instead
            // of 6.
            const int32_t half = name.size() > 1 ? h - 1 : h / 2 - 1;
            const QRect box(QPoint(centre.x - half, centre.y - h / 2 + 1),
                            QPoint(centre.x + half, centre.y + h / 2 - 1));
            painter.setPen(kNameColour);
            painter.setBrush(kNameColour);
            painter.drawRoundedRect(box, box.width() / 4.0, box.height() / 4.0);
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, name);
        }
    }
    painter.setFont(large);
    const int32_t radius = (h + 4) / 2;
    for (int fret : kNumberedFrets) {
        if (fret > numberOfFrets_) {
            continue;
        }
        // One string spacing past the last string, so the numbers do not cover finger positions.
        const IntPoint centre = Plus(Plus(FingerPoint(stringCount_ - 1, fret), spacingVector_), origin);
        const QRect circle(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
        painter.setPen(QPen(kFretNumberColour, 2));
        painter.setBrush(kFretNumberColour);
        painter.drawEllipse(circle);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, QString::number(fret));
    }
}

// Repaints one rectangle, from back to front: background, strings, barre groups, hold markers,
// pick.
long TwFretboard::DrawForeground(const IntRect& dirty) {
    if (guitarView_ == nullptr || context_ == nullptr || dirty.width <= 0 || dirty.height <= 0) {
        return twerr::Success;
    }
    CTwWin32Platform* platform = dynamic_cast<CTwWin32Platform*>(context_);
    if (platform == nullptr || platform->deviceContext == nullptr) {
        return twerr::InvalidData;
    }
    QPainter& painter = *platform->deviceContext;
    const QRect area(dirty.x, dirty.y, dirty.width, dirty.height);
    // The painter belongs to the context, so the clip and settings changed here are put back at
    // the end.
    painter.save();
    painter.setClipRect(area);
    // Copying the background also wipes out the markers' old pictures, which is why their former
    // places must be in the dirty area.
    if (!background_.isNull()) {
        painter.drawImage(area.topLeft(), background_, area);
    }
    KeepOnPickGuitar(painter);
    // Lines are drawn without smoothing: a smoothed line crossing the dirty rectangle's edge is cut up
    // differently from one drawn whole, which would leave seams between repainted areas.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const IntPoint origin = DrawingOrigin();
    for (const auto& string : strings_) {
        string->Draw(painter, origin);
    }
    // The markers as they are now: each string's under its mutex, drawn after it is let go.
    std::vector<FingerMarker> events;
    std::vector<FingerMarker> holds;
    for (int s = 0; s < stringCount_; ++s) {
        MutexLock lock(strings_[static_cast<size_t>(s)]->Lock());
        events.push_back(*eventMarkers_[static_cast<size_t>(s)]);
        holds.push_back(*holdMarkers_[static_cast<size_t>(s)]);
    }
    // The groups point to the live markers, which a tick may be moving. Each member is matched by
    // its address to the copy taken above, and the group draws from the copies.
    for (const BarreGroup& group : barreGroups_) {
        std::vector<const FingerMarker*> look;
        for (const FingerMarker* member : group.Markers()) {
            for (int s = 0; s < stringCount_; ++s) {
                if (eventMarkers_[static_cast<size_t>(s)].get() == member) {
                    look.push_back(&events[static_cast<size_t>(s)]);
                } else if (holdMarkers_[static_cast<size_t>(s)].get() == member) {
                    look.push_back(&holds[static_cast<size_t>(s)]);
                }
            }
        }
        if (!look.empty()) {
            group.DrawWith(painter, origin.x, origin.y, look);
        }
    }
    // Drawn after the groups, so a finger that stays or lifts off lies above the barre markers.
    for (const FingerMarker& hold : holds) {
        hold.Draw(painter, origin.x, origin.y);
    }
    pick_->Draw(painter, origin);
    painter.restore();
    return twerr::Success;
}

// The image and its flag go together, so a valid flag does not outlive the picture it speaks for.
void TwFretboard::FreeBackground() {
    background_ = QImage();
    backgroundValid_ = false;
}
