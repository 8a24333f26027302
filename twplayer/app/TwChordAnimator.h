#pragma once

#include "engine/fretboard/TwAnimation.h"

// The animation of the Song Info bar: the song picture of the event being played. No timer, no region.
class TwChordAnimator : public TwAnimation {
public:
    explicit TwChordAnimator(TwEngine* engine);
};
