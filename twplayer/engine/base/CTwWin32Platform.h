#pragma once

#include <QObject>
#include <QPointer>

#include "TwPlatformDependentData.h"

class QPainter;

// The drawing context of an animation window: a painter on the window's off-screen image (set only while
// the window paints) and the window itself, which receives the repaint events of its animation.
class CTwWin32Platform : public TwPlatformDependentData {
public:
    CTwWin32Platform() = default;
    ~CTwWin32Platform() override;

    QPainter* deviceContext = nullptr;
    QPointer<QObject> window;
};
