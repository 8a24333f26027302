/*
 * Supplies the default behaviour of an animation: settings are stored for derived classes to use,
 * and the remaining hooks do nothing or report 0. Nothing here locks, so a class used from several
 * threads must guard these calls itself.
 */
#include "TwAnimation.h"

#include "engine/base/IntPoint.h"

TwAnimation::TwAnimation(TwEngine* engine, MultimediaTimer* timer, UpdateRegion* region)
    : timer_(timer), updateRegion_(region), engine_(engine) {}

TwAnimation::~TwAnimation() = default;

// Ticks that arrive while stopped are not counted. An override that doesn't call this, such as
// Pick's, leaves tickCount_ unchanged.
void TwAnimation::OnTimer(uint32_t) {
    if (running_) {
        ++tickCount_;
    }
}

void TwAnimation::Reset() {}

long TwAnimation::SetAppearance(const AnimationAppearance& appearance) {
    appearance_ = appearance;
    return 0;
}

AnimationAppearance TwAnimation::GetAppearance() const {
    return appearance_;
}

void TwAnimation::ShowEvent(const EventInfo* event) {
    // Keeps the pointer, not a copy, so the event must outlive its use here.
    currentEvent_ = event;
}

long TwAnimation::SetConstellation(const std::vector<TwFrame*>&) {
    return 0;
}

void TwAnimation::SetStepLength(double stepLengthMs) {
    stepLength_ = TruncateToInt(stepLengthMs);
}

void TwAnimation::SetFramePeriod(int32_t periodMs) {
    framePeriod_ = periodMs;
}

long TwAnimation::Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets, int32_t kind) {
    guitarView_ = view;
    context_ = context;
    numberOfFrets_ = frets;
    guitarKind_ = kind;
    return 0;
}

long TwAnimation::SetSection(const TwFrame*) {
    return 0;
}
