#pragma once

#include <QImage>

// The pick pictures, 65 x 70 pixels with magenta (255, 0, 255) around the pick, drawn by our own code:
// 144 for a stroke upwards, its tip at (19, 65); 141 for a stroke downwards, its tip at (19, 68).
namespace pickbitmaps {

constexpr int kUpStroke = 144;
constexpr int kDownStroke = 141;
constexpr int kWidth = 65;
constexpr int kHeight = 70;
constexpr int kTipX = 19;
constexpr QRgb kKeyColour = 0xff00ff;

// The picture for the id, or a null image for another id.
const QImage& Bitmap(int id);
// The tip's y in the picture.
int TipY(int id);

}  // namespace pickbitmaps
