#pragma once

#include <memory>

#include "CTwAnimationBar.h"

class MultimediaTimer;
class UpdateRegion;

// The floating "Pick View" bar: a second fretboard on the pick guitar's picture, the picking hand. It owns
// the fretboard's timer and update region, which outlive the fretboard.
class CTwPickBar : public CTwAnimationBar {
    Q_OBJECT
public:
    explicit CTwPickBar(QWidget* parent);
    ~CTwPickBar() override;

    std::unique_ptr<TwAnimation> CreateAnimation() override;

    MultimediaTimer* Timer() const { return m_timer.get(); }
    UpdateRegion* Region() const { return m_region.get(); }

protected:
    void AnimationWindowCreated() override;

private:
    std::unique_ptr<MultimediaTimer> m_timer;
    std::unique_ptr<UpdateRegion> m_region;
};
