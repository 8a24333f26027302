/*
 * Shows the chord animation in a dock bar that takes its fixed size when it starts to float; a
 * played event is kept by pointer, not copied, and the bar and its animation window are then
 * repainted.
 */
#include "CTwChordBar.h"

#include "CTwAnimationWnd.h"
#include "CTwPlayerApp.h"
#include "CTwWinChordAnimator.h"

CTwChordBar::CTwChordBar(QWidget* parent) : CTwAnimationBar(QStringLiteral("Song Info"), parent) {
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating && widget()) {
            resize(CalcDynamicLayout() + Decoration());
        }
    });
}

std::unique_ptr<TwAnimation> CTwChordBar::CreateAnimation() {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    return std::make_unique<CTwWinChordAnimator>(app ? app->Engine() : nullptr);
}

void CTwChordBar::OnEvent(const EventInfo* event) {
    m_event = event;
    update();
    if (CTwAnimationWnd* wnd = AnimationWnd()) {
        wnd->update();
    }
}
