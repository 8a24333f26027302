#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <iterator>

#include "MealMasterPeerRows.h"
#include "MealMasterTestSupport.h"
#include "interchange/MealMasterFormat.h"
#include "interchange/MealMasterReader.h"
#include "interchange/MealMasterWriter.h"

using ladlewise::formatMealMasterLine;
using ladlewise::MealMasterReader;
using ladlewise::MealMasterRecipe;
using ladlewise::MealMasterWriter;
using ladlewise::test::carriedRowsAsWords;
using ladlewise::test::describe;
using ladlewise::test::ingredientLinesOf;
using ladlewise::test::rowsAsReadersJoinThem;
using ladlewise::test::words;

namespace {

MealMasterRecipe pancakes() {
    MealMasterRecipe r;
    r.title = QStringLiteral("Pancakes");
    r.category = QStringLiteral("Breads, Rolls, & Pastries");
    r.servings = QStringLiteral("4");
    r.ingredients = {{"1", "C.", "flour"}, {" 1/2 ", "Tsp.", " salt "}, {"2", "", "eggs"}};
    r.directions = QStringLiteral("Mix.\r\nFry in butter.");
    r.author = QStringLiteral("Ann");
    r.rating = QStringLiteral("5");
    r.difficulty = QStringLiteral("Easy");
    return r;
}

TEST(MealMasterWriter, FormatsIngredientColumns) {
    const struct {
        const char *amount, *unit, *ingredient, *expected;
    } cases[] = {
        {"1", "C.", "flour", "      1 C. flour"},
        {"1/2", "Tsp.", "salt", "    1/2 Tsp. salt"},
        {"1", "c", "milk", "      1 c  milk"},
        {"2", "", "eggs", "      2    eggs"},
        {"", "", "Salt to taste", "           Salt to taste"},
        {"1234567", "ea", "lime", "1234567 ea lime"},
        {"12345678", "ea", "lime", "12345678 ea lime"},
        {"--", "ea", "lemon", "ea lemon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatMealMasterLine(c.amount, c.unit, c.ingredient), QString::fromUtf8(c.expected));
    }
}

TEST(MealMasterWriter, WritesTheExactBlock) {
    EXPECT_EQ(MealMasterWriter::block(pancakes()),
              QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
                         " \r\n"
                         "      Title: Pancakes\r\n"
                         " Categories: Breads, Rolls, & Pastries\r\n"
                         "      Yield: 4\r\n"
                         " \r\n"
                         "      1 c  flour\r\n"
                         "    1/2 ts salt\r\n"
                         "      2    eggs\r\n"
                         " \r\n"
                         "Mix.\r\n"
                         "Fry in butter.\r\n"
                         " \r\n"
                         "MMMMM\r\n"));
}

TEST(MealMasterWriter, WritesWindows1252AndSkipsBlankIngredientRows) {
    MealMasterRecipe r;
    r.title = QString::fromUtf8("Crème brûlée – “best” ⅓");
    r.ingredients = {{"", " ", ""}, {"1", "", "egg"}};
    r.directions = QStringLiteral("Bake.\nChill.");
    EXPECT_EQ(MealMasterWriter::block(r),
              QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n"
                         "      Title: Cr\xe8me br\xfbl\xe9"
                         "e \x96 \x93"
                         "best\x94 ?\r\n"
                         " Categories: \r\n      Yield: \r\n \r\n"
                         "      1    egg\r\n \r\nBake.\r\nChill.\r\n \r\nMMMMM\r\n"));
}

