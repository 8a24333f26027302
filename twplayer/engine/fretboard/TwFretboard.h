#pragma once

#include <QImage>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BarreGroup.h"
#include "FingerMarker.h"
#include "MarkerGrid.h"
#include "TwAnimation.h"
#include "engine/base/IntPoint.h"
#include "engine/base/IntRect.h"
#include "engine/base/PointGrid.h"

class QPainter;
class TwFrame;
class TwGuitarView;

// The guitar neck with the song's events on it: the guitar picture, six strings drawn over it, finger
// markers, barre lines, the constellation of the play range and the picking hand's pick. Positions come from
// the picture's four reference points; a picture larger than the window scrolls to keep the fingers in view.
// The timer thread ticks the strings and the pick; each string guards its state, and the markers it moves,
// with its own mutex, so painting and showing events on the user-interface thread never see half a move.
class TwFretboard : public TwAnimation {
public:
    class GuitarString;
    class Pick;

    static constexpr int kStringCount = 6;
    static constexpr int kFretGridPoints = 40;  // nut, frets 1 to 39
    static constexpr int kFingerCount = 5;      // thumb, fingers 1 to 4
    static constexpr int32_t kThumb = 9;

    // Starts ticking at 40 ms when given a timer.
    TwFretboard(TwEngine* engine, MultimediaTimer* timer, UpdateRegion* region);
    // Stops the timer first, waiting for a tick that is running.
    ~TwFretboard() override;

    void OnTimer(uint32_t timerId) override;
    void Reset() override;
    // 50 (not supported) for finger notation 0.
    long SetAppearance(const AnimationAppearance& appearance) override;
    void ShowEvent(const EventInfo* event) override;
    long SetConstellation(const std::vector<TwFrame*>& frames) override;
    void SetStepLength(double stepLengthMs) override;
    long Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets, int32_t kind) override;
    long SetSection(const TwFrame* frame) override;
    long Paint(TwPlatformDependentData* context) override;
    // The cached background: picture, constellation, open-string names and fret numbers.
    virtual long DrawBackground();
    // The dirty rectangle from the background, then the moving parts over it.
    virtual long DrawForeground(const IntRect& dirty);
    virtual void FreeBackground();

    // Centres the view on a picture point, within the scroll limits.
    void ScrollTo(IntPoint point);
    // Has the whole window repainted, erasing.
    void InvalidateWindow();
    // The side bent strings are pushed towards: 1 towards the previous string, 2 towards the next, 0 when
    // the frame bends no string.
    int TechniqueSide(const TwFrame& frame, int flag) const;

    // Layout, in picture pixels.
    IntPoint BridgeHigh() const { return bridgeHigh_; }
    IntPoint BridgeLow() const { return bridgeLow_; }
    double BridgeModifier() const { return bridgeModifier_; }
    IntPoint FretPoint(int string, int index) const { return fretGrid_.At(string, index); }
    IntPoint FingerPoint(int string, int fret) const { return fingerGrid_.At(string, fret); }
    IntPoint StringMidpoint(int string) const;
    IntPoint OpenStringOffset() const { return openStringOffset_; }
    IntPoint SpacingVector() const { return spacingVector_; }
    IntPoint Centre() const { return centre_; }
    IntPoint ScrollOrigin() const { return scrollOrigin_; }
    int32_t MarkerSize() const { return markerSize_; }
    int32_t StringWidth(int string) const;
    // Where picture point (0, 0) lands in the window: centred when the picture is smaller, else scrolled.
    IntPoint DrawingOrigin() const;
    // The part of the window the guitar picture covers; empty without a picture.
    IntRect PictureArea() const;
    // The name of the open string, after the section's pitch shift.
    std::string OpenStringName(int string) const;

    const GuitarString& String(int string) const;
    GuitarString& String(int string);
    const Pick& ThePick() const { return *pick_; }
    const FingerMarker& EventMarker(int string) const;
    const FingerMarker& HoldMarker(int string) const;
    const BarreGroup& Barre(int group) const { return barreGroups_[static_cast<size_t>(group)]; }
    const std::vector<std::pair<int, int>>& Constellation() const { return constellation_; }
    const FingerMarker& ConstellationMarker(int string, int fret) const {
        return constellationGrid_.At(string, fret);
    }
    bool BackgroundValid() const { return backgroundValid_; }

private:
    // What event display remembers of each string between events.
    struct StringDisplay {
        bool picked = true;
        bool strike = true;
        int32_t bendSide = 0;
        bool legato = false;
        double previousBend = 0;
        int64_t endStep = -1;
        int64_t startStep = -1;
    };
    struct EventBox;

    void ComputeGeometry();
    IntPoint KindCentre() const;
    void ReleaseString(int string);
    // Shows the event on one string; true when the string counts for the pick stroke.
    bool ShowString(int string, const EventInfo& event, EventBox& box);
    // Takes the string's event marker into the barre group of the finger, with the group's look.
    void JoinBarre(int string, int32_t finger);
    // Tells each string the box of the other markers of its marker's barre.
    void UpdatePartners();
    IntPoint NeighbourFingerPoint(int string, int side, int fret) const;
    void StrokePick(int highest, int lowest, const TwFrame& frame);
    void FollowBox(const EventBox& box);
    void AttachStrings();
    // Marks dirty what the markers, barre lines and pick cover now.
    void AddForegroundAreas();
    void DrawNames(QPainter& painter, IntPoint origin);
    // The pick guitar's picture is a close-up of the body: what lies on the guitar (strings, markers,
    // numbers, the pick) ends where the picture ends rather than running on over the window's margin.
    void KeepOnPickGuitar(QPainter& painter) const;
    int BarreIndex(int32_t finger) const;

    IntPoint nutHigh_;
    IntPoint nutLow_;
    IntPoint bridgeHigh_;
    IntPoint bridgeLow_;
    double bridgeModifier_ = 1.0;
    PointGrid fretGrid_;
    PointGrid fingerGrid_;
    std::vector<IntPoint> midpoints_;
    IntPoint openStringOffset_;
    IntPoint spacingVector_;
    std::vector<std::unique_ptr<GuitarString>> strings_;
    std::array<BarreGroup, kFingerCount> barreGroups_;
    std::vector<std::unique_ptr<FingerMarker>> eventMarkers_;
    std::vector<std::unique_ptr<FingerMarker>> holdMarkers_;
    std::vector<StringDisplay> display_;
    std::vector<std::pair<int, int>> constellation_;
    MarkerGrid constellationGrid_;
    std::array<int32_t, kStringCount> openPitches_{76, 83, 67, 62, 57, 52};
    int32_t pitchShift_ = 0;
    int stringCount_ = kStringCount;
    IntPoint centre_;
    IntPoint scrollOrigin_;
    int32_t scrollLeft_ = 0;
    int32_t scrollTop_ = 0;
    int32_t scrollRight_ = 0;
    AnimationAppearance constellationAppearance_;
    std::unique_ptr<Pick> pick_;
    bool backgroundValid_ = false;
    std::atomic<bool> inTick_{false};
    std::atomic<bool> inEventDisplay_{false};
    std::atomic<bool> inPainting_{false};
    int32_t markerSize_ = 8;
    QImage background_;
};
