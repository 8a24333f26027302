#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The named colours a found word can be highlighted in.
namespace HighlightColors {

// The names in the order they are offered.
QStringList names();
QString defaultName();
// The colour of `name`, compared without regard to case or surrounding blanks; a name that is none of
// the offered ones gives the default colour.
QColor colorFor(const QString& name);

}  // namespace HighlightColors