TEST(MealMasterWriter, ContentThatLooksLikeMarkersReadsBackAsContent) {
    const char* lines[] = {
        "-----",
        "Stir -----   ",
        "            -----",
        "----------",
        "Mmmmm",
        "Yummmmm",
        "MMMMM-----",
        "See Recipe via Meal-Master (tm) v8.05 for more",
        // Lines that a reader takes for the header of an older form.
        "MMMMM----- from Meal-Master",
        "---------- Recipe via Meal-Master (tm) v7.07",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        MealMasterRecipe r;
        r.title = QString::fromUtf8(line);
        r.servings = QStringLiteral("2");
        r.ingredients = {{"1", "", QString::fromUtf8(line)}, {"2", "c", "milk"}};
        r.directions = QStringLiteral("First.\r\n") + QString::fromUtf8(line) + QStringLiteral("\r\nLast.");
        const auto read = MealMasterReader::read(MealMasterWriter::block(r) + MealMasterWriter::block(r));
        ASSERT_EQ(read.size(), 2u) << MealMasterWriter::block(r).toStdString();
        EXPECT_TRUE(read[0].title.startsWith(QString::fromUtf8(line).trimmed().left(5)));
        ASSERT_EQ(read[0].ingredients.size(), 2u);
        EXPECT_EQ(read[0].ingredients[1], (ladlewise::IngredientLine{"2", "c", "milk"}));
        EXPECT_TRUE(read[0].directions.startsWith(QStringLiteral("First.\r\n")));
        EXPECT_TRUE(read[0].directions.endsWith(QStringLiteral("\r\nLast.\r\n")));
        EXPECT_EQ(describe(read[0]), describe(read[1]));
    }
}

TEST(MealMasterWriter, RoundTripsThroughTheReader) {
    MealMasterRecipe empty;
    empty.title = QStringLiteral("Water");
    const auto read =
        MealMasterReader::read(MealMasterWriter::block(pancakes()) + MealMasterWriter::block(empty));
    EXPECT_EQ(describe(read),
              "title=Pancakes\ncategory=Breads, Rolls, & Pastries\nservings=4\nline=[1|c|flour]\n"
              "line=[1/2|ts|salt]\nline=[2||eggs]\ndirections=Mix.\\nFry in butter.\\n\n----\n"
              "title=Water\ncategory=\nservings=\ndirections=");
}

// Directions whose lines look like a heading or an amount after the blank that ends the ingredients come
// back as directions, whole, and the rows as they were, beside an ordinary recipe. The last cases put an
// ingredient row after such a line, where only the written block can keep it in the directions.
TEST(MealMasterWriter, DirectionsComeBackAsDirections) {
    const char* const cases[] = {
        "Mix.\r\nFry in butter.",
        "----- Notes -----\r\nServe warm.",
        "----- Notes -----",
        "--- Tip: chill first ---\r\nSlice.",
        "-",
        "-\r\nStir.",
        "--",
        "--\r\nStir.",
        "mmmmm-good, serve\r\nwith cream.",
        "1, 2, 3\r\nbake.",
        "1, 2, 3",
        "-----FILLING-----\r\n      1 c  sugar\r\nBake.",
        "-\r\n---\r\n           Salt to taste",
    };
    for (const char* directions : cases) {
        SCOPED_TRACE(directions);
        for (const bool withRows : {true, false}) {
            MealMasterRecipe r = pancakes();
            if (!withRows) {
                r.ingredients.clear();
            }
            r.directions = QString::fromUtf8(directions);
            const QByteArray block = MealMasterWriter::block(r);
            const auto read = MealMasterReader::read(block + block);
            ASSERT_EQ(read.size(), 2u) << block.toStdString();
            std::vector<ladlewise::IngredientLine> rows;
            for (const ladlewise::IngredientLine& row : r.ingredients) {
                rows.push_back(MealMasterWriter::carriedRow(row));
            }
            EXPECT_EQ(read[0].ingredients, rows) << block.toStdString();
            EXPECT_EQ(read[0].directions, r.directions + QStringLiteral("\r\n")) << block.toStdString();
            EXPECT_EQ(describe(read[1]), describe(read[0]));
        }
    }
}

// What a reader of Meal-Master takes (as measured against one such reader),
// checked here on its own terms rather than through our reader: the unit codes exactly as cased, and the
// amounts it reads.
const QStringList kCodes{"x",  "sm", "md", "lg", "cn", "pk", "pn", "dr", "ds", "ct", "bn", "sl",
                         "ea", "t",  "ts", "T",  "tb", "fl", "c",  "pt", "qt", "ga", "oz", "lb",
                         "ml", "cb", "cl", "dl", "l",  "mg", "cg", "dg", "g",  "kg"};
