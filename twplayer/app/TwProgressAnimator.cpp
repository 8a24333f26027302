/*
 * Passes the engine to the base animation, with null for its other two arguments.
 */
#include "TwProgressAnimator.h"

TwProgressAnimator::TwProgressAnimator(TwEngine* engine) : TwAnimation(engine, nullptr, nullptr) {}
