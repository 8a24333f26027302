#pragma once

// Font names that print commands use, mapped onto the fonts installed here: the classic Windows faces
// onto their metric-compatible Liberation fonts, and the Symbol font onto a font that holds the
// characters its codes show.

#include <QString>

namespace FontSubstitutes {

// The installed family that draws `fontName`; other names are left to fontconfig as they are.
QString family(const QString& fontName);
bool isSymbolFont(const QString& fontName);
// The Unicode text that `text` shows when drawn in the Symbol font.
QString symbolText(const QString& text);

}  // namespace FontSubstitutes
