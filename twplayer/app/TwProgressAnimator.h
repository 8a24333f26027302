#pragma once

#include "engine/fretboard/TwAnimation.h"

// The animation of the progress strip: the played part of the play range. No timer, no region.
class TwProgressAnimator : public TwAnimation {
public:
    explicit TwProgressAnimator(TwEngine* engine);
};
