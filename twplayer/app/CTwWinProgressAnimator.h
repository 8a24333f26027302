#pragma once

#include "TwProgressAnimator.h"

// Draws the progress strip: black, with a green bar from the play range's first event to the event being
// played (or, while paused, to where playing will go on).
class CTwWinProgressAnimator : public TwProgressAnimator {
public:
    static constexpr QRgb kPlayedColour = 0xFF64FF64;  // (100, 255, 100)

    explicit CTwWinProgressAnimator(TwEngine* engine);
    ~CTwWinProgressAnimator() override;

    // Remembers the event only.
    void ShowEvent(const EventInfo* event) override;
    long Paint(TwPlatformDependentData* context) override;
};
