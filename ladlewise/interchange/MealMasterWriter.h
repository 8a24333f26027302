#pragma once

#include <QByteArray>
#include <QString>

#include "interchange/MealMasterRecipe.h"

namespace ladlewise {

// One ingredient line of the clipboard text (Copy), which people read: the amount right-aligned in seven
// characters and a blank (left out when the amount holds "--"), the unit as typed padded to two
// characters, a blank, the ingredient. The blank after the unit is always there, so a long unit never
// runs into the ingredient. The Meal-Master export writes its rows by MealMasterWriter::carriedRow.
QString formatMealMasterLine(const QString& amount, const QString& unit, const QString& ingredient);

class MealMasterWriter {
public:
    // The recipe as one Meal-Master 8.05 block, in Windows-1252 with CR LF line ends. Blocks of several
    // recipes follow one another directly. Every ingredient row is written in Meal-Master's columns as
    // carriedRow() gives it: the amount right-aligned in columns 1-7, the unit code in 9-10, the text from
    // column 12 to column 39 at most, going on in lines with "-" in column 12 (breaking at blanks), so
    // that no line reaches the right column of a two-column list (MealMasterFormat::kRightColumn). A
    // section heading is written as it stands, so it reads back as the same row: from column 1 in the
    // forms readers take there ("MMMMM-----SAUCE-----", "------ Sauce ------"), any other from column 13
    // ("            --- Topping ---"; from 14 where its blanks would stand in front of the right column),
    // as is a text alone that starts with "-": readers join a line with "-" in column 12 and no amount or
    // unit to the row above, so only continuations have one there.
    static QByteArray block(const MealMasterRecipe& recipe);

    // The row as Meal-Master carries it, which is what an import of block() gives back (fields without
    // surrounding blanks). A unit that is a Meal-Master code in its exact case stays as it is ("t", "T",
    // "c"); another unit that names a Meal-Master measure becomes its code ("cups" and "C" -> "c",
    // "Tbsp." and "Tb" -> "tb", "gr" -> "g"); any other unit goes in front of the text ("cloves garlic"). An
    // amount Meal-Master's columns cannot hold ("2-3", "1 to 2", "approx. 2", more than seven characters)
    // goes in front of the text with the unit as typed, and the amount and unit columns stay blank.
    static IngredientLine carriedRow(const IngredientLine& stored);

    // The recipe as the text that Copy puts on the clipboard: the block's heading, ingredient and
    // directions lines without header and end line, then author, rating and difficulty; CR LF between
    // lines and none after the last.
    static QString clipboardText(const MealMasterRecipe& recipe);
};

}  // namespace ladlewise
