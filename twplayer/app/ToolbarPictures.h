#pragma once

#include <QImage>

// Picture 159: the toolbar's button faces, 95 x 28 each, drawn by the player's own code.
namespace toolbarpictures {

constexpr int kWidth = 95;
constexpr int kHeight = 28;

// The face of the toolbar button of the command; a plain face for a command without one.
QImage ButtonFace(int commandId);

}  // namespace toolbarpictures
