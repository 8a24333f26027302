#include <gtest/gtest.h>

#include <QString>

#include "MealMasterTestSupport.h"
#include "interchange/MealMasterReader.h"
#include "interchange/MealMasterWriter.h"

using ladlewise::formatMealMasterLine;
using ladlewise::MealMasterReader;
using ladlewise::MealMasterRecipe;
using ladlewise::MealMasterWriter;
using ladlewise::test::describe;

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
                         "      1 C. flour\r\n"
                         "    1/2 Tsp. salt\r\n"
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
              "title=Pancakes\ncategory=Breads, Rolls, & Pastries\nservings=4\nline=[1|C.|flour]\n"
              "line=[1/2|Tsp.|salt]\nline=[2||eggs]\ndirections=Mix.\\nFry in butter.\\n\n----\n"
              "title=Water\ncategory=\nservings=\ndirections=");
}

// Ingredient text that puts an ingredient-like tail where a reader looks for a right column: at column 42
// (the measured two-column form) and at column 41 (where issue 15 looked for it).
const QString kTailAt42 = QStringLiteral("Eggs, beaten until light and        1 c  milk added");
const QString kTailAt41 = QStringLiteral("Eggs, beaten until light and       1 c  milk added");

// Export then import gives back every row: amounts and units of any length and with blanks in them, and
// ingredient texts that look like columns. Fields come back without their surrounding blanks.
TEST(MealMasterWriter, EveryIngredientRowComesBackWhole) {
    const std::vector<ladlewise::IngredientLine> rows = {
        {"1 1/2 to 2", "C.", "flour"},
        {"1", "fl oz", "milk"},
        {"2", "lg", kTailAt42},
        {"2", "lg", kTailAt41},
        {"", "", kTailAt42},
        {"1 1/2", "c", "sugar"},
        {"12345678", "ea", "lime"},
        {"1 to 2", "", "eggs"},
        {"--", "ea", "lemon"},
        {"1--2", "", "pears"},
        {"---", "", "x"},
        {"-----", "", ""},
        {"MMMMM", "", ""},
        {"", "fl oz", ""},
        {"", "Tsp.", "salt"},
        {"1 1/2 to 2", "heaping tb", ""},
        {"a", "b c d", "e  f"},
        {"1", "-", "-or- honey"},
        {"", "lg", "-x"},
        {"1\t2", "c\tc", "tab"},
        {"        1", "  c  ", "  padded  "},
    };
    MealMasterRecipe r;
    r.title = QStringLiteral("Rows");
    r.ingredients = rows;
    r.directions = QStringLiteral("Mix.");
    const QByteArray block = MealMasterWriter::block(r);
    const auto read = MealMasterReader::read(block + block);
    ASSERT_EQ(read.size(), 2u) << block.toStdString();
    std::vector<ladlewise::IngredientLine> expected;
    for (const auto& row : rows) {
        expected.push_back({row.amount.trimmed(), row.measurement.trimmed(), row.ingredient.trimmed()});
    }
    EXPECT_EQ(read[0].ingredients, expected) << block.toStdString();
    EXPECT_EQ(read[1].ingredients, expected);
    EXPECT_EQ(read[0].directions, QStringLiteral("Mix.\r\n"));
    // Rows that fit the columns keep Meal-Master's own form.
    EXPECT_TRUE(block.contains("\r\n  1 1/2 c  sugar\r\n"));
    EXPECT_TRUE(block.contains("\r\n      2 lg " + kTailAt41.toLatin1() + "\r\n"));
}

// Every combination of some awkward amounts, units and texts comes back whole, one row at a time.
TEST(MealMasterWriter, AnyAmountAndUnitComesBackWhole) {
    const QStringList amounts{
        "",    "1",   "1/2",  "1 1/2", "1234567", "12345678",       "1 1/2 to 2", "--",
        "- -", "a b", "1  2", "MMMMM", "-----",   "x\u00e9\u2013y", "a\u00a0b",   "a\u0081 b\u0081\u00a0c"};
    const QStringList units{"",  "c",  "tb",   "C.",    "Tsp.",  "fl oz",
                            "-", "--", "a  b", "MMMMM", "-----", "fl\u00a0oz b"};
    const QStringList texts{
        "", "flour", "-or- honey", "-", "--- x ---", "-----", kTailAt42, "a  b", "Recipe via Meal-Master"};
    for (const QString& amount : amounts) {
        for (const QString& unit : units) {
            for (const QString& text : texts) {
                MealMasterRecipe r;
                r.title = QStringLiteral("T");
                r.ingredients = {{"1", "c", "first"}, {amount, unit, text}, {"2", "c", "last"}};
                const QByteArray block = MealMasterWriter::block(r);
                const auto read = MealMasterReader::read(block);
                ASSERT_EQ(read.size(), 1u);
                if (amount.isEmpty() && unit.isEmpty()) {
                    // Text-only rows are ingredient text, whose markers the writer guards (see above).
                    continue;
                }
                const ladlewise::IngredientLine row{amount, unit, text};
                EXPECT_EQ(read[0].ingredients, (std::vector<ladlewise::IngredientLine>{
                                                   {"1", "c", "first"}, row, {"2", "c", "last"}}))
                    << block.toStdString();
            }
        }
    }
}

// Section headings start in column 1, where no reader takes them for a continuation of the line above,
// and read back as the rows they were.
TEST(MealMasterWriter, WritesSectionHeadingsInColumnOne) {
    const QString dashes(29, QLatin1Char('-'));
    const QString topping = QStringLiteral("MMMMM") + dashes + QStringLiteral("Topping") + dashes;
    const struct {
        const char* ingredient;
        QString line;
        QString readBack;
    } cases[] = {
        {"-----FILLING-----", "-----FILLING-----", "-----FILLING-----"},
        {"MMMMM-----SAUCE-----", "MMMMM-----SAUCE-----", "MMMMM-----SAUCE-----"},
        {"--- Topping ---", topping, topping},
        // In column 1 it would end the recipe; in column 12 other readers still take it for an end line.
        {"-----", "           -----.", "-----."},
        // In the program's form it would read as an older form's header; as it stands it is a row.
        {"--- As in Meal-Master ---", "            --- As in Meal-Master ---", "--- As in Meal-Master ---"},
        // Not a heading: one column further than a continuation, so it stays a row of its own.
        {"-or-", "            -or-", "-or-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ingredient);
        MealMasterRecipe r;
        r.title = QStringLiteral("Pie");
        r.ingredients = {{"1", "c", "flour"}, {"", "", QString::fromUtf8(c.ingredient)}, {"2", "", "eggs"}};
        r.directions = QStringLiteral("Bake.");
        const QByteArray block = MealMasterWriter::block(r);
        EXPECT_TRUE(block.contains("      1 c  flour\r\n" + c.line.toLatin1() + "\r\n      2    eggs\r\n"))
            << block.toStdString();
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
