#pragma once

#include <QImage>
#include <QString>

// The pictures of the controls bar's round buttons and check boxes, drawn by our own code. A button asks for
// its pictures by its name ("PLAYBUTTON", "LOOPCHECK", ...) followed by the state letters: U (up), D (down),
// F (focused), X (disabled) and, for check boxes, FD (focused and checked).
namespace TwButtonPictures {

// The picture named `name` (for example "PLAYBUTTONU"); a null image for a name we do not draw.
QImage Load(const QString& name);

}  // namespace TwButtonPictures
