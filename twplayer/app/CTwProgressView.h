#pragma once

#include <memory>

#include "CTwAnimationView.h"
#include "RangeMarker.h"

// The lower pane of the frame: a scale across the song, the played part of the play range as a green strip,
// and two triangles marking the range's first and last event, which the user drags to set the range.
class CTwProgressView : public CTwAnimationView {
    Q_OBJECT
public:
    CTwProgressView(CTwPlayerDoc* document, QWidget* parent);
    ~CTwProgressView() override;

    std::unique_ptr<TwAnimation> CreateAnimation() override;
    void GetMargins(QMargins& margins) const override;
    int32_t GetCornerMask() const override;

    // 1 for the start marker, 2 for the end marker (the start tested first), 0 for neither.
    int HitMarker(const QPoint& point) const;

    // The areas of the view, from its client rectangle less the margins.
    MarkerArea FrameBox() const;
    MarkerArea ScaleArea() const;
    MarkerArea Strip() const;
    MarkerArea MarkerZone() const;
    MarkerArea TickArea() const;

    int DragSide() const { return m_dragSide; }
    const RangeMarker* DragMarker() const { return m_dragMarker.get(); }
    const RangeMarker& StartMarker() const { return m_startMarker; }
    const RangeMarker& EndMarker() const { return m_endMarker; }

    void OnSongChanged() override;
    void OnPlayStarting() override;
    void OnPlayStarted() override;
    void OnStopped() override;
    void OnRangeChanged() override;
    void OnEvent(const EventInfo* event) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    MarkerArea Inner() const;
    void RedrawAll();
    void OnDraw(QPainter& painter);

    int m_dragSide = 0;
    std::unique_ptr<RangeMarker> m_dragMarker;
    RangeMarker m_startMarker;
    RangeMarker m_endMarker;
};
