/*
 * Paints the played part of the range as a bar on black. ShowEvent only stores the event pointer,
 * and Paint reads its position later together with the engine's range and song length, so the
 * event has to stay valid until it is replaced.
 */
#include "CTwWinProgressAnimator.h"

#include <QPainter>

#include "CTwPlayerApp.h"
#include "engine/TwEngine.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/base/TwErrors.h"

CTwWinProgressAnimator::CTwWinProgressAnimator(TwEngine* engine) : TwProgressAnimator(engine) {}

CTwWinProgressAnimator::~CTwWinProgressAnimator() = default;

void CTwWinProgressAnimator::ShowEvent(const EventInfo* event) {
    currentEvent_ = event;
}

long CTwWinProgressAnimator::Paint(TwPlatformDependentData* context) {
    auto* platform = dynamic_cast<CTwWin32Platform*>(context);
    if (!platform || !platform->deviceContext) {
        return twerr::InvalidData;
    }
    QPainter& painter = *platform->deviceContext;
    const int width = context->width;
    painter.fillRect(0, 0, width, context->height, Qt::black);
    if (!engine_ || engine_->song.GetLength() == 0) {
        return 0;
    }
    // Kept as a double, and never 0, for the divisions below.
    const double length = engine_->eventInfo.songLength > 0 ? engine_->eventInfo.songLength : 1;
    int32_t first = 0, last = 0;
    engine_->GetRange(&first, &last);
    const double begin = engine_->EventTime(first);
    double current = 0;
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    // The event being shown wins. Without one, the engine's position counts only while paused and
    // when it is not -1; otherwise the strip stays black.
    if (currentEvent_) {
        current = currentEvent_->position;
    } else if (app && app->IsPaused() && engine_->eventInfo.position != -1) {
        current = engine_->eventInfo.position;
    } else {
        return 0;
    }
    if (begin < current) {
        // With length 60000 and width 600, a range from 15000 played up to 30000 fills pixels 150
        // to 300.
        const int from = static_cast<int>(begin / length * width);
        const int to = static_cast<int>(current / length * width);
        painter.fillRect(from, 0, to - from, context->height, QColor(kPlayedColour));
    }
    return 0;
}
