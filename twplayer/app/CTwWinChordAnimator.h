#pragma once

#include "TwChordAnimator.h"

class BitmapImage;

// Draws the song picture of the last event that brought one, centred on white.
class CTwWinChordAnimator : public TwChordAnimator {
public:
    explicit CTwWinChordAnimator(TwEngine* engine);
    ~CTwWinChordAnimator() override;

    // An event whose frame has a picture makes it the one shown; an event without keeps the previous one.
    void ShowEvent(const EventInfo* event) override;
    // A new song: no picture.
    void Reset() override;
    // 0; 13 without a drawing context.
    long Paint(TwPlatformDependentData* context) override;

    const BitmapImage* Picture() const { return m_picture; }

private:
    const BitmapImage* m_picture = nullptr;  // the song's
};
