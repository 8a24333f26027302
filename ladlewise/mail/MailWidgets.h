#pragma once

// Small pieces the mail windows share: controls placed in twips, the etched separator, and the one way
// a failed save is reported.

#include <QString>
#include <QWidget>

#include "forms/Forms.h"

class QFrame;
class QLabel;

namespace MailWidgets {

template <class W>
W* placed(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(platform::twipsRect(left, top, width, height));
    return widget;
}

// A caption at its place, widened when its text needs more room.
QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width, int height);
// The 8-point face the windows' layouts are measured for.
void useDialogFont(QWidget* window);
// A grey line with a white one 10 twips lower and to the right: the etched separator.
QFrame* etchedLine(QWidget* parent, int left, int top, int width);
// "<what> could not be saved." with the reason, in a box titled "Ladlewise"; nothing is lost.
void reportFailure(const QString& what, const QString& reason, QWidget* parent);

}  // namespace MailWidgets
