#pragma once

#include <QEvent>
#include <cstdint>

// A private message posted to the main frame (types 1026 to 1028) with its two parameters.
class FrameMessageEvent : public QEvent {
public:
    FrameMessageEvent(int type, uint32_t wordParam = 0, int32_t longParam = 0)
        : QEvent(static_cast<QEvent::Type>(type)), word(wordParam), longValue(longParam) {}

    uint32_t word;
    int32_t longValue;
};