const QRegularExpression kAmount(QStringLiteral("^(\\d+|\\d*\\.\\d+|\\d+/\\d+|\\d+ \\d+/\\d+)$"));

// Every ingredient line of `block`, written for `r`, is joined to the row above it or not as the row it
// belongs to asks: the first line of a row is never taken for a continuation, its further lines always.
void expectRowsAsReadersJoinThem(const MealMasterRecipe& r, const QByteArray& block) {
    EXPECT_EQ(rowsAsReadersJoinThem(ingredientLinesOf(block)), carriedRowsAsWords(r)) << block.toStdString();
}

// Why `line` breaks the rules of an ingredient line a reader of Meal-Master takes, or nothing. A strict
// reader takes blanks in columns 40 and 41 with text in column 42 for a second column, and a line starting
// in column 1 for a heading only in the forms it takes there.
QString brokenRule(const QString& line) {
    if (line.size() > 41 && line.mid(39, 3).startsWith(QStringLiteral("  ")) && line[41] != ' ') {
        return QStringLiteral("a second column");
    }
    if (ladlewise::MealMasterFormat::isHeadingText(line, ladlewise::MealMasterFormat::HeadingColumn::One)) {
        return {};  // a heading, which no reader continues
    }
    if (line.size() > 39) {
        return QStringLiteral("reaches column %1").arg(line.size());
    }
    if (line.startsWith(QStringLiteral("           -"))) {
        return {};  // a continuation
    }
    const QString amount = line.left(7).trimmed();
    const QString unit = line.mid(8, 2).trimmed();
    if (line.size() < 12 || line[7] != ' ' || line[10] != ' ' ||
        (!amount.isEmpty() && !line.left(7).endsWith(amount))) {
        return QStringLiteral("not in the columns");
    }
    if (!amount.isEmpty() && !kAmount.match(amount).hasMatch()) {
        return QStringLiteral("amount '%1'").arg(amount);
    }
    if (!unit.isEmpty() && (!kCodes.contains(unit) || line[8] == ' ')) {
        return QStringLiteral("unit '%1'").arg(unit);
    }
    return {};
}

