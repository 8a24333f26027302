#pragma once

#include <QStringList>
#include <vector>

#include "app/CTwAnimationBar.h"
#include "app/CTwAnimationView.h"
#include "engine/fretboard/TwAnimation.h"

// An animation that records what it is told and paints its whole context in one colour.
class ProbeAnimation : public TwAnimation {
public:
    ProbeAnimation() : TwAnimation(nullptr, nullptr, nullptr) {}

    void Reset() override { calls << "Reset"; }
    long SetAppearance(const AnimationAppearance& appearance) override {
        calls << QStringLiteral("SetAppearance %1").arg(appearance.fingerNotation);
        return TwAnimation::SetAppearance(appearance);
    }
    void ShowEvent(const EventInfo* event) override {
        calls << (event ? "ShowEvent" : "ShowEvent(none)");
        TwAnimation::ShowEvent(event);
    }
    long SetConstellation(const std::vector<TwFrame*>& frames) override {
        calls << "SetConstellation";
        constellation = frames;
        return 0;
    }
    void SetStepLength(double ms) override {
        stepLength = ms;
        TwAnimation::SetStepLength(ms);
    }
    long SetSection(const TwFrame* frame) override {
        section = frame;
        return 0;
    }
    long Attach(TwGuitarView* view, TwPlatformDependentData* context, int32_t frets, int32_t kind) override {
        ++attaches;
        return TwAnimation::Attach(view, context, frets, kind);
    }
    long Paint(TwPlatformDependentData* context) override;

    QStringList calls;
    std::vector<TwFrame*> constellation;
    const TwFrame* section = nullptr;
    double stepLength = 0.0;
    int attaches = 0;
    int paints = 0;
    QColor colour = Qt::red;
};

// A view of the document showing a probe animation; it counts the hints it dispatches itself.
class ProbeView : public CTwAnimationView {
public:
    ProbeView(CTwPlayerDoc* document, QWidget* parent) : CTwAnimationView(document, parent) {}
    std::unique_ptr<TwAnimation> CreateAnimation() override;
    void OnStopped() override { ++stopped; }

    ProbeAnimation* probe = nullptr;
    int stopped = 0;
};

// A bar showing a probe animation, writing its name into a shared log when told a hint.
class ProbeBar : public CTwAnimationBar {
public:
    ProbeBar(const QString& caption, QWidget* parent, QStringList* log)
        : CTwAnimationBar(caption, parent), log_(log) {}
    std::unique_ptr<TwAnimation> CreateAnimation() override;
    long Notify(QObject* sender, long hintId, const HintObject& object) override {
        if (log_) {
            *log_ << QStringLiteral("%1 %2").arg(windowTitle()).arg(hintId);
        }
        return CTwAnimationBar::Notify(sender, hintId, object);
    }

    ProbeAnimation* probe = nullptr;

private:
    QStringList* log_;
};
