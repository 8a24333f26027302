#pragma once

// The pictures of the about box and the tip window, drawn by code.

#include <QCursor>
#include <QPixmap>

namespace ladlewise::art {

// A soup pot with a ladle, 112 by 109 pixels.
QPixmap aboutPicture();
// "Tip of the Day" beside a light bulb on white, 144 by 47 pixels.
QPixmap tipBanner();
// A small kitchen knife pointing up and to the right, its hot spot at the tip.
QCursor knifePointer();

}  // namespace ladlewise::art
