#pragma once

#include <QByteArray>
#include <QString>

#include "interchange/MealMasterRecipe.h"

namespace ladlewise {

// One ingredient line in Meal-Master columns: the amount right-aligned in seven characters and a blank
// (left out when the amount holds "--"), the unit padded to two characters, a blank, the ingredient.
// The blank after the unit is always there, so a long unit never runs into the ingredient.
QString formatMealMasterLine(const QString& amount, const QString& unit, const QString& ingredient);

class MealMasterWriter {
public:
    // The recipe as one Meal-Master 8.05 block, in Windows-1252 with CR LF line ends. Blocks of several
    // recipes follow one another directly. An ingredient row is written in Meal-Master's columns when
    // MealMasterReader reads that line back as the same row; otherwise (an amount or unit with blanks the
    // columns cannot delimit, an amount with "--", a text that would be read as a right column) in the
    // writer's own form, which the reader reads back whole (MealMasterReader).
    static QByteArray block(const MealMasterRecipe& recipe);

    // The recipe as the text that Copy puts on the clipboard: the block's heading, ingredient and
    // directions lines without header and end line, then author, rating and difficulty; CR LF between
    // lines and none after the last.
    static QString clipboardText(const MealMasterRecipe& recipe);
};

}  // namespace ladlewise
