#pragma once

#include "CTwAnimationBar.h"

// The floating "Song Info" bar: the song picture of the event being played (a chord diagram, say).
class CTwChordBar : public CTwAnimationBar {
    Q_OBJECT
public:
    static constexpr int kFloatingWidth = 185;
    static constexpr int kFloatingHeight = 175;

    explicit CTwChordBar(QWidget* parent);

    std::unique_ptr<TwAnimation> CreateAnimation() override;
    void OnEvent(const EventInfo* event) override;

    // The floating size, always 185 x 175.
    QSize CalcDynamicLayout() const { return QSize(kFloatingWidth, kFloatingHeight); }
    const EventInfo* LastEvent() const { return m_event; }

private:
    const EventInfo* m_event = nullptr;
};
