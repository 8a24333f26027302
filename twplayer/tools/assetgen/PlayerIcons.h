#pragma once

#include <QImage>

// The player's application and song-file icons, drawn at any size. The desktop files use them, and the
// application shows the same picture as its window icon.
namespace playericons {

// A guitar headstock-and-neck emblem on a round dark badge.
QImage ApplicationIcon(int size);

// A sheet of paper with a folded corner, tablature lines and the emblem in its lower corner.
QImage SongFileIcon(int size);

}  // namespace playericons
