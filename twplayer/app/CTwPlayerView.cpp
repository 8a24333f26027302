/*
 * Hosts the animated fretboard and refits its guitar picture when the zoom changes or playing
 * starts. CreateAnimation makes the timer first, then hands the fretboard plain pointers to it and
 * to the region made in the constructor, so both have to outlive it. AnimationWindowCreated ties
 * the region to the window and needs that window to exist. OnPlayStarting and OnZoom both leave
 * the full-picture mode and end in FitGuitarPicture.
 */
#include "CTwPlayerView.h"

#include "CTwAnimationWnd.h"
#include "CTwMainFrame.h"
#include "CTwPlayerApp.h"
#include "engine/fretboard/TwFretboard.h"
#include "engine/fretboard/UpdateRegion.h"
#include "engine/guitars/TwGuitarView.h"
#include "engine/timing/MultimediaTimer.h"

CTwPlayerView::CTwPlayerView(CTwPlayerDoc* document, QWidget* parent)
    : CTwAnimationView(document, parent), region_(std::make_unique<UpdateRegion>()) {
    setObjectName(QStringLiteral("CTwPlayerView"));
}

CTwPlayerView::~CTwPlayerView() {
    // The fretboard stops its timer as it goes, so it goes before the timer and the region.
    DestroyAnimationWindow();
}

std::unique_ptr<TwAnimation> CTwPlayerView::CreateAnimation() {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    // Without an engine there is no fretboard to time, so the null return comes before a timer is
    // made.
    if (!app || !app->Engine()) {
        return nullptr;
    }
    timer_ = std::make_unique<MultimediaTimer>();
    timer_->SetId(0);
    return std::make_unique<TwFretboard>(app->Engine(), timer_.get(), region_.get());
}

void CTwPlayerView::AnimationWindowCreated() {
    // The fretboard's ticks reach the frame, which repaints the animation window on this thread.
    region_->Attach(AnimationWnd(), window(), framemsg::MainViewRepaint);
    AnimationWnd()->SetUpdateRegion(region_.get());
}

void CTwPlayerView::GetMargins(QMargins& margins) const {
    margins = QMargins(3, 3, 3, 0);
}

int32_t CTwPlayerView::GetCornerMask() const {
    return CTwAnimationWnd::UpperLeft | CTwAnimationWnd::UpperRight;
}

void CTwPlayerView::OnPlayStarting() {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (!app || !app->FullPicture()) {
        return;
    }
    app->SetFullPicture(false);
    FitGuitarPicture(app->MainFrame() ? app->MainFrame()->ZoomMode() : 0);
}

void CTwPlayerView::OnZoom(int32_t mode) {
    if (CTwPlayerApp* app = CTwPlayerApp::Instance()) {
        app->SetFullPicture(false);
    }
    FitGuitarPicture(mode);
}

void CTwPlayerView::FitGuitarPicture(int32_t zoom) {
    CTwAnimationWnd* wnd = AnimationWnd();
    if (!wnd || !wnd->GuitarView()) {
        return;
    }
    wnd->GuitarView()->SelectImage(width(), height(), zoom);
    // The window is passed its own current size: the picture has changed, not the size, and the
    // layout has to follow the picture.
    wnd->Resize(wnd->width(), wnd->height());
    wnd->update();
}
