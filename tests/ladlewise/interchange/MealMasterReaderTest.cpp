/*
 * Feeds Meal-Master text to the reader and compares the recipes that come out with written
 * expectations. Most checks flatten the result with describe() into one text, so a wrong field,
 * row, line of directions or recipe order shows up as a text difference. Short inputs stand in a
 * table and go through the one-call read(); collection files go through a reader object, where
 * text is added first and recipes and skip count are taken afterwards. The later tests pin
 * narrower rules: the choice of character set, no-break spaces as blanks, and the splitting of a
 * single line into amount, unit and text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "MealMasterTestSupport.h"
#include "interchange/MealMasterReader.h"

using ladlewise::IngredientLine;
using ladlewise::MealMasterReader;
using ladlewise::parseMealMasterLine;
using ladlewise::test::describe;

namespace {

// One input with the flattened result it must give. The cases share no state, so one can be added,
// moved or removed without touching the others.
struct ReaderCase {
    // Goes into the failure trace, as the cases run in one loop inside one test and gtest has no
    // name of its own for them.
    const char* name;
    // The text is handed on as raw bytes, so "\xA0" is one byte, a no-break space in Windows-1252.
    // A literal has to be broken after such an escape when the next letter is a hex digit: "\xA0"
    // "c" is two characters, while "\xA0c" would be read as one escape that is too large for a
    // char.
    const char* text;      // lines end in LF here; each case also runs with CR LF and with CR
    // A row prints as line=[amount|unit|text] with empty fields left empty, and a missing category
    // still prints as "category=". Line ends inside the directions appear as a backslash and an n,
    // written "\\n" here, so that real line breaks stand only between fields. Leading blanks of a
    // directions line are kept, as in "  Mix well.\\nFry.\\n".
    const char* expected;  // describe() of the recipes read, recipes separated by "----"
};

// A recipe counts once its yield line is reached: "Cut" has one and no end line and is kept with
// its row, "Broken" stops after the title and is dropped. In two-column lists the left column
// comes out before the right, but a heading or rule closes the stretch above it, so Sugar precedes
// the "-----" below it. A continuation loses its dash and joins the item above in its own column
// with one blank: "Apples, peeled and" and "-sliced" give "Apples, peeled and sliced". Under a
// heading there is no item to join, so "-or- honey" stays a row with its dashes.
const ReaderCase kReaderCases[] = {
    {"two 8.05 blocks back to back",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Pancakes\n Categories: Breakfast\n"
     "      Yield: 4\n \n      1 C. flour\n    1/2 Tsp. salt\n \n  Mix well.\nFry.\n \nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Tea\n Categories: Beverages\n"
     "      Yield: 1 cup\n \n      1    tea bag\n \n  Steep.\n \nMMMMM\n",
     "title=Pancakes\ncategory=Breakfast\nservings=4\nline=[1|C.|flour]\nline=[1/2|Tsp.|salt]\n"
     "directions=  Mix well.\\nFry.\\n\n----\n"
     "title=Tea\ncategory=Beverages\nservings=1 cup\nline=[1||tea bag]\ndirections=  Steep.\\n"},
    {"8.02 form with two-letter units, keys in any case and a five-hyphen end line",
     "---------- Recipe via Meal-Master (tm) v8.02\n \n      TITLE: Onion Soup\n categories: Soups\n"
     "      yield: 6 servings\n \n      2 lg onions, sliced\n      6 c  beef broth\n  1 1/2 ts salt\n"
     "\n  Brown the onions.\n  Add the broth and simmer.\n\n-----\n",
     "title=Onion Soup\ncategory=Soups\nservings=6 servings\nline=[2|lg|onions, sliced]\n"
     "line=[6|c|beef broth]\nline=[1 1/2|ts|salt]\ndirections=  Brown the onions.\\n  Add the broth and "
     "simmer.\\n"},
    {"a recipe without ingredient lines goes straight to its directions",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Ice\n Categories: Misc\n      Yield: 1\n \n "
     "\n"
     "  Freeze water.\n \nMMMMM\n",
     "title=Ice\ncategory=Misc\nservings=1\ndirections=  Freeze water.\\n"},
    {"blank lines inside the directions are dropped",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n      1    egg\n\n"
     "  Boil.\n\n\n  Peel.\n \nMMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1||egg]\ndirections=  Boil.\\n  Peel.\\n"},
    {"ten hyphens do not end a recipe, five do",
     "---------- Recipe via Meal-Master (tm) v8.02\n      Title: A\n      Yield: 1\n\n\n  Step "
     "one.\n----------\n"
     "  Step two.\n-----   \n",
     "title=A\ncategory=\nservings=1\ndirections=  Step one.\\n----------\\n  Step two.\\n"},
    {"five M's inside a directions line neither end the recipe nor cut its directions",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n\n  Taste it. Mmmmmm, "
     "good!\n"
     "  Serve.\n \nMMMMM\n",
     "title=A\ncategory=\nservings=1\ndirections=  Taste it. Mmmmmm, good!\\n  Serve.\\n"},
    {"text in front of the end marker stays in the directions",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n\n  Chill.\nServe. "
     "mmmmm\n",
     "title=A\ncategory=\nservings=1\ndirections=  Chill.\\nServe. \\n"},
    {"an ingredient section rule is an ingredient line and does not end the recipe",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Pie\n      Yield: 8\n\n"
     "-----------------------------FILLING-----------------------------\n      2 c  apples\n"
     "           -----\n\n  Bake.\n \nMMMMM\n",
     "title=Pie\ncategory=\nservings=8\nline=[||-----------------------------FILLING-------------------------"
     "----]\n"
     "line=[2|c|apples]\nline=[||-----]\ndirections=  Bake.\\n"},
    {"an end line among the ingredients is not stored as an ingredient",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n \n      1    "
     "egg\nMMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1||egg]\ndirections="},
    {"text between an end line and the next header is skipped, as is text before the first header",
     "From: a friend\nSubject: soup\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n\n  One.\nMMMMM\n"
     "Here is another one:\n      Title: stray\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: B\n      Yield: 2\n\n\n  Two.\nMMMMM\n",
     "title=A\ncategory=\nservings=1\ndirections=  "
     "One.\\n\n----\ntitle=B\ncategory=\nservings=2\ndirections=  Two.\\n"},
    {"a recipe without its end line ends at the next header",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Cut\n      Yield: 1\n\n      9    kept\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Whole\n      Yield: 2\n\n      1    egg\n\n"
     "  Cook.\nMMMMM\n",
     "title=Cut\ncategory=\nservings=1\nline=[9||kept]\ndirections=\n----\n"
     "title=Whole\ncategory=\nservings=2\nline=[1||egg]\ndirections=  Cook.\\n"},
    {"a recipe without its end line ends at the end of the text",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Done\n      Yield: 1\n\n\n  Ok.\nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Open\n      Yield: 1\n\n      1    egg\n\n  "
     "Cook.\n",
     "title=Done\ncategory=\nservings=1\ndirections=  Ok.\\n\n----\n"
     "title=Open\ncategory=\nservings=1\nline=[1||egg]\ndirections=  Cook.\\n"},
    {"a recipe cut short before its yield line is dropped",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Broken\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Whole\n      Yield: 2\n\n\n  Cook.\nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Broken too\n",
     "title=Whole\ncategory=\nservings=2\ndirections=  Cook.\\n"},
    {"two columns of even length run down the left column, then the right",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour                               2 tb Sugar\n"
     "      2 lg Eggs                                1 ts Salt\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Flour]\n"
     "line=[2|lg|Eggs]\n"
     "line=[2|tb|Sugar]\n"
     "line=[1|ts|Salt]\n"
     "directions=  Bake.\\n"},
    {"two columns of odd length: the last line holds only the left column",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour                               2 tb Sugar\n"
     "      2 lg Eggs                                1 ts Salt\n"
     "      1 c  Milk\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Flour]\n"
     "line=[2|lg|Eggs]\n"
     "line=[1|c|Milk]\n"
     "line=[2|tb|Sugar]\n"
     "line=[1|ts|Salt]\n"
     "directions=  Bake.\\n"},
    {"a two-column line whose right half is empty is one ingredient",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour                               2 tb Sugar\n"
     "      2 lg Eggs                              \n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Flour]\n"
     "line=[2|lg|Eggs]\n"
     "line=[2|tb|Sugar]\n"
     "directions=  Bake.\\n"},
    // The right column stood at column 41 in 2 of 47,639 real two-column lines measured; such a line lacks
    // the blank column 41 of the measured form and stays one row.
    {"a right column at column 41 is not the measured form and stays one row",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour                              2 tb Sugar\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1|c|Flour                              2 tb Sugar]\n"
     "directions=  Bake.\\n"},
    // Blanks in columns 40 and 41 are not enough: the tail must have the right column's own alignment.
    {"a long line whose tail is not aligned as a right column stays one row",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      2 lg Eggs, beaten until light and  1       c  milk added\n"
     "      1 c  Sugar, or to taste; or honey      1/2  c more\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\ncategory=\nservings=1\n"
     "line=[2|lg|Eggs, beaten until light and  1       c  milk added]\n"
     "line=[1|c|Sugar, or to taste; or honey      1/2  c more]\n"
     "directions=  Bake.\\n"},
    {"a long left ingredient is not split into columns",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour, sifted twice with the salt and 1 ts baking powder\n"
     "      2 lg Eggs, beaten until light and foamy,        1 c  milk added\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Flour, sifted twice with the salt and 1 ts baking powder]\n"
     "line=[2|lg|Eggs, beaten until light and foamy,        1 c  milk added]\n"
     "directions=  Bake.\\n"},
    {"continuations join the ingredient above them in their own column",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      6 c  Apples, peeled and                  1 c  Butter, cold\n"
     "           -sliced                                  -cut in bits\n"
     "      1 ts Cinnamon                            1 c  Oats\n"
     "           -ground\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[6|c|Apples, peeled and sliced]\n"
     "line=[1|ts|Cinnamon ground]\n"
     "line=[1|c|Butter, cold cut in bits]\n"
     "line=[1|c|Oats]\n"
     "directions=  Bake.\\n"},
    {"a continuation of the right column alone",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour                               1 c  Butter, cold and\n"
     "                                                    -cut in bits\n"
     "      2 lg Eggs                                1 ts Salt\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Flour]\n"
     "line=[2|lg|Eggs]\n"
     "line=[1|c|Butter, cold and cut in bits]\n"
     "line=[1|ts|Salt]\n"
     "directions=  Bake.\\n"},
    {"a continuation of a one-column list and one after a heading",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Sugar, plus\n"
     "           -more for the top\n"
     "-----GLAZE-----\n"
     "           -or- honey\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Sugar, plus more for the top]\n"
     "line=[||-----GLAZE-----]\n"
     "line=[||-or- honey]\n"
     "directions=  Bake.\\n"},
    {"section headings stay rows and a blank line before a section keeps the ingredients going",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  Flour\n"
     " \n"
     "MMMMM-----------------SAUCE-----------------\n"
     "      1 c  Cream\n"
     "\n"
     "-----FILLING-----\n"
     "      2 c  Apples                              1 tb Sugar\n"
     "           -----\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\n"
     "category=\n"
     "servings=1\n"
     "line=[1|c|Flour]\n"
     "line=[||MMMMM-----------------SAUCE-----------------]\n"
     "line=[1|c|Cream]\n"
     "line=[||-----FILLING-----]\n"
     "line=[2|c|Apples]\n"
     "line=[1|tb|Sugar]\n"
     "line=[||-----]\n"
     "directions=  Bake.\\n"},
    // Real files continue a line with two dashes as well as with one; a heading stays a row
    // and takes no continuation.
    {"two-dash continuations join the ingredient above them in either column, dashes dropped",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "           ---CRUST------------                     -\n"
     "      4 md Apples, peeled and                  1 c  Flour\n"
     "           -- quartered                        4 md Pears, peeled and\n"
     "                                                    -- quartered\n"
     "      2 tb Butter\n"
     "           --cold\n"
     " \n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\ncategory=\nservings=1\n"
     "line=[||---CRUST------------                     -]\n"
     "line=[4|md|Apples, peeled and quartered]\n"
     "line=[2|tb|Butter cold]\n"
     "line=[1|c|Flour]\n"
     "line=[4|md|Pears, peeled and quartered]\n"
     "directions=  Bake.\\n"},
    // After the blank line that ends the ingredients, a heading or an amount alone goes on with the list
    // only before an ingredient row; else it begins the directions, also where an end line, a header or
    // the end of the text comes next.
    {"a heading or an amount alone after the ingredients' blank line keeps the list only before a row",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  flour\n"
     " \n"
     "-----GLAZE-----\n"
     "      3\n"
     "           Powdered sugar\n"
     " \n"
     "-----DUST-----\n"
     "    1/2 Tsp. cocoa\n"
     " \n"
     "----- Notes -----\n"
     "  Serve warm.\n"
     "1, 2, 3\n"
     " \n"
     "MMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: B\n      Yield: 1\n \n"
     "      1 c  flour\n \n-\nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: C\n      Yield: 1\n \n"
     "      1 c  flour\n \n--\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: D\n      Yield: 1\n \n"
     "      1 c  flour\n \nmmmmm-good\n",
     "title=A\ncategory=\nservings=1\nline=[1|c|flour]\nline=[||-----GLAZE-----]\nline=[3||]\n"
     "line=[||Powdered sugar]\nline=[||-----DUST-----]\nline=[1/2|Tsp.|cocoa]\n"
     "directions=----- Notes -----\\n  Serve warm.\\n1, 2, 3\\n\n----\n"
     "title=B\ncategory=\nservings=1\nline=[1|c|flour]\ndirections=-\\n\n----\n"
     "title=C\ncategory=\nservings=1\nline=[1|c|flour]\ndirections=--\\n\n----\n"
     "title=D\ncategory=\nservings=1\nline=[1|c|flour]\ndirections=mmmmm-good\\n"},
    // Lists may hold a blank line between a heading and its rows; a second one ends the list.
    {"one blank line between a heading and its rows after the ingredients' blank line keeps the list",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "      1 c  flour\n"
     " \n"
     "MMMMM-----FILLING-----\n"
     " \n"
     "      2    apples\n"
     " \n"
     "----- Notes -----\n"
     " \n"
     " \n"
     "      1 c  cream, whipped\n"
     "MMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1|c|flour]\nline=[||MMMMM-----FILLING-----]\nline=[2||apples]\n"
     "directions=----- Notes -----\\n      1 c  cream, whipped\\n"},
    // Text pasted from web pages holds no-break spaces (byte 0xA0); they count as blanks in the columns.
    {"lines with no-break spaces read by the columns, and a line of them is blank",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
     "      Title: A\n"
     "      Yield: 1\n"
     " \n"
     "\xA0\xA0\xA0\xA0\xA0 2 ts salt\n"
     "\xA0\xA0\xA0\xA0\xA0 1\xA0"
     "c\xA0\xA0"
     "flour, sifted and\n"
     "\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0-measured\n"
     "\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0Pepper\n"
     "\xA0\xA0\xA0\n"
     "  Bake.\n"
     "MMMMM\n",
     "title=A\ncategory=\nservings=1\n"
     "line=[2|ts|salt]\n"
     "line=[1|c|flour, sifted and measured]\n"
     "line=[||Pepper]\n"
     "directions=  Bake.\\n"},
    // The first line of a file starts a recipe, header or not.
    {"a recipe without a header line in front of it is read",
     "      Title: A\n      Yield: 1\n\n      1 c  flour\n\n  Hi.\nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: B\n      Yield: 2\n\n\n  Two.\nMMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1|c|flour]\ndirections=  Hi.\\n\n----\n"
     "title=B\ncategory=\nservings=2\ndirections=  Two.\\n"},
    {"a recipe without a header or an end line is read to the end of the text",
     "      Title: A\n      Yield: 1\n\n\n  Hi.\n", "title=A\ncategory=\nservings=1\ndirections=  Hi.\\n"},
    {"text in front of the first header that never reaches a yield line is no recipe",
     "From: a friend\n-----\nSubject: soup\n     Title: not one\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: B\n      Yield: 2\n\n\n  Two.\nMMMMM\n",
     "title=B\ncategory=\nservings=2\ndirections=  Two.\\n"},
    {"text without any header or yield line holds no recipe", "Dear friend,\n  here is nothing.\n-----\n",
     ""},
    {"an empty text holds no recipe", "", ""},
};

// Turns the LF line ends of a case into the wanted style: "a\nb" with CR LF becomes "a\r\nb". The
// replacement does not look again at what it has inserted, so the LF within a new CR LF is not
// replaced a second time. The text must hold no CR of its own, or CR LF would come out as CR CR
// LF, and no zero byte, since the copy stops there.
QByteArray withLineEnds(const char* text, const char* lineEnd) {
    return QByteArray(text).replace("\n", lineEnd);
}

// Runs the table once for each of three line-end styles against the same expected text. The style
// of the input must therefore leave no mark on the result: a CR kept at the end of a title, or a
// CR LF counted as two line ends, fails here.
TEST(MealMasterReader, ReadsEveryCaseInEveryLineEndStyle) {
    for (const ReaderCase& c : kReaderCases) {
        for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
            // The line end is shown in hex (0d0a, 0a or 0d), because the raw characters would
            // break up the trace and could not be told apart in it.
            SCOPED_TRACE(testing::Message()
                         << c.name << " / line end " << QByteArray(lineEnd).toHex().constData());
            // Recipes are compared as one text, so a recipe too many or too few fails as well. For
            // input without a recipe the expected text is empty.
            EXPECT_EQ(describe(MealMasterReader::read(withLineEnds(c.text, lineEnd))),
                      QString::fromUtf8(c.expected));
        }
    }
}

// Mixes one readable recipe with blocks of other forms and checks both what is read and what is
// counted. The opening line decides here, not the fields below it: the "Recipe Extracted from"
// block has a title and a yield line and still gives no recipe.
TEST(MealMasterReader, CountsTheRecipesOfOtherFormsItSkips) {
    MealMasterReader reader;
    // The readable recipe has no end line, so it has to end where the "Recipe Extracted from" line
    // stands; otherwise that line and the title "Stored" would run into its directions. Its own
    // "-----FILLING-----" is an ingredient row, while the same heading after the last end line
    // belongs to no recipe.
    reader.addText(QStringLiteral(
        "---------- Recipe via Meal-Master (tm) v7.07\n      Title: Old\n   Servings: 2\n\n  Old.\n-----\n"
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: New\n      Yield: 1\n\n"
        "-----FILLING-----\n      1 c  Flour\n\n  New.\n"
        "MMMMM----- Recipe Extracted from Meal-Master (tm) Database\n      Title: Stored\n      Yield: 1\n"
        "MMMMM\n-----FILLING-----\n  ------- via Meal-Master, my favourite program -------\n"));
    // "Old" and "Stored" must both be absent. The heading directly after the yield's blank line
    // opens the list as a row without amount or unit, and the directions hold the single line "
    // New.".
    EXPECT_EQ(describe(reader.takeRecipes()),
              "title=New\ncategory=\nservings=1\nline=[||-----FILLING-----]\nline=[1|c|Flour]\ndirections=  "
              "New.\\n");
    // The count is 3 although only two of the unread blocks carry a title. A change to what the
    // reader takes for the start of a block can therefore show here even when the recipes read
    // stay the same.
    EXPECT_EQ(reader.skippedRecipes(), 3);
}

// Files written by hand the way collections of Meal-Master recipes come: several recipes a file, CR LF
// or LF line ends, Windows-1252 text, two-column lists, continuations, headings, long lines, older
// headers and a last recipe without its end line.
TEST(MealMasterReader, ReadsCollectionFiles) {
    // Reads one fixture with a fresh reader, so that neither recipes nor skip count carry over
    // from one file to the next.
    const auto readFixture = [](const char* name) {
        // MEALMASTER_FIXTURES has to be a string literal supplied from outside this code, since it
        // is joined with "/" when compiled; a variable would not do.
        QFile file(QStringLiteral(MEALMASTER_FIXTURES "/") + QLatin1String(name));
        // EXPECT is used because gtest's ASSERT macros return without a value, which a lambda
        // returning a pair does not allow. If the file cannot be opened, readAll() gives no bytes
        // and the test goes on to fail at the checks on the recipes, with the file name printed
        // here.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        MealMasterReader reader;
        reader.addText(MealMasterReader::decode(file.readAll()));
        // The order in which the two arguments are evaluated is not fixed by the language, so this
        // line relies on the skip count being the same before and after the recipes are taken.
        return std::make_pair(reader.takeRecipes(), reader.skippedRecipes());
    };
    const auto [desserts, dessertsSkipped] = readFixture("desserts.mmf");
    EXPECT_EQ(dessertsSkipped, 0);
    // Stops the test on a wrong count, because desserts[0] to desserts[2] are read below without a
    // bounds check.
    ASSERT_EQ(desserts.size(), 3u);
    // Covers a whole recipe, with the heading kept as a row in its place between the rows of the
    // pie and those of the topping. The rule's full run of hyphens is part of the row's text, so
    // shortening or trimming it in the reader would fail here. The accents, the dash and the curly
    // quotes in the last line check the decoding of the file along the way.
    EXPECT_EQ(
        describe(desserts[0]),
        QString::fromUtf8(
            "title=Apple Crumb Pie\ncategory=Pies, Desserts\nservings=8 servings\n"
            "line=[1||Pastry shell (9\"), unbaked]\nline=[6|c|Apples, tart; peeled and sliced]\n"
            "line=[1|tb|Lemon juice]\nline=[1/2|c|Sugar]\nline=[1|ts|Cinnamon]\nline=[1/4|ts|Nutmeg]\n"
            "line=[||MMMMM--------------------------TOPPING-------------------------------]\n"
            "line=[1/2|c|Flour]\nline=[1/3|c|Brown sugar, packed]\nline=[1/2|c|Butter, cold cut in bits]\n"
            "directions=  Heat the oven to 400°F.  Toss the apples with the lemon juice, sugar and\\n"
            "  spices and heap them into the shell.\\n"
            "  For the topping, rub the butter into the flour and sugar until crumbly;\\n"
            "  strew it over the apples.  Bake 40 to 50 minutes.\\n"
            "  From the kitchen of Renée Gagné – “the best pie in town”.\\n"));
    EXPECT_EQ(desserts[1].title, QString::fromUtf8("Crème Brûlée"));
    // at() checks the index, so a list that is too short ends in a reported exception rather than
    // a read past the end; the size is only compared afterwards. The extra parentheses keep the
    // commas within the braces from being taken as separators of macro arguments.
    EXPECT_EQ(desserts[1].ingredients.at(2),
              (IngredientLine{"1/3", "c", "Sugar, plus extra sugar for the tops"}));
    EXPECT_EQ(desserts[1].ingredients.size(), 5u);
    // Only the length is checked: more than 300 characters must arrive, which catches long
    // directions that are cut off but not a change of wording.
    EXPECT_GT(desserts[1].directions.size(), 300);
    // Two headings split this list, and the rows of each section must stay under their own
    // heading: Flour appears once under CRUST with 1 c and once under FILLING with 2 tb. Rows
    // gathered by column across a heading would mix the two sections.
    EXPECT_EQ(
        describe(desserts[2]),
        "title=Lemon Squares\ncategory=Cookies\nservings=24 squares\nline=[||-----CRUST-----]\n"
        "line=[1|c|Flour]\nline=[1/2|c|Butter]\nline=[1/4|c|Powdered sugar]\nline=[||-----FILLING-----]\n"
        "line=[2|lg|Eggs]\nline=[1|c|Sugar]\nline=[1/2|ts|Baking powder]\nline=[2|tb|Flour]\n"
        "line=[3|tb|Lemon juice]\n"
        "directions=  Press the crust into an 8-inch pan and bake 20 minutes at 350°F.\\n"
        "  Beat the filling together, pour it over the hot crust, bake 25 minutes more.\\n");

    const auto [mixed, mixedSkipped] = readFixture("mixed-versions.txt");
    // The skipped recipes are counted as well as left out, so the file accounts for two read and
    // two skipped.
    EXPECT_EQ(mixedSkipped, 2);
    // Both recipes are compared in one text joined by "----", which also pins their number and
    // order, so no separate size check is needed.
    EXPECT_EQ(
        describe(mixed),
        "title=Onion Soup\ncategory=Soups\nservings=6 servings\nline=[4|lg|Onions, sliced thin]\n"
        "line=[3|tb|Butter]\nline=[6|c|Beef broth]\nline=[1|ts|Salt]\n"
        "directions=  Brown the onions slowly in the butter, about 30 minutes.\\n"
        "  Add the broth and salt; simmer 20 minutes.\\n\n----\n"
        "title=Split Pea Soup\ncategory=Soups\nservings=8 servings\nline=[1|lb|Split peas]\n"
        "line=[1||Ham bone]\nline=[2|qt|Water]\n"
        "directions=  Simmer everything 2 hours; take out the bone, cut off the meat and return it.\\n");
}

// two-columns.mmf is laid out by hand exactly as Meal-Master's two-column lists were measured (not
// taken from any archive): the left column's text ends by column 39, columns 40 and 41 are blank, the right
// column has the left column's layout from column 42 (amount right-aligned in 42-48, unit in 50-51, text
// from 53, a continuation's "-" in 53).
TEST(MealMasterReader, ReadsTheMeasuredTwoColumnLayout) {
    // The right column is the left one moved by 41 columns: an amount ending in column 7 ends in
    // 48, a unit starting in 9 starts in 50, and text or a continuation's dash in 12 moves to 53.
    // The fixture depends on exact blanks, so an editor that trims line ends or puts in tabs
    // changes what is tested.
    QFile file(QStringLiteral(MEALMASTER_FIXTURES "/two-columns.mmf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    MealMasterReader reader;
    reader.addText(MealMasterReader::decode(file.readAll()));
    const auto recipes = reader.takeRecipes();
    // Must stop the test on failure, as the four recipes are reached by index below.
    ASSERT_EQ(recipes.size(), 4u);
    // The four recipes share category and yield and differ in title, rows and directions, so the
    // shared part is written once and goes between title and rows, in the order describe() prints
    // them.
    const QString heading = QStringLiteral("category=Tests\nservings=4\n");
    // An even list: two full lines, the left column first.
    EXPECT_EQ(describe(recipes[0]), "title=Even List\n" + heading +
                                        "line=[1|c|Flour]\nline=[1 1/2|ts|Baking powder]\n"
                                        "line=[2|tb|Sugar]\nline=[1|pn|Salt]\ndirections=  Mix.\\n");
    // An odd list: the last line holds the left column only.
    EXPECT_EQ(describe(recipes[1]), "title=Odd List\n" + heading +
                                        "line=[2|lg|Eggs]\nline=[3|tb|Butter, melted]\n"
                                        "line=[1|x|Lemon, zest of]\nline=[1|c|Milk]\n"
                                        "line=[1/2|ts|Vanilla extract]\ndirections=  Beat.\\n");
    // Right items with blank amount and unit, text from column 53; a text-only left item beside a full one.
    EXPECT_EQ(describe(recipes[2]), "title=Text-Only Right Items\n" + heading +
                                        "line=[1|lb|Ground beef]\nline=[1|md|Onion, chopped]\n"
                                        "line=[||Oil for the pan]\nline=[||Pepper to taste]\n"
                                        "line=[||Salt to taste]\nline=[2|cl|Garlic, minced]\n"
                                        "directions=  Brown the beef.\\n");
    // Continuations in either column, one in the right column on a line of its own, and a left text that
    // fills the column to 39 beside a right item.
    EXPECT_EQ(describe(recipes[3]), "title=Right-Column Continuations\n" + heading +
                                        "line=[6|c|Apples, tart; peeled and sliced]\n"
                                        "line=[1|tb|Lemon juice]\n"
                                        "line=[1/4-1/2|pk|Yeast, dry; dissolved in the warm water]\n"
                                        "line=[1|c|Butter, cold and cut in small bits]\n"
                                        "line=[1/2|c|Brown sugar, packed firmly]\nline=[1|ea|Egg]\n"
                                        "directions=  Bake.\\n");
}

// The same title in three encodings must come out the same. In the first, 0xE8 is followed by "m",
// which is not valid UTF-8, so only a one-byte reading fits. Its 0x96, 0x93 and 0x94 are a dash
// and curly quotes in Windows-1252 but control characters in Latin-1, so decoding as Latin-1 would
// fail too.
TEST(MealMasterReader, DecodesWindows1252AndUtf8) {
    const struct {
        const char* name;
        // The literals are broken before "e" and "best" because both start with a hex digit:
        // "\xe9e" would be read as one escape, not as é and e.
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", QByteArray("      Title: Cr\xe8me br\xfbl\xe9"
                                    "e \x96 \x93"
                                    "best\x94")},
        {"UTF-8", QByteArray("      Title: Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                             "e \xe2\x80\x93 \xe2\x80\x9c"
                             "best\xe2\x80\x9d")},
        {"UTF-8 with byte order mark", QByteArray("\xef\xbb\xbf      Title: Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                                                  "e \xe2\x80\x93 \xe2\x80\x9c"
                                                  "best\xe2\x80\x9d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The header line goes in front of the case's bytes, so the mark in the third case stands
        // at the start of the Title line, and the title must still be found behind it. Apart from
        // c.bytes the text is plain ASCII, which leaves the choice of character set to those bytes
        // alone.
        const QByteArray text =
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n" + c.bytes + "\r\n      Yield: 1\r\nMMMMM\r\n";
        const auto recipes = MealMasterReader::read(text);
        // A title and a yield line are enough for a recipe, without rows or directions. The check
        // comes first because recipes[0] is read next.
        ASSERT_EQ(recipes.size(), 1u);
        EXPECT_EQ(recipes[0].title, QString::fromUtf8("Crème brûlée – “best”"));
    }
}

// "\xA0\xA0\xA0\xA0\xA0 2 ts salt" is text pasted from a web page. A no-break space is a blank, so the line
// is amount 2, unit ts, text salt, as with spaces.
TEST(MealMasterReader, ReadsALineStartingWithNoBreakSpacesByTheColumns) {
    // Five no-break spaces and one space fill columns 1 to 6, so the amount 2 stands in column 7,
    // the unit in 9 and 10 and the text from 12, as in a line typed with spaces.
    const QChar nbsp(0x00A0);
    const QString line = QString(5, nbsp) + QStringLiteral(" 2 ts salt");
    const IngredientLine expected{"2", "ts", "salt"};
    EXPECT_EQ(parseMealMasterLine(line), expected);
    // Both ways of reading a single line must agree on an ordinary row.
    EXPECT_EQ(MealMasterReader::rowOfLine(line), expected);
    // The same in a file, in Windows-1252 and in UTF-8.
    for (const QByteArray& bytes : {QByteArray("\xA0\xA0\xA0\xA0\xA0 2 ts salt"),
                                    QByteArray("\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0 2 ts salt")}) {
        // The line comes first in the list, straight after the blank line, so taking it for
        // something other than an ingredient would lose it or end the list early. In the second
        // round C2 A0 is one blank in UTF-8; read as Windows-1252 it would be "Â" and a blank, ten
        // characters instead of five, and the amount would move from column 7 to 12.
        const auto recipes = MealMasterReader::read(
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: A\r\n"
            "      Yield: 1\r\n \r\n" +
            bytes + "\r\n      1 c  milk\r\n \r\n  Mix.\r\nMMMMM\r\n");
        ASSERT_EQ(recipes.size(), 1u);
        // The plain "milk" row shows that the list goes on normally after the pasted line. The
        // outer parentheses keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ(recipes[0].ingredients, (std::vector<IngredientLine>{expected, {"1", "c", "milk"}}));
    }
}

// Pins how one line is cut without any recipe around it. The usual layout has the amount ending in
// column 7, the unit from 9 and the text from 12, but a longer field may push the rest to the
// right: "Tsp." fills columns 9 to 12 and its text starts in 14, and the eight digits of
// "12345678" move unit and text on by one. Fields not present come out empty, as for "      3",
// and a heading goes whole into the text.
TEST(MealMasterReader, SplitsIngredientColumns) {
    const struct {
        const char* line;
        IngredientLine expected;
    } cases[] = {
        {"      1 C. flour", {"1", "C.", "flour"}},
        {"      1 c  flour", {"1", "c", "flour"}},
        {"    1/2 Tsp. salt", {"1/2", "Tsp.", "salt"}},
        {"  1 1/2 lb ground beef", {"1 1/2", "lb", "ground beef"}},
        {"      2    eggs", {"2", "", "eggs"}},
        {"           Salt to taste", {"", "", "Salt to taste"}},
        {"12345678 c  milk", {"12345678", "c", "milk"}},
        {"      3", {"3", "", ""}},
        {"      1 c", {"1", "c", ""}},
        {"------- TOPPING -------", {"", "", "------- TOPPING -------"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The three fields are compared exactly, so padding left on an amount such as "  1 1/2"
        // fails, while the blank inside "1 1/2" has to stay.
        EXPECT_EQ(parseMealMasterLine(QString::fromUtf8(c.line)), c.expected);
    }
}

}  // namespace
