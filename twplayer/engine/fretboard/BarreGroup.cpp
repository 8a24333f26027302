/*
 * Draws the markers of one finger as a unit and passes shared settings on to them. Setters store
 * the value and push it to the current members, so a marker added later keeps its own settings
 * until the next call.
 */
#include "BarreGroup.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "FingerMarker.h"
#include "FretboardDrawing.h"
#include "engine/base/TwErrors.h"

void BarreGroup::SetMarkerSize(int32_t size) {
    markerSize_ = size;
    for (FingerMarker* marker : markers_) {
        marker->SetSize(size);
    }
}

// Members do not change their text here; a marker picks its letter or digit when its label kind is
// next set.
void BarreGroup::SetFingerNotation(int32_t notation) {
    fingerNotation_ = notation;
    for (FingerMarker* marker : markers_) {
        marker->SetFingerNotation(notation);
    }
}

void BarreGroup::SetColours(RgbColour fill, RgbColour outline, RgbColour label, double outlineFraction) {
    fill_ = fill;
    outline_ = outline;
    labelColour_ = label;
    outlineFraction_ = outlineFraction;
    for (FingerMarker* marker : markers_) {
        marker->SetColours(fill, outline, label, outlineFraction);
    }
}

void BarreGroup::Add(FingerMarker* marker) {
    if (!Contains(marker)) {
        markers_.push_back(marker);
    }
}

void BarreGroup::Remove(const FingerMarker* marker) {
    markers_.erase(std::remove(markers_.begin(), markers_.end(), marker), markers_.end());
}

bool BarreGroup::Contains(const FingerMarker* marker) const {
    return std::find(markers_.begin(), markers_.end(), marker) != markers_.end();
}

long BarreGroup::Draw(QPainter& painter, int32_t originX, int32_t originY) const {
    return DrawWith(painter, originX, originY,
                    std::vector<const FingerMarker*>(markers_.begin(), markers_.end()));
}

// The empty check comes before the visibility check, so a hidden group without markers still
// reports InvalidData.
long BarreGroup::DrawWith(QPainter& painter, int32_t originX, int32_t originY,
                          const std::vector<const FingerMarker*>& look) const {
    if (look.empty()) {
        return twerr::InvalidData;
    }
    if (!visible_) {
        return twerr::Success;
    }
    if (look.size() > 1) {
        QPainterPath line;
        for (const FingerMarker* marker : look) {
            // Uses the same clamped lift as FingerMarker::Draw, so the line meets the circles'
            // centres.
            const QPointF at(marker->X() + originX, marker->Y() - std::max(marker->Lift(), 0) + originY);
            if (line.elementCount() == 0) {
                line.moveTo(at);
            } else {
                line.lineTo(at);
            }
        }
        // Painted before the markers so that their circles cover it. The halving is
        // whole-numbered: size 25 gives width 12.
        StrokeAsFill(painter, line, markerSize_ / 2, fill_.ToQColor(), Qt::RoundCap);
    }
    for (const FingerMarker* marker : look) {
        marker->Draw(painter, originX, originY);
    }
    return twerr::Success;
}
