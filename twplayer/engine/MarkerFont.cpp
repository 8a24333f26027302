/*
 * Builds the font by pixel height, raising zero and negative heights to 1 because Qt does not
 * accept them as a pixel size.
 */
#include "MarkerFont.h"

QFont MarkerFont(int height) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    font.setBold(true);
    font.setPixelSize(height > 0 ? height : 1);
    return font;
}
