/*
 * Checks the way from a recipe book to Meal-Master text and back. The tests export one recipe or a
 * whole book to a text file, compare its bytes or import it into a second book, and then compare
 * table rows. The format cannot hold everything a book does, so the expected rows show what is
 * lost or rewritten on the way, and a second round trip must change nothing more. Failed imports
 * are checked against a snapshot taken beforehand.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BookFixture.h"
#include "MealMasterTestSupport.h"
#include "interchange/InterchangeError.h"
#include "interchange/MealMasterExchange.h"
#include "interchange/MealMasterWriter.h"
#include "interchange/RecipeImporter.h"

using ladlewise::InterchangeError;
using ladlewise::MealMasterExchange;
using ladlewise::MealMasterWriter;
using ladlewise::RecipeImporter;
using ladlewise::test::BookFixture;

namespace {

const QVariantList kPie{"7", "Desserts",       "Apple Pie",  "Ann", "8",
                        "4", "Peel.\r\nBake.", "/p/pie.jpg", "Hard"};
const QVariantList kIce{"9", "Misc", "Ice", "Bo", "1", "1", "Freeze water.", " ", "Easy"};

// The amount with spaces around it and the unit "Tsp." are there to be tidied on export. The
// second recipe has no lines at all.
void fillSource(BookFixture& book) {
    book.addRecipe(kPie);
    book.addRecipe(kIce);
    book.addLine({"7", " 6 ", "", "apples", "1"});
    book.addLine({"7", "1/2", "Tsp.", "cinnamon", "2"});
    book.addLine({"7", "1", "c", "sugar", "3"});
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The fixed text returned when nothing is thrown makes the caller's comparison fail with a
// readable reason.
QString importFailure(BookFixture& book, const QString& path) {
    try {
        MealMasterExchange::importFile(book.db, path);
    } catch (const InterchangeError& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

TEST(MealMasterExchange, ExportCurrentWritesTheRecipeBlock) {
    BookFixture book;
    fillSource(book);
    const QString path = book.path("pie.txt");
    MealMasterExchange::exportRecipe(book.db, kPie, path);
    // An ingredient line is a right-aligned amount of seven columns, a space, a unit of two
    // columns, a space and the text. So " 6 " is trimmed and set behind six spaces, and "Tsp."
    // becomes "ts". Blank lines hold one space, and the directions gain a line end after "Bake.".
    EXPECT_EQ(fileBytes(path),
              QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n"
                         "      Title: Apple Pie\r\n Categories: Desserts\r\n      Yield: 8\r\n \r\n"
                         "      6    apples\r\n    1/2 ts cinnamon\r\n      1 c  sugar\r\n \r\n"
                         "Peel.\r\nBake.\r\n \r\nMMMMM\r\n"));
}

TEST(MealMasterExchange, ExportAllThenImportRoundTrips) {
    BookFixture source;
    fillSource(source);
    const QString path = source.path("all.txt");
    BookFixture::writeFile(path, "an older export that is replaced");
    MealMasterExchange::exportAll(source.db, path);

    BookFixture book;
    book.setCounter("41");
    // Differs from the recipe's "Misc" only in case. The import must take it as the same category
    // and keep this spelling in DB_Cat, while the recipe row keeps its own.
    book.addCategory("misc");
    EXPECT_EQ(MealMasterExchange::importFile(book.db, path).added, 2);
    EXPECT_EQ(book.rows("ID_Nums"), QStringList({"43"}));
    EXPECT_EQ(book.rows("DB_Cat"), QStringList({"1|misc", "2|Desserts"}));
    // Author, rating, picture and difficulty are not in the exported text, so each comes back as
    // one space.
    EXPECT_EQ(book.rows("DB_Dir"), QStringList({"42|Desserts|Apple Pie| |8| |Peel.\r\nBake.\r\n| | ",
                                                "43|Misc|Ice| |1| |Freeze water.\r\n| | "}));
    EXPECT_EQ(book.rows("DB_Ingr"),
              QStringList({"42|6||apples|~", "42|1/2|ts|cinnamon|~", "42|1|c|sugar|~"}));
}

TEST(MealMasterExchange, ImportsOnlyReadableRecipesAndReportsWhatHappened) {
    BookFixture book;
    book.setCounter("10");
    const QString unfinished = book.path("unfinished.txt");
    // Two blocks, neither of which can be imported: one under a version 7.07 heading with dashes,
    // and one under a version 8.05 heading that ends after its title. Only one of the two is
    // counted as skipped.
    BookFixture::writeFile(
        unfinished,
        "---------- Recipe via Meal-Master (tm) v7.07\n      Title: Old\n   Servings: 1\n\n"
        "      1    egg\n-----\nMMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n");
    const QString empty = book.path("empty.txt");
    BookFixture::writeFile(empty, "");
    const QStringList before = book.everything();

    const MealMasterExchange::ImportResult unfinishedResult =
        MealMasterExchange::importFile(book.db, unfinished);
    EXPECT_EQ(unfinishedResult.added, 0);
    EXPECT_EQ(unfinishedResult.skipped, 1);
    EXPECT_EQ(MealMasterExchange::importFile(book.db, empty).added, 0);
    EXPECT_EQ(importFailure(book, book.path("missing.txt")), "The file does not exist.  Please try again.");
    // A folder is not a readable recipe file either, and gets the same message as a missing one.
    EXPECT_EQ(importFailure(book, book.dir.path()), "The file does not exist.  Please try again.");
    EXPECT_EQ(book.everything(), before);

    EXPECT_EQ(RecipeImporter::completionMessage(0), "The file holds no recipes.  Nothing was imported.");
    EXPECT_EQ(RecipeImporter::completionMessage(1), "Import complete\n\n1 recipe was imported.");
    EXPECT_EQ(RecipeImporter::completionMessage(2), "Import complete\n\n2 recipes were imported.");
    EXPECT_EQ(
        RecipeImporter::completionMessage(2, 1),
        "Import complete\n\n2 recipes were imported.  1 recipe in the file was not in Meal-Master 8 form "
        "and was skipped.");
    // With nothing added, the skipped count moves to a paragraph of its own; with recipes added,
    // it follows in the same one.
    EXPECT_EQ(RecipeImporter::completionMessage(0, 3),
              "The file holds no recipes.  Nothing was imported.\n\n3 recipes in the file were not in "
              "Meal-Master 8 form and were skipped.");
}

TEST(MealMasterExchange, AnImportThatFailsPartWayLeavesTheBookUnchanged) {
    BookFixture source;
    fillSource(source);
    source.addLine({"9", "1", "", "poison", "1"});
    const QString path = source.path("all.txt");
    MealMasterExchange::exportAll(source.db, path);

    BookFixture book;
    // The trigger lets the first recipe's lines pass and refuses the one of the second. ABORT
    // undoes that single insert only, so the rest has to be rolled back by the import.
    book.db.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON DB_Ingr WHEN NEW.Ingredients = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = book.everything();
    EXPECT_TRUE(importFailure(book, path).endsWith("Nothing was imported."));
    EXPECT_EQ(book.everything(), before);
    // The book is still usable afterwards: a second import in a row works.
    book.db.execute("DROP TRIGGER refuse");
    EXPECT_EQ(MealMasterExchange::importFile(book.db, path).added, 2);
    // The counter ends at 2, so the failed attempt used up no numbers.
    EXPECT_EQ(book.rows("ID_Nums"), QStringList({"2"}));
}

// Export of a book and import into an empty one gives back the same book, also the second time round.
TEST(MealMasterExchange, ExportAndImportGiveBackTheSameBook) {
    BookFixture original;
    // The two files together must give five recipes, because the typed recipe below is entered as
    // number 6 and the checks split the rows at that point.
    for (const char* name : {"desserts.mmf", "mixed-versions.txt"}) {
        MealMasterExchange::importFile(original.db,
                                       QStringLiteral(MEALMASTER_FIXTURES "/") + QLatin1String(name));
    }
    // Typed in the program: LF line ends, no line end after the last line, a heading of its own.
    original.addRecipe(
        {"6", "Soups", "Typed Soup", " ", "2", " ", "  Chop.\nSimmer.\n   Serve hot.", " ", " "});
    original.addLine({"6", "1", "lg", "onion", ""});
    original.addLine({"6", "", "", "--- For the top ---", ""});
    original.addLine({"6", "2", "tb", "cream", ""});
    original.addLine({"6", "", "", "-or- butter", ""});
    // Rows whose amount or unit does not fit Meal-Master's columns, and ingredient texts with a tail where
    // a right column would stand (column 42, the measured form, and column 41).
    original.addLine({"6", "1 1/2 to 2", "C.", "flour", ""});
    original.addLine({"6", "1", "fl oz", "milk", ""});
    original.addLine({"6", "2", "lg", "Eggs, beaten until light and        1 c  milk added", ""});
    original.addLine({"6", "2", "lg", "Eggs, beaten until light and       1 c  milk added", ""});
    original.addLine({"6", "--", "ea", "lemon", ""});
    original.addLine({"6", "12345678", "heaping tb", "sugar", ""});
    ASSERT_EQ(original.rows("DB_Dir").size(), 6);

    // Exports one book and imports the text into the other, and checks that no recipe was lost on
    // the way. The target should be empty, so that numbering starts at 1 again and the rows can be
    // compared directly.
    const auto roundTrip = [](BookFixture& from, BookFixture& to) {
        const QString path = from.path("all.txt");
        MealMasterExchange::exportAll(from.db, path);
        EXPECT_EQ(MealMasterExchange::importFile(to.db, path).added, from.rows("DB_Dir").size());
    };
    BookFixture once;
    roundTrip(original, once);
    BookFixture twice;
    roundTrip(once, twice);

    // The recipes that came from Meal-Master text come back field for field.
    EXPECT_EQ(once.rows("DB_Dir").mid(0, 5), original.rows("DB_Dir").mid(0, 5));
    // The 10 is the number of lines typed in above for recipe 6. It has to change whenever a line
    // is added there or removed.
    const qsizetype fromText = original.rows("DB_Ingr").size() - 10;
    EXPECT_EQ(once.rows("DB_Ingr").mid(0, fromText), original.rows("DB_Ingr").mid(0, fromText));
    // The typed one is stored as Meal-Master carries it: CR LF after every line, units as their codes, and
    // an amount or unit the columns cannot hold in front of the text; the heading and the texts as typed.
    EXPECT_EQ(once.rows("DB_Dir").at(5),
              "6|Soups|Typed Soup| |2| |  Chop.\r\nSimmer.\r\n   Serve hot.\r\n| | ");
    // "1 1/2 to 2" has ten characters and "12345678" has eight, both too long for the seven amount
    // columns, so amount, unit and text are joined and the first two fields stay empty. "fl oz"
    // fits as the code "fl". The two egg lines must stay whole and not be split into a second
    // ingredient.
    EXPECT_EQ(once.rows("DB_Ingr").mid(fromText),
              QStringList({"6|1|lg|onion|~", "6|||--- For the top ---|~", "6|2|tb|cream|~",
                           "6|||-or- butter|~", "6|||1 1/2 to 2 C. flour|~", "6|1|fl|milk|~",
                           "6|2|lg|Eggs, beaten until light and        1 c  milk added|~",
                           "6|2|lg|Eggs, beaten until light and       1 c  milk added|~", "6|||-- ea lemon|~",
                           "6|||12345678 heaping tb sugar|~"}));
    // From then on nothing changes.
    EXPECT_EQ(twice.everything(), once.everything());
}

TEST(MealMasterExchange, LoadsTheRecipeOnDisplayForTheClipboard) {
    BookFixture book;
    fillSource(book);
    // The clipboard form differs from the file form: it has no Meal-Master heading or closing
    // line, indents the directions by two spaces, and adds author, rating and difficulty. The last
    // line has no line end. Without ingredients the two blank lines around their place follow each
    // other.
    EXPECT_EQ(MealMasterWriter::clipboardText(MealMasterExchange::loadRecipe(book.db, kIce)),
              "      Title: Ice\r\n Categories: Misc\r\n      Yield: 1\r\n \r\n \r\n  Freeze water.\r\n"
              "     Author: Bo\r\n     Rating: 1        Difficulty: Easy");
}

}  // namespace
