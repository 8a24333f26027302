#pragma once

// Whether the captions of a window fit their controls at the window's fonts: labels, buttons, check
// boxes, option buttons, frames, tabs and list headers, measured with the fonts the controls draw with.

#include <QString>
#include <vector>

class QWidget;

struct CutCaption {
    QString control;  // object name, or the class when the control has none
    QString text;
    int needed;     // pixels the caption needs
    int available;  // pixels the control gives it
};

// Every caption of `window` and its children (shown or hidden) that would be cut.
std::vector<CutCaption> cutCaptions(const QWidget* window);

// "control "text" needs N px, has M" lines, one per cut caption, for a failure message.
QString describe(const std::vector<CutCaption>& cuts);
