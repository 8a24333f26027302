/*
 * Maps font names to the families that draw them, and Symbol codes to Unicode characters. Symbol
 * text needs both steps: family picks the font, symbolText the characters, and isSymbolFont tells
 * a caller when the second applies.
 */
#include "FontSubstitutes.h"

namespace FontSubstitutes {

namespace {

struct Substitute {
    const char* name;
    const char* family;
};

constexpr Substitute kSubstitutes[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Symbol", "DejaVu Sans"},
};

}  // namespace

QString family(const QString& fontName) {
    for (const Substitute& s : kSubstitutes) {
        // Whole names are compared, ignoring case: "ARIAL" matches, "Arial Narrow" does not and
        // comes back unchanged.
        if (fontName.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
            return QLatin1String(s.family);
        }
    }
    return fontName;
}

bool isSymbolFont(const QString& fontName) {
    return fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QString symbolText(const QString& text) {
    QString shown = text;
    // One character replaces one, so the length stays the same.
    for (QChar& c : shown) {
        switch (c.unicode()) {
            case 92:
                c = QChar(0x2234);
                break;  // three dots in a triangle: "therefore"
            case 183:
                c = QChar(0x2022);
                break;  // bullet
            default:
                break;
        }
    }
    return shown;
}

}  // namespace FontSubstitutes
