#pragma once

#include <memory>

#include "CTwAnimationView.h"

class MultimediaTimer;
class UpdateRegion;

// The main view: the upper pane of the frame, the animated fretboard on the selected guitar. It owns the
// fretboard's timer and update region, which outlive the fretboard.
class CTwPlayerView : public CTwAnimationView {
    Q_OBJECT

public:
    CTwPlayerView(CTwPlayerDoc* document, QWidget* parent);
    ~CTwPlayerView() override;

    std::unique_ptr<TwAnimation> CreateAnimation() override;
    void GetMargins(QMargins& margins) const override;
    int32_t GetCornerMask() const override;

    void OnPlayStarting() override;
    void OnZoom(int32_t mode) override;

    MultimediaTimer* Timer() const { return timer_.get(); }
    UpdateRegion* Region() const { return region_.get(); }

protected:
    void AnimationWindowCreated() override;

private:
    // The guitar picture for the view's size and the zoom, and the animation laid out on it anew.
    void FitGuitarPicture(int32_t zoom);

    std::unique_ptr<MultimediaTimer> timer_;
    std::unique_ptr<UpdateRegion> region_;
};
