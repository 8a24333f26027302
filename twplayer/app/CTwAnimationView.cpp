/*
 * Shows an animation as a view of the document, registered there from constructor to destructor.
 * Create has to be called on the finished object, since a base constructor cannot reach a derived
 * class's CreateAnimation.
 */
#include "CTwAnimationView.h"

#include <QPainter>

#include "CTwAnimationWnd.h"
#include "CTwPlayerDoc.h"
#include "engine/fretboard/TwAnimation.h"

CTwAnimationView::CTwAnimationView(CTwPlayerDoc* document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (document_) {
        document_->AddView(this);
    }
}

CTwAnimationView::~CTwAnimationView() {
    // The pointer is null when the document was destroyed first.
    if (document_) {
        document_->RemoveView(this);
    }
}

bool CTwAnimationView::Create() {
    if (!CreateAnimationWindow(this, CreateAnimation())) {
        return false;
    }
    AnimationWindowCreated();
    return true;
}

std::unique_ptr<TwAnimation> CTwAnimationView::CreateAnimation() {
    return nullptr;
}

void CTwAnimationView::OnDocumentUpdate(QObject* sender, long hintId, const HintObject& object) {
    OnUpdate(sender, hintId, object);
    // The view is registered before Create runs, so an update can arrive while there is no
    // animation window yet.
    if (AnimationWnd()) {
        AnimationWnd()->Notify(sender, hintId, object);
    }
}

void CTwAnimationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintMargins(painter, this);
}

void CTwAnimationView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutAnimationWindow(this);
}
