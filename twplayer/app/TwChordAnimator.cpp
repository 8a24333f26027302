/*
 * Passes the engine to the base animation, with null for its other two arguments.
 */
#include "TwChordAnimator.h"

TwChordAnimator::TwChordAnimator(TwEngine* engine) : TwAnimation(engine, nullptr, nullptr) {}
