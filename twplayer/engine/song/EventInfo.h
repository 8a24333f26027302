#pragma once

#include <cstdint>

class TwFrame;

// The engine's description of the event it handed out last. One record lives inside the engine for as long
// as the engine; every call that hands out an event refills it, so readers copy what they keep.
struct EventInfo {
    int32_t position = 0;    // the current event's start, in steps
    int32_t songLength = 0;  // in steps
    TwFrame* currentFrame = nullptr;
    TwFrame* nextFrame = nullptr;
    int32_t gap = 0;  // next frame's start minus the current frame's start, in steps; only while both are set
    uint8_t valid = 0;
    int32_t eventIndex = 0;
    int32_t beat = 0;      // beat within the bar, from 0
    uint8_t stepMode = 0;  // the engine's step-mode flag when the record was filled
};
