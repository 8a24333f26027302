/*
 * Keeps a pointer to the latest song picture and paints it centred on white. ShowEvent only stores
 * the picture and Paint draws it later, so the song has to keep the picture alive until Reset or a
 * newer one.
 */
#include "CTwWinChordAnimator.h"

#include <QPainter>

#include "engine/base/BitmapImage.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/base/TwErrors.h"
#include "engine/song/TwFrame.h"

CTwWinChordAnimator::CTwWinChordAnimator(TwEngine* engine) : TwChordAnimator(engine) {}

CTwWinChordAnimator::~CTwWinChordAnimator() = default;

void CTwWinChordAnimator::ShowEvent(const EventInfo* event) {
    if (event && event->currentFrame && event->currentFrame->picture) {
        m_picture = event->currentFrame->picture;
    }
    // The base class gets the event in every case, even a null one or one without a picture.
    TwChordAnimator::ShowEvent(event);
}

void CTwWinChordAnimator::Reset() {
    m_picture = nullptr;
}

long CTwWinChordAnimator::Paint(TwPlatformDependentData* context) {
    auto* platform = dynamic_cast<CTwWin32Platform*>(context);
    if (!platform || !platform->deviceContext) {
        return twerr::InvalidData;
    }
    QPainter& painter = *platform->deviceContext;
    painter.fillRect(0, 0, context->width, context->height, Qt::white);
    if (m_picture && m_picture->IsLoaded()) {
        // A picture 200 wide in a context 500 wide starts at 150; a wider one starts below 0 and
        // loses both sides equally.
        painter.drawImage((context->width - m_picture->Width()) / 2,
                          (context->height - m_picture->Height()) / 2, m_picture->Image());
    }
    return 0;
}
