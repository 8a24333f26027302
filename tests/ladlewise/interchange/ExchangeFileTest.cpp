/*
 * Checks the export of a book or of one recipe to an SQLite file, and the import of such a file
 * into another book. Most tests fill a source book, export it, import the file into a second book
 * and compare table rows as text. The failure tests take a snapshot of the book first and expect
 * the same rows afterwards, together with a fixed message or an InterchangeError. Expected rows
 * depend on the order in which the fixture rows were added, because tables are read back in stored
 * order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BookFixture.h"
#include "MealMasterTestSupport.h"
#include "interchange/ExchangeFile.h"
#include "interchange/InterchangeError.h"

using ladlewise::ExchangeFile;
using ladlewise::InterchangeError;
using ladlewise::test::BookFixture;
using platform::dao::Database;

namespace {

// Fields stand in the column order of DB_Dir: number, category, title, author, servings, rating,
// directions, image, difficulty. This recipe has a picture path, which the full export and the
// single export treat differently.
const QVariantList kSoup{"17",  "Soups", "Onion Soup", "Ann", "6", "4", "Brown.\r\nSimmer.", "/pics/soup.jpg",
                         "Easy"};
// The picture is Null here, so the full export is also checked for turning Null into a single
// space.
const QVariantList kTea{"18", "Beverages", "Tea", "Bo", "1", "5", "Steep.", QVariant(), "Easy"};

// A book of two recipes, their lines, and a line whose recipe is gone.
void fillSource(BookFixture& book) {
    // The order of these calls matters. The two lines of recipe 17 are kept apart by lines of
    // other recipes, so a test can tell whether lines are picked by recipe number or just taken in
    // sequence.
    book.addRecipe(kSoup);
    book.addRecipe(kTea);
    book.addLine({"17", "2", "lg", "onions", "1"});
    book.addLine({"18", "1", "", "tea bag", "1"});
    book.addLine({"99", "1", "c", "orphan", "1"});
    book.addLine({"17", "6", "c", "broth", "3"});
}

// Gives the names in the order the table definition lists them, so a comparison also catches a
// field that moved.
QStringList fieldNames(Database& db, const QString& table) {
    QStringList names;
    for (const auto& f : db.tableDef(table).fields) {
        names << f.name;
    }
    return names;
}

// Returns the message of a refused import. When nothing is thrown the fixed text comes back
// instead, so the comparison in the caller fails and shows why. Exceptions of other types pass
// through and fail the test on their own.
QString importFailure(Database& db, const QString& path) {
    try {
        ExchangeFile::importRecipeFile(db, path);
    } catch (const InterchangeError& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

TEST(ExchangeFile, ExportAllWritesEveryRecipeAndLineToAPlainFile) {
    BookFixture book;
    fillSource(book);
    const QString path = book.path("all.lwd");
    ExchangeFile::exportDatabaseFile(book.db, path);

    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The length is given because the SQLite header is 16 bytes including its closing zero byte,
    // which a plain C string would drop. Finding it at the start shows the file was written
    // without encryption.
    EXPECT_EQ(raw.read(16), QByteArray("SQLite format 3\0", 16));
    Database file = Database::open(path);
    EXPECT_EQ(file.tableNames(), QStringList({"DB_Ingr", "DB_Dir"}));
    EXPECT_EQ(fieldNames(file, "DB_Ingr"),
              QStringList({"ID_Number", "Amount", "Measurement", "Ingredients", "Item_Num"}));
    EXPECT_EQ(fieldNames(file, "DB_Dir"), QStringList({"ID_Number", "Category", "Title", "Author", "Servings",
                                                       "Rating", "Directions", "Image", "Difficulty"}));
    // Both pictures come out as one space: the path "/pics/soup.jpg" is dropped and the Null is
    // filled in.
    EXPECT_EQ(BookFixture::rows(file, "DB_Dir"),
              QStringList({"17|Soups|Onion Soup|Ann|6|4|Brown.\r\nSimmer.| |Easy",
                           "18|Beverages|Tea|Bo|1|5|Steep.| |Easy"}));
    // The full export copies lines as they stand, with the orphan of recipe 99 and the item
    // numbers included. Leaving the orphan out is left to the import.
    EXPECT_EQ(BookFixture::rows(file, "DB_Ingr"),
              QStringList({"17|2|lg|onions|1", "18|1||tea bag|1", "99|1|c|orphan|1", "17|6|c|broth|3"}));
}

TEST(ExchangeFile, ExportCurrentWritesTheRecipeWithItsPictureAndOnlyItsLines) {
    BookFixture book;
    fillSource(book);
    const QString path = book.path("soup.lw");
    // The recipe's own fields come from the list passed in, while its ingredient lines are looked
    // up in the book by the number 17. Here the picture path is kept, unlike in the full export.
    ExchangeFile::exportRecipeFile(book.db, kSoup, path);
    Database file = Database::open(path);
    EXPECT_EQ(BookFixture::rows(file, "DB_Dir"),
              QStringList({"17|Soups|Onion Soup|Ann|6|4|Brown.\r\nSimmer.|/pics/soup.jpg|Easy"}));
    EXPECT_EQ(BookFixture::rows(file, "DB_Ingr"), QStringList({"17|2|lg|onions|1", "17|6|c|broth|3"}));
}

TEST(ExchangeFile, AnEmptyBookGivesTheTwoEmptyTablesAndReplacesAnOldFileWhole) {
    BookFixture book;
    const QString path = book.path("old.lwd");
    // These bytes cannot be opened as a database, so the export can only succeed by replacing the
    // file, not by updating it.
    BookFixture::writeFile(path, "an old file that is not a database");
    ExchangeFile::exportDatabaseFile(book.db, path);
    Database file = Database::open(path);
    EXPECT_EQ(file.tableNames(), QStringList({"DB_Ingr", "DB_Dir"}));
    EXPECT_TRUE(BookFixture::rows(file, "DB_Dir").isEmpty());
    EXPECT_TRUE(BookFixture::rows(file, "DB_Ingr").isEmpty());
}

TEST(ExchangeFile, AFailedExportLeavesTheTargetAndTheBookAlone) {
    BookFixture book;
    fillSource(book);
    const QString target = book.path("keep.lwd");
    BookFixture::writeFile(target, "keep me");
    const QStringList before = book.everything();

    // The book itself is never a target.
    EXPECT_THROW(ExchangeFile::exportDatabaseFile(book.db, book.db.path()), InterchangeError);
    EXPECT_EQ(book.everything(), before);
    // A book that lost its ingredient table fails half-way.
    book.db.execute("DROP TABLE DB_Ingr");
    EXPECT_THROW(ExchangeFile::exportDatabaseFile(book.db, target), InterchangeError);
    EXPECT_THROW(ExchangeFile::exportDatabaseFile(book.db, book.path("no/such/folder/x.lwd")),
                 InterchangeError);

    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // Hidden files are listed too, so a temporary file left behind by one of the failed exports
    // would show up here.
    EXPECT_EQ(QDir(book.dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"keep.lwd", "recipes.lwb"}));
}

TEST(ExchangeFile, ImportGivesNewNumbersAndAddsMissingCategoriesOnce) {
    BookFixture source;
    fillSource(source);
    // A second recipe in Soups, without any lines: the category must still be added just once, and
    // a recipe with no ingredients must import as well.
    source.addRecipe({"20", "Soups", "Leek Soup", "Cy", "4", "3", "Cook.", " ", "Medium"});
    const QString path = source.path("all.lwd");
    ExchangeFile::exportDatabaseFile(source.db, path);

    BookFixture book;
    // The counter holds the last number given out. With 41 the first import hands out 42 to 44 and
    // the second 45 to 47, so importing the same file twice adds copies instead of overwriting.
    book.setCounter("41");
    book.addCategory("Beverages");
    EXPECT_EQ(ExchangeFile::importRecipeFile(book.db, path), 3);
    EXPECT_EQ(ExchangeFile::importRecipeFile(book.db, path), 3);

    // One row holding 47 means the counter row was updated in place rather than a new one added.
    EXPECT_EQ(book.rows("ID_Nums"), QStringList({"47"}));
    EXPECT_EQ(book.rows("DB_Cat"), QStringList({"1|Beverages", "2|Soups"}));
    EXPECT_EQ(book.rows("DB_Dir"), QStringList({
                                       "42|Soups|Onion Soup|Ann|6|4|Brown.\r\nSimmer.| |Easy",
                                       "43|Beverages|Tea|Bo|1|5|Steep.| |Easy",
                                       "44|Soups|Leek Soup|Cy|4|3|Cook.| |Medium",
                                       "45|Soups|Onion Soup|Ann|6|4|Brown.\r\nSimmer.| |Easy",
                                       "46|Beverages|Tea|Bo|1|5|Steep.| |Easy",
                                       "47|Soups|Leek Soup|Cy|4|3|Cook.| |Medium",
                                   }));
    // Lines follow the new number of their recipe: both lines of 17 become 42, then 45. Item
    // numbers come in as Null, and the orphan of 99 is gone because no recipe in the file carries
    // that number.
    EXPECT_EQ(book.rows("DB_Ingr"), QStringList({"42|2|lg|onions|~", "42|6|c|broth|~", "43|1||tea bag|~",
                                                 "45|2|lg|onions|~", "45|6|c|broth|~", "46|1||tea bag|~"}));
}

TEST(ExchangeFile, ARecipeFileImportsWithABlankPictureIntoAnEmptyCounter) {
    BookFixture source;
    fillSource(source);
    const QString path = source.path("soup.lw");
    ExchangeFile::exportRecipeFile(source.db, kSoup, path);

    // No counter is set, so ID_Nums has no row at all. The import must start at 1 and create the
    // row.
    BookFixture book;
    EXPECT_EQ(ExchangeFile::importRecipeFile(book.db, path), 1);
    EXPECT_EQ(book.rows("ID_Nums"), QStringList({"1"}));
    // The single export kept the picture path, so the space here shows that the import blanks it
    // itself and does not rely on the file.
    EXPECT_EQ(book.rows("DB_Dir"), QStringList({"1|Soups|Onion Soup|Ann|6|4|Brown.\r\nSimmer.| |Easy"}));
    EXPECT_EQ(book.rows("DB_Ingr"), QStringList({"1|2|lg|onions|~", "1|6|c|broth|~"}));
}

TEST(ExchangeFile, AFileWithoutRecipesChangesNothing) {
    BookFixture empty;
    const QString path = empty.path("empty.lwd");
    ExchangeFile::exportDatabaseFile(empty.db, path);
    BookFixture book;
    // With no recipe to number, the counter has to stay at 5.
    book.setCounter("5");
    EXPECT_EQ(ExchangeFile::importRecipeFile(book.db, path), 0);
    EXPECT_EQ(book.rows("ID_Nums"), QStringList({"5"}));
}

TEST(ExchangeFile, FilesThatCannotBeImportedLeaveTheBookUnchanged) {
    BookFixture book;
    fillSource(book);
    book.setCounter("18");
    const QString text = book.path("notes.lwd");
    BookFixture::writeFile(text, "just some text");
    // DB_Dir has its nine fields here, but DB_Ingr is absent, so a check of the recipe table alone
    // would let the file through.
    const QString partial = book.path("partial.lwd");
    Database::create(partial, QString(), [](Database& d) {
        d.createTable({"DB_Dir",
                       {{"ID_Number"},
                        {"Category"},
                        {"Title"},
                        {"Author"},
                        {"Servings"},
                        {"Rating"},
                        {"Directions"},
                        {"Image"},
                        {"Difficulty"}}});
    }).close();
    // The tables are those of a real export, so the refusal can only come from the file being
    // encrypted. It is closed at once, like the partial file, so the import finds a finished file.
    const QString encrypted = book.path("other.lwb");
    Database::create(encrypted, "another key", [](Database& d) {
        ExchangeFile::createExportTables(d);
    }).close();

    const struct {
        QString path;
        QString message;
    } cases[] = {
        {book.path("missing.lwd"), "The file does not exist.  Please try again."},
        {text, "\"" + text + "\" is not a Ladlewise recipe file.  Nothing was imported."},
        {partial, "\"" + partial + "\" is not a Ladlewise recipe file.  Nothing was imported."},
        {encrypted, "\"" + encrypted + "\" is not a Ladlewise recipe file.  Nothing was imported."},
    };
    // Taken after all the set-up, and compared after every case, so the first file that changes
    // the book is named by the trace.
    const QStringList before = book.everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(importFailure(book.db, c.path), c.message);
        EXPECT_EQ(book.everything(), before);
    }
}

// Exchange files come from other people: a file whose schema is anything but the two tables of an export
// (plain indexes allowed) is refused before a row is read.
TEST(ExchangeFile, CraftedFilesAreRefused) {
    BookFixture source;
    fillSource(source);
    BookFixture book;
    book.setCounter("3");
    const QStringList before = book.everything();
    // Each change holds one or more SQL statements, one per line, which are run on a fresh export.
    // The view offers the same nine field names as the real table, so comparing names is not
    // enough to refuse it.
    const struct {
        const char* name;
        QString change;
        bool refused;
    } cases[] = {
        {"a view named DB_Dir",
         "DROP TABLE DB_Dir\nCREATE VIEW DB_Dir AS SELECT '1' AS ID_Number, 'Soups' AS Category, 'T' AS "
         "Title, "
         "'' AS Author, '' AS Servings, '' AS Rating, '' AS Directions, '' AS Image, '' AS Difficulty",
         true},
        {"a trigger", "CREATE TRIGGER t AFTER INSERT ON DB_Ingr BEGIN DELETE FROM DB_Dir; END", true},
        {"an extra table", "CREATE TABLE Extra (x)", true},
        {"a missing field",
         "DROP TABLE DB_Ingr\nCREATE TABLE DB_Ingr (ID_Number, Amount, Measurement, Ingredients)", true},
        {"an extra field", "ALTER TABLE DB_Dir ADD COLUMN Secret", true},
        {"an index on an expression", "CREATE INDEX byTitle ON DB_Dir (lower(Title))", true},
        {"a partial index", "CREATE INDEX byTitle ON DB_Dir (Title) WHERE Title <> ''", true},
        {"a plain index", "CREATE UNIQUE INDEX \"by\"\"Title\" ON DB_Ingr (Ingredients, ID_Number)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = source.path(QString::fromLatin1(c.name) + ".lwd");
        // Exporting anew for every case keeps the changes from piling up, so a refusal belongs to
        // the one change named in the trace.
        ExchangeFile::exportDatabaseFile(source.db, path);
        Database crafted = Database::open(path);
        for (const QString& statement : c.change.split("\n")) {
            crafted.execute(statement);
        }
        crafted.close();
        if (c.refused) {
            EXPECT_EQ(importFailure(book.db, path),
                      "\"" + path + "\" is not a Ladlewise recipe file.  Nothing was imported.");
            EXPECT_EQ(book.everything(), before);
        } else {
            // The accepted index has a quote character in its name, which must not upset the
            // check. This case changes the book while the snapshot was taken once before the loop,
            // so accepted cases have to stay after the refused ones.
            EXPECT_EQ(ExchangeFile::importRecipeFile(book.db, path), 2);
        }
    }
}

TEST(ExchangeFile, AnImportThatFailsPartWayLeavesTheBookUnchanged) {
    BookFixture source;
    fillSource(source);
    // The line belongs to the second recipe, and the rows of recipe 17 would be accepted, so an
    // import that did not undo its work could leave some of them behind.
    source.addLine({"18", "1", "", "poison", ""});
    const QString path = source.path("all.lwd");
    ExchangeFile::exportDatabaseFile(source.db, path);

    BookFixture book;
    book.setCounter("3");
    // RAISE(ABORT) takes back only the statement that fired the trigger and leaves the transaction
    // open. Earlier inserts therefore disappear only if the import itself rolls back.
    book.db.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON DB_Ingr WHEN NEW.Ingredients = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = book.everything();
    EXPECT_TRUE(importFailure(book.db, path).endsWith("Nothing was imported."));
    EXPECT_EQ(book.everything(), before);
}

TEST(ExchangeFile, AWriteProtectedTargetIsNotReplaced) {
    BookFixture book;
    const QString target = book.path("locked.lwd");
    BookFixture::writeFile(target, "locked");
    // Only the file is made read-only, not its folder. On POSIX systems renaming a new file over
    // it would still be allowed, so the export has to look at the target's own permission.
    QFile::setPermissions(target, QFile::ReadOwner);
    EXPECT_THROW(ExchangeFile::exportDatabaseFile(book.db, target), InterchangeError);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("locked"));
}

}  // namespace
