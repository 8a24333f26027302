#pragma once

#include <QDockWidget>
#include <QSize>
#include <memory>

#include "CTwAnimationWndInterface.h"

class TwAnimation;
class TwGuitarView;

// A floating bar of the main frame that shows an animation (base of the Pick View and Song Info bars). Its
// animation comes from CreateAnimation, asked once by Create; its floating size follows the guitar picture.
class CTwAnimationBar : public QDockWidget, public CTwAnimationWndInterface, public WndUpdater {
    Q_OBJECT

public:
    static constexpr int kFirstBarId = 10004;
    static constexpr int kDefaultSize = 100;

    CTwAnimationBar(const QString& caption, QWidget* parent);
    ~CTwAnimationBar() override;

    // Makes the bar's client and its animation window: false when the bar has no animation.
    bool Create();
    // Passes the hint to the bar's own dispatch and then to its animation window.
    long Notify(QObject* sender, long hintId, const HintObject& object) override;
    // The bar's animation; none by default.
    virtual std::unique_ptr<TwAnimation> CreateAnimation();

    // The id given in creation order: 10004 for the first bar, 10005 for the next, ...
    int BarId() const { return barId_; }
    // Sizes the floating bar to the animation window's guitar picture.
    void FitToGuitarView();
    // The floating bar's whole size (client and caption) for the guitar picture: what FitToGuitarView gives.
    QSize DefaultSize() const;
    // True when the animation window of a floating bar of this whole size shows one of the guitar view's
    // pictures whole (or there is no picture to show).
    bool HoldsPicture(QSize barSize) const;
    // A floating bar too small for every picture of its guitar view would show a sliver of one: it takes its
    // default size instead. Done whenever the bar shows and after a saved layout is restored.
    void KeepPictureWhole();

    // The floating size for a guitar picture: from the distance between its "PegLow" and "Fret12High"
    // points (100 for a distance of 0), at least 100 x 100; the current size without a picture.
    static QSize FloatingSizeFor(const TwGuitarView* view, int captionHeight, QSize current);

protected:
    void showEvent(QShowEvent* e) override;
    // Called once the animation window exists (hosts attach the animation's update region here).
    virtual void AnimationWindowCreated() {}

    // What the bar adds around its client: its frame and caption.
    QSize Decoration() const;

private:
    class Client;

    int barId_;
    QSize floatingSize_{kDefaultSize, kDefaultSize};
    Client* client_ = nullptr;
};
