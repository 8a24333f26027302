#pragma once

#include <QImage>

// Pictures of the player's resources, drawn by its own code.
namespace pictures {

// The key colour of pictures drawn with transparent parts.
constexpr QRgb kTransparentKey = 0xFFFF00FF;
constexpr int kCornerSize = 41;
constexpr int kCornerQuarter = 20;

// Picture 145: four rounded corners in a 41 x 41 picture, one in each 20 x 20 quarter; black outside the
// rounding, the key colour inside.
const QImage& Corners();
// Picture 148: the splash picture.
const QImage& Splash();

}  // namespace pictures
