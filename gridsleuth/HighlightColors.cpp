/*
 * Answers every query from one constant table: the offered names, the default name and the colour
 * of a name. The table's order matters, because the names are listed in it and its first entry
 * supplies both the default name and the fallback colour, so moving another entry to the front
 * changes both together.
 */
#include "HighlightColors.h"

#include <array>

namespace HighlightColors {

namespace {

struct NamedColor {
    const char* name;
    int red;
    int green;
    int blue;
};

constexpr std::array<NamedColor, 9> kColors = {{
    {"Light Red", 192, 0, 0},
    {"Medium Red", 128, 0, 0},
    {"Dark Red", 64, 0, 0},
    {"Light Green", 0, 192, 0},
    {"Medium Green", 0, 128, 0},
    {"Dark Green", 0, 64, 0},
    {"Light Blue", 0, 0, 192},
    {"Medium Blue", 0, 0, 128},
    {"Dark Blue", 0, 0, 64},
}};

}  // namespace

QStringList names() {
    QStringList result;
    for (const NamedColor& c : kColors) {
        result << QString::fromLatin1(c.name);
    }
    return result;
}

QString defaultName() {
    return QString::fromLatin1(kColors.front().name);
}

QColor colorFor(const QString& name) {
    const QString wanted = name.trimmed();
    for (const NamedColor& c : kColors) {
        if (wanted.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            return QColor(c.red, c.green, c.blue);
        }
    }
    const NamedColor& fallback = kColors.front();
    return QColor(fallback.red, fallback.green, fallback.blue);
}

}  // namespace HighlightColors
