#include "CTwPickBar.h"

#include "CTwAnimationWnd.h"
#include "CTwMainFrame.h"
#include "CTwPlayerApp.h"
#include "engine/fretboard/TwFretboard.h"
#include "engine/fretboard/UpdateRegion.h"
#include "engine/timing/MultimediaTimer.h"

CTwPickBar::CTwPickBar(QWidget* parent)
    : CTwAnimationBar(QStringLiteral("Pick View"), parent), m_region(std::make_unique<UpdateRegion>()) {}

CTwPickBar::~CTwPickBar() {
    // The fretboard stops its timer as it goes, so it goes before the timer and the region.
    DestroyAnimationWindow();
}

std::unique_ptr<TwAnimation> CTwPickBar::CreateAnimation() {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (!app || !app->Engine()) {
        return nullptr;
    }
    m_timer = std::make_unique<MultimediaTimer>();
    m_timer->SetId(0);
    return std::make_unique<TwFretboard>(app->Engine(), m_timer.get(), m_region.get());
}

void CTwPickBar::AnimationWindowCreated() {
    // The fretboard's ticks reach the frame (the bar's parent while it is made), which repaints the
    // animation window on the user-interface thread.
    m_region->Attach(AnimationWnd(), parentWidget(), framemsg::PickViewRepaint);
    AnimationWnd()->SetUpdateRegion(m_region.get());
}