// A recipe typed as a new user types it: every line written is one a reader of Meal-Master takes, a
// reader joins to the row above exactly the lines that continue it, and the block reads back with every
// row whole (the carried form of each row).
TEST(MealMasterWriter, WritesWhatPeopleTypeAsLinesMealMasterReadersTake) {
    const struct {
        ladlewise::IngredientLine typed;
        QStringList lines;
    } cases[] = {
        {{"1 1/2", "cups", "flour"}, {"  1 1/2 c  flour"}},
        {{"1", "cup", "milk"}, {"      1 c  milk"}},
        {{"2", "tsp", "baking powder"}, {"      2 ts baking powder"}},
        {{"1", "Tbsp", "sugar"}, {"      1 tb sugar"}},
        {{"1/2", "tsp.", "salt"}, {"    1/2 ts salt"}},
        {{"1", "C.", "flour"}, {"      1 c  flour"}},
        {{"2-3", "pinch", "nutmeg"}, {"           2-3 pinch nutmeg"}},
        {{"1", "large", "banana"}, {"      1 lg banana"}},
        {{"4", "cloves", "garlic"}, {"      4    cloves garlic"}},
        {{"1", "fl oz", "vanilla"}, {"      1 fl vanilla"}},
        {{"1 to 2", "cups", "blueberries"}, {"           1 to 2 cups blueberries"}},
        {{"approx. 2", "c", "water"}, {"           approx. 2 c water"}},
        {{"1", "T.", "butter"}, {"      1 tb butter"}},
        {{"1", "t.", "soda"}, {"      1 ts soda"}},
        {{".5", "fl. oz.", "rum"}, {"     .5 fl rum"}},
        {{"12345678", "lb", "beef"}, {"           12345678 lb beef"}},
        {{"2", "pinches", "salt"}, {"      2 pn salt"}},
        {{"3", "heaping tb", "cocoa"}, {"      3    heaping tb cocoa"}},
        {{"6", "c", "Apples, tart; peeled and sliced thin, then tossed with the lemon juice"},
         {"      6 c  Apples, tart; peeled and", "           -sliced thin, then tossed",
          "           -with the lemon juice"}},
        {{"", "", "Salt and freshly ground black pepper to taste"},
         {"           Salt and freshly ground", "           -black pepper to taste"}},
        // A text alone that starts with "-" goes from column 13 too; only its own continuations hold a "-" in
        // column 12.
        {{"", "", "-or- honey, or the same of golden syrup"},
         {"            -or- honey, or the same of", "           -golden syrup"}},
        // Short units: codes stand in their case, other names of measures become their codes.
        {{"1", "C", "flour"}, {"      1 c  flour"}},
        {{"1", "c.", "sugar"}, {"      1 c  sugar"}},
        {{"1", "Tb", "oil"}, {"      1 tb oil"}},
        {{"1", "TB", "vinegar"}, {"      1 tb vinegar"}},
        {{"1", "T", "butter"}, {"      1 T  butter"}},
        {{"1", "t", "soda"}, {"      1 t  soda"}},
        {{"1", "Ts", "mace"}, {"      1 ts mace"}},
        {{"2", "lb", "beef"}, {"      2 lb beef"}},
        {{"2", "Lb", "pork"}, {"      2 lb pork"}},
        {{"4", "Oz", "cheese"}, {"      4 oz cheese"}},
        {{"100", "gr", "rice"}, {"    100 g  rice"}},
        {{"5", "G", "yeast"}, {"      5 g  yeast"}},
        {{"1", "L", "stock"}, {"      1 l  stock"}},
        {{"50", "ml", "cream"}, {"     50 ml cream"}},
        {{"2", "x", "bay leaves"}, {"      2 x  bay leaves"}},
        {{"1", "Pk", "gelatin"}, {"      1 pk gelatin"}},
        {{"1", "bx", "crackers"}, {"      1    bx crackers"}},
        // No break before column 40: the blanks there stood in front of the right column, so the text
        // breaks at them.
        {{"1", "c", "Eggs,beaten,until,light,and,  then folded in"},
         {"      1 c  Eggs,beaten,until,light,and,", "           -then folded in"}},
    };
    MealMasterRecipe r;
    r.title = QStringLiteral("Typed");
    r.servings = QStringLiteral("4");
    QStringList expected;
    for (const auto& c : cases) {
        r.ingredients.push_back(c.typed);
        expected += c.lines;
    }
    r.directions = QStringLiteral("Mix.");
    const QByteArray block = MealMasterWriter::block(r);
    const QStringList written = ingredientLinesOf(block);
    for (const QString& line : written) {
        EXPECT_EQ(brokenRule(line), QString()) << line.toStdString();
    }
    expectRowsAsReadersJoinThem(r, block);
    EXPECT_EQ(written, expected);
    // Each row comes back as one row with its text (RowsComeBackAsMealMasterCarriesThem has them whole),
    // runs of blanks aside.
    const auto read = MealMasterReader::read(block);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].ingredients.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(read[0].ingredients[i].ingredient.endsWith(cases[i].typed.ingredient.simplified()))
            << read[0].ingredients[i].ingredient.toStdString();
    }
}

// Ingredient text that puts an ingredient-like tail where a reader looks for a right column: at column 42
// (the measured two-column form) and at column 41 (where an earlier reader looked for it).
const QString kTailAt42 = QStringLiteral("Eggs, beaten until light and        1 c  milk added");
const QString kTailAt41 = QStringLiteral("Eggs, beaten until light and       1 c  milk added");

