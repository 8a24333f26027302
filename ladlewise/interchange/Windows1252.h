#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace ladlewise::Windows1252 {

// Encodes text in the Windows-1252 code page; characters the code page lacks become '?'.
QByteArray encode(QStringView text);
// Decodes Windows-1252 bytes; the five bytes the code page leaves unassigned map to the same code points.
QString decode(QByteArrayView bytes);

}  // namespace ladlewise::Windows1252
