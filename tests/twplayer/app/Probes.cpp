/*
 * Each probe animation counts its paints and fills its context with one colour. CreateAnimation
 * gives the animation to its caller and keeps a plain pointer in probe, valid only while that
 * animation lives.
 */
#include "Probes.h"

#include <QPainter>

#include "engine/base/CTwWin32Platform.h"

long ProbeAnimation::Paint(TwPlatformDependentData* context) {
    // Counted even when there is no device context to fill.
    ++paints;
    auto* platform = dynamic_cast<CTwWin32Platform*>(context);
    if (platform && platform->deviceContext) {
        platform->deviceContext->fillRect(0, 0, context->width, context->height, colour);
    }
    return 0;
}

std::unique_ptr<TwAnimation> ProbeView::CreateAnimation() {
    auto animation = std::make_unique<ProbeAnimation>();
    probe = animation.get();
    return animation;
}

std::unique_ptr<TwAnimation> ProbeBar::CreateAnimation() {
    auto animation = std::make_unique<ProbeAnimation>();
    probe = animation.get();
    return animation;
}