// Export then import. Rows that Meal-Master can carry (a code or no unit, a Meal-Master number or no
// amount, any text) come back exactly as stored; other rows come back with all their words, in the text,
// and with the unit as its code. The exact round trip of every field is the job of the .lwd / .lw files.
TEST(MealMasterWriter, RowsComeBackAsMealMasterCarriesThem) {
    const struct {
        ladlewise::IngredientLine stored;
        ladlewise::IngredientLine back;
    } cases[] = {
        // Carried: back exactly.
        {{"1 1/2", "c", "sugar"}, {"1 1/2", "c", "sugar"}},
        {{"1234567", "ea", "lime"}, {"1234567", "ea", "lime"}},
        {{"2", "lg", kTailAt42}, {"2", "lg", kTailAt42}},
        {{"2", "lg", kTailAt41}, {"2", "lg", kTailAt41}},
        {{"", "", kTailAt42}, {"", "", kTailAt42}},
        {{"", "", "a  b   c"}, {"", "", "a  b   c"}},
        {{"1", "c", "Flour, sifted  twice with the salt -or- baking powder, and a -dash"},
         {"1", "c", "Flour, sifted  twice with the salt -or- baking powder, and a -dash"}},
        {{"", "", "-or- honey"}, {"", "", "-or- honey"}},
        {{"", "", "-- quartered"}, {"", "", "-- quartered"}},
        {{"", "lg", "-x"}, {"", "lg", "-x"}},
        {{"        1", "  c  ", "  padded  "}, {"1", "c", "padded"}},
        {{"1", "T", "butter"}, {"1", "T", "butter"}},
        {{"1", "t", "soda"}, {"1", "t", "soda"}},
        {{"", "", "Eggs,beaten,until,light,and,foamy,then,folded,in"},
         {"", "", "Eggs,beaten,until,light,and,foamy,then,folded,in"}},
        // Not carried: the words in the text, the unit as its code. Readers take only the codes in their
        // case, so a short unit that is no code comes back as its code.
        {{"1", "C", "flour"}, {"1", "c", "flour"}},
        {{"1", "Tb", "oil"}, {"1", "tb", "oil"}},
        {{"1", "TB", "vinegar"}, {"1", "tb", "vinegar"}},
        {{"2", "Lb", "pork"}, {"2", "lb", "pork"}},
        {{"4", "Oz", "cheese"}, {"4", "oz", "cheese"}},
        {{"100", "gr", "rice"}, {"100", "g", "rice"}},
        {{"1", "L", "stock"}, {"1", "l", "stock"}},
        {{"1", "bx", "crackers"}, {"1", "", "bx crackers"}},
        {{"1 1/2 to 2", "C.", "flour"}, {"", "", "1 1/2 to 2 C. flour"}},
        {{"1", "fl oz", "milk"}, {"1", "fl", "milk"}},
        {{"", "Tsp.", "salt"}, {"", "ts", "salt"}},
        {{"12345678", "ea", "lime"}, {"", "", "12345678 ea lime"}},
        {{"1 to 2", "", "eggs"}, {"", "", "1 to 2 eggs"}},
        {{"--", "ea", "lemon"}, {"", "", "-- ea lemon"}},
        {{"1--2", "", "pears"}, {"", "", "1--2 pears"}},
        {{"", "fl oz", ""}, {"", "fl", ""}},
        {{"1 1/2 to 2", "heaping tb", ""}, {"", "", "1 1/2 to 2 heaping tb"}},
        {{"a", "b c d", "e  f"}, {"", "", "a b c d e  f"}},
        {{"1", "-", "-or- honey"}, {"1", "", "- -or- honey"}},
        {{"1\t2", "c\tc", "tab"}, {"", "", "1\t2 c\tc tab"}},
        {{"4", "cloves", "garlic"}, {"4", "", "cloves garlic"}},
    };
    MealMasterRecipe r;
    r.title = QStringLiteral("Rows");
    for (const auto& c : cases) {
        r.ingredients.push_back(c.stored);
    }
    r.directions = QStringLiteral("Mix.");
    const QByteArray block = MealMasterWriter::block(r);
    const auto read = MealMasterReader::read(block + block);
    ASSERT_EQ(read.size(), 2u) << block.toStdString();
    ASSERT_EQ(read[0].ingredients.size(), std::size(cases)) << block.toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored.ingredient.toStdString());
        EXPECT_EQ(MealMasterWriter::carriedRow(cases[i].stored), cases[i].back);
        EXPECT_EQ(read[0].ingredients[i], cases[i].back) << block.toStdString();
        EXPECT_EQ(read[1].ingredients[i], cases[i].back);
    }
    expectRowsAsReadersJoinThem(r, block);
    EXPECT_EQ(read[0].directions, QStringLiteral("Mix.\r\n"));
    for (const QString& line : ingredientLinesOf(block)) {
        // Only a word longer than a line runs past column 39.
        EXPECT_TRUE(line.size() <= 39 || !line.mid(12).contains(QLatin1Char(' '))) << line.toStdString();
    }
}

