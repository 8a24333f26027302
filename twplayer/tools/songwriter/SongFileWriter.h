#pragma once

#include <QByteArray>

#include "SongDescription.h"

namespace songwriter {

// The bytes of a song file: the container header, then the "TwSg" content with big-endian fields.
QByteArray WriteSongFile(const Song& song);

// The picture as a Windows bitmap file.
QByteArray PictureBitmap(const Picture& picture);

}  // namespace songwriter
