#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "CTwAnimationWndInterface.h"
#include "CTwPlayerDoc.h"

class TwAnimation;

// A view of the document that shows an animation (base of the main view and the progress view). Its
// animation comes from CreateAnimation, asked once by Create. The document's updates reach the view's own
// dispatch first and then its animation window.
class CTwAnimationView : public QWidget, public CTwAnimationWndInterface, public WndUpdater {
    Q_OBJECT

public:
    CTwAnimationView(CTwPlayerDoc* document, QWidget* parent);
    ~CTwAnimationView() override;

    // Makes the animation window: false when the view has no animation.
    bool Create();
    // The view's animation; none by default.
    virtual std::unique_ptr<TwAnimation> CreateAnimation();
    // An update of the document, sent by another view or window.
    virtual void OnDocumentUpdate(QObject* sender, long hintId, const HintObject& object);

    CTwPlayerDoc* Document() const { return document_; }

protected:
    // Called once the animation window exists (hosts attach the animation's update region here).
    virtual void AnimationWindowCreated() {}
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPointer<CTwPlayerDoc> document_;
};