// Every combination of some awkward amounts, units and texts comes back as Meal-Master carries it, one
// row at a time: exactly, or (where a text would be taken for an end or header line and is guarded) with
// the same amount, unit and words.
TEST(MealMasterWriter, AnyAmountAndUnitComesBackAsCarried) {
    const QStringList amounts{
        "",    "1",   "1/2",  "1 1/2", "1234567", "12345678",       "1 1/2 to 2", "--",
        "- -", "a b", "1  2", "MMMMM", "-----",   "x\u00e9\u2013y", "a\u00a0b",   "a\u0081 b\u0081\u00a0c"};
    const QStringList units{"",  "c",  "tb",   "C.",    "Tsp.",  "fl oz",
                            "-", "--", "a  b", "MMMMM", "-----", "fl\u00a0oz b"};
    const QStringList texts{"",
                            "flour",
                            "-or- honey",
                            "-",
                            "--- x ---",
                            "-----",
                            kTailAt42,
                            "a  b",
                            "Recipe via Meal-Master",
                            "a long text of many words that wraps onto two or three lines -- or more"};
    for (const QString& amount : amounts) {
        for (const QString& unit : units) {
            for (const QString& text : texts) {
                MealMasterRecipe r;
                r.title = QStringLiteral("T");
                r.ingredients = {{"1", "c", "first"}, {amount, unit, text}, {"2", "c", "last"}};
                const QByteArray block = MealMasterWriter::block(r);
                const auto read = MealMasterReader::read(block);
                ASSERT_EQ(read.size(), 1u);
                expectRowsAsReadersJoinThem(r, block);
                if (amount.isEmpty() && unit.isEmpty()) {
                    // Text-only rows are ingredient text, whose markers the writer guards (see above).
                    continue;
                }
                ASSERT_EQ(read[0].ingredients.size(), 3u) << block.toStdString();
                const ladlewise::IngredientLine carried = MealMasterWriter::carriedRow({amount, unit, text});
                const ladlewise::IngredientLine& back = read[0].ingredients[1];
                EXPECT_EQ(back.amount, carried.amount) << block.toStdString();
                EXPECT_EQ(back.measurement, carried.measurement) << block.toStdString();
                EXPECT_EQ(words(back.ingredient), words(carried.ingredient)) << block.toStdString();
                if (!carried.ingredient.contains(QStringLiteral("MMMMM")) &&
                    !carried.ingredient.contains(QStringLiteral("-----")) &&
                    !carried.ingredient.contains(QStringLiteral("Meal-Master"))) {
                    EXPECT_EQ(back, carried) << block.toStdString();
                }
                EXPECT_EQ(read[0].ingredients[2], (ladlewise::IngredientLine{"2", "c", "last"}));
            }
        }
    }
}

