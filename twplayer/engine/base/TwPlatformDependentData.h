#pragma once

#include <cstdint>
#include <optional>

#include "IntRect.h"

// The drawing context an animation paints into: the window's client size and, while painting, the area being
// repainted (x, y, width, height).
class TwPlatformDependentData {
public:
    TwPlatformDependentData() = default;
    virtual ~TwPlatformDependentData();

    int32_t width = 0;
    int32_t height = 0;
    std::optional<IntRect> dirtyRect;
};
