#pragma once

#include <cstdint>

class QPainter;
class QPoint;
class TwEngine;

// A rectangle given by its edges; right and bottom lie just outside it.
struct MarkerArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One triangle of the progress view: the first (pointing right) or the last (pointing left) event of the
// play range, placed over the song's length within an area.
class RangeMarker {
public:
    enum Side { StartSide = 1, EndSide = 2 };

    RangeMarker(TwEngine* engine, int side, bool disabled);

    // Places the marker at the time `position` (steps) of a song `length` steps long across the area.
    void Place(int32_t position, uint32_t length, int left, int top, int right, int bottom);
    // 0; twerr::Fail for a song length of 0, a position beyond it or no painter (nothing drawn).
    long Draw(QPainter* painter, uint32_t length, const MarkerArea& area) const;
    bool HitTest(const QPoint& point) const;

    const MarkerArea& Box() const { return m_box; }
    int32_t Position() const { return m_position; }

    static constexpr uint32_t kGreen = 0xFF0AAF0A;  // (10, 175, 10)

private:
    MarkerArea m_box;
    int32_t m_position = -1;
    int m_side;
    bool m_disabled;
    TwEngine* m_engine;
};