// Section headings stand in column 1 in the forms readers take there, any other from column 13, where no
// reader takes it for an amount or for a continuation of the line above; each reads back as the row it
// was.
TEST(MealMasterWriter, WritesSectionHeadingsWhereReadersTakeThem) {
    const QString dashes(29, QLatin1Char('-'));
    const QString topping = QStringLiteral("MMMMM") + dashes + QStringLiteral("Topping") + dashes;
    const struct {
        QString ingredient;
        QString line;
        QString readBack;
    } cases[] = {
        {"------FILLING------", "------FILLING------", "------FILLING------"},
        {"------ Sauce ------", "------ Sauce ------", "------ Sauce ------"},
        {"MMMMM-----SAUCE-----", "MMMMM-----SAUCE-----", "MMMMM-----SAUCE-----"},
        {topping, topping, topping},
        {"-----FILLING-----", "            -----FILLING-----", "-----FILLING-----"},
        {"--- Topping ---", "            --- Topping ---", "--- Topping ---"},
        {"---CRUST---", "            ---CRUST---", "---CRUST---"},
        {"----", "            ----", "----"},
        {"mmmmm-----sauce-----", "            mmmmm-----sauce-----", "mmmmm-----sauce-----"},
        {"Mmmmm-----Dough-----", "            Mmmmm-----Dough-----", "Mmmmm-----Dough-----"},
        // In column 1 it would end the recipe.
        {"MMMMM-----", "            MMMMM-----", "MMMMM-----"},
        // Read from a real file's line "           ---CRUST------------                     -".
        {"---CRUST------------                     -",
         "            ---CRUST------------                     -",
         "---CRUST------------                     -"},
        // From column 13 its blanks would stand in columns 40 and 41, in front of text in column 42.
        {"--- Filling ---              and more", "             --- Filling ---              and more",
         "--- Filling ---              and more"},
        {"--- Filling ---               and more", "            --- Filling ---               and more",
         "--- Filling ---               and more"},
        // Too long for column 1 without text where the right column starts.
        {"------ Sauce ------                      and more",
         "            ------ Sauce ------                      and more",
         "------ Sauce ------                      and more"},
        // In column 1 it would end the recipe; away from column 1 other readers still take it for an end
        // line.
        {"-----", "            -----.", "-----."},
        {"--- As in Meal-Master ---", "            --- As in Meal-Master ---", "--- As in Meal-Master ---"},
        // Not a heading: one column further than a continuation, so it stays a row of its own.
        {"-or-", "            -or-", "-or-"},
        {"-- Sauce --", "            -- Sauce --", "-- Sauce --"},
        {"-- quartered", "            -- quartered", "-- quartered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ingredient.toStdString());
        MealMasterRecipe r;
        r.title = QStringLiteral("Pie");
        r.ingredients = {{"1", "c", "flour"}, {"", "", c.ingredient}, {"2", "", "eggs"}};
        r.directions = QStringLiteral("Bake.");
        const QByteArray block = MealMasterWriter::block(r);
        EXPECT_TRUE(block.contains("      1 c  flour\r\n" + c.line.toLatin1() + "\r\n      2    eggs\r\n"))
            << block.toStdString();
        expectRowsAsReadersJoinThem(r, block);
        const auto read = MealMasterReader::read(block);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].ingredients, (std::vector<ladlewise::IngredientLine>{
                                           {"1", "c", "flour"}, {"", "", c.readBack}, {"2", "", "eggs"}}));
        EXPECT_EQ(read[0].directions, QStringLiteral("Bake.\r\n"));
    }
}

TEST(MealMasterWriter, BuildsTheClipboardText) {
    MealMasterRecipe r = pancakes();
    r.directions = QStringLiteral("Mix.\nFry.");
    EXPECT_EQ(MealMasterWriter::clipboardText(r), QStringLiteral("      Title: Pancakes\r\n"
                                                                 " Categories: Breads, Rolls, & Pastries\r\n"
                                                                 "      Yield: 4\r\n"
                                                                 " \r\n"
                                                                 "      1 C. flour\r\n"
                                                                 "   1/2  Tsp.  salt \r\n"
                                                                 "      2    eggs\r\n"
                                                                 " \r\n"
                                                                 "  Mix.\r\n"
                                                                 "Fry.\r\n"
                                                                 "     Author: Ann\r\n"
                                                                 "     Rating: 5        Difficulty: Easy"));
}

}  // namespace
