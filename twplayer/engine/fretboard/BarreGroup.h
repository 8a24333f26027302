#pragma once

#include <cstdint>
#include <vector>

#include "AnimationAppearance.h"

class FingerMarker;
class QPainter;

// The markers one fretting finger holds down in an event, joined by a line when there are several (a barre).
// The markers are not owned.
class BarreGroup {
public:
    BarreGroup() = default;

    void SetFinger(int32_t finger) { finger_ = finger; }
    int32_t Finger() const { return finger_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }
    // The size of the group's line and of every member.
    void SetMarkerSize(int32_t size);
    int32_t MarkerSize() const { return markerSize_; }
    void SetFingerNotation(int32_t notation);
    // The group's colours, passed to every member.
    void SetColours(RgbColour fill, RgbColour outline, RgbColour label, double outlineFraction);
    RgbColour Fill() const { return fill_; }
    RgbColour Outline() const { return outline_; }
    RgbColour LabelColour() const { return labelColour_; }
    double OutlineFraction() const { return outlineFraction_; }

    void Add(FingerMarker* marker);
    void Remove(const FingerMarker* marker);
    bool Contains(const FingerMarker* marker) const;
    void Clear() { markers_.clear(); }
    const std::vector<FingerMarker*>& Markers() const { return markers_; }

    // The line through the members and the members, while visible: 13 without members.
    long Draw(QPainter& painter, int32_t originX, int32_t originY) const;
    // The same with the members' places and looks taken from `look` (a copy of each member, in order).
    long DrawWith(QPainter& painter, int32_t originX, int32_t originY,
                  const std::vector<const FingerMarker*>& look) const;

private:
    std::vector<FingerMarker*> markers_;
    int32_t finger_ = 0;
    bool visible_ = false;
    int32_t markerSize_ = 0;
    int32_t fingerNotation_ = AnimationAppearance::kLetterNotation;
    RgbColour fill_{0, 100, 200};
    RgbColour outline_{255, 255, 255};
    RgbColour labelColour_{0, 0, 0};
    double outlineFraction_ = 0.15;
};
