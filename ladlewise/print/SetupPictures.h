#pragma once

// The small pictures of the printer set-up dialog, drawn here.

#include <QPixmap>

namespace SetupPictures {

// 0 an upright page, 1 a sideways page.
QPixmap orientation(int index);
// 0 one sheet, 1 two sheets turned over the top (tablet), 2 two sheets turned at the side (book).
QPixmap duplex(int index);
// 0 draft, 1 normal, 2 best: a printed square ever more densely filled.
QPixmap quality(int index);
// A stack of pages.
QPixmap copies();

}  // namespace SetupPictures
