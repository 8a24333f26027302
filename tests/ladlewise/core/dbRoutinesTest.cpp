/*
 * Runs dbRoutines on real book files in the test folder and reads the tables back to see what was
 * stored. createOrOpenDatabase sets the shared recipeDB and ingredientRS, and the later steps of a
 * test work through those globals, so it has to succeed first. Where a failure is provoked, the
 * tests look at the returned flag or error, at the reason text and at what is left in the file or
 * table.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

#include "ProgramFixture.h"
#include "core/LadlewiseSettings.h"
#include "dao/DaoError.h"

using namespace platform::dao;
using namespace dbRoutines;

namespace {

struct DbRoutinesTest : ProgramFixture {
    // Reads from the row the set stands on to its end; an empty table gives an empty list, which
    // then fails or passes like any other value.
    static QStringList column(Recordset rs, int field) {
        QStringList values;
        for (; !rs.eof(); rs.moveNext()) {
            values << rs.text(field);
        }
        return values;
    }
};

QStringList fieldNames(const TableDef& table) {
    QStringList names;
    for (const FieldDef& f : table.fields) {
        names << f.name;
    }
    return names;
}

}  // namespace

TEST_F(DbRoutinesTest, TheFirstStartCreatesTheEncryptedBookWithItsSchemaAndCategories) {
    ASSERT_TRUE(createOrOpenDatabase(bookPath(), defaultCategories()));
    EXPECT_EQ(recipeDB.tableNames(), (QStringList{"ID_Nums", "DB_Cat", "DB_Ingr", "DB_Dir", "email_Info"}));
    const struct {
        const char* table;
        QStringList fields;
        FieldType type;  // of every field but the first
        FieldType firstType;
    } tables[] = {
        {"ID_Nums", {"ID_NUMBER"}, FieldType::Memo, FieldType::Memo},
        {"DB_Cat", {"autoincr", "Categories"}, FieldType::Memo, FieldType::Long},
        {"DB_Ingr",
         {"ID_Number", "Amount", "Measurement", "Ingredients", "Item_Num"},
         FieldType::Memo,
         FieldType::Memo},
        {"DB_Dir",
         {"ID_Number", "Category", "Title", "Author", "Servings", "Rating", "Directions", "Image",
          "Difficulty"},
         FieldType::Memo,
         FieldType::Memo},
        {"email_Info",
         {"Email_Number", "rec_Email_Alias", "rec_Email", "rec_Pop", "rec_SMTP", "rec_isDefault",
          "rec_UserName", "rec_Password", "rec_Remem_Password"},
         FieldType::Text,
         FieldType::Long},
    };
    for (const auto& t : tables) {
        const TableDef def = recipeDB.tableDef(QString::fromLatin1(t.table));
        EXPECT_EQ(fieldNames(def), t.fields) << t.table;
        for (size_t i = 0; i < def.fields.size(); ++i) {
            EXPECT_EQ(def.fields[i].type, i == 0 ? t.firstType : t.type) << t.table << " " << i;
            // True for four tables and false for ID_Nums, whose single field must not allow
            // zero-length text.
            EXPECT_EQ(def.fields[i].allowZeroLength, QLatin1String(t.table) != QLatin1String("ID_Nums"));
        }
    }
    EXPECT_TRUE(recipeDB.tableDef(QStringLiteral("DB_Cat")).fields[0].autoIncrement);

    const auto index = [](const QString& table, const QString& name) {
        for (const IndexDef& i : recipeDB.indexes(table)) {
            if (i.name == name) {
                return i.fields;
            }
        }
        return QStringList();
    };
    EXPECT_EQ(index(QStringLiteral("email_Info"), QStringLiteral("email_acct_name")),
              QStringList{"rec_Email_Alias"});
    EXPECT_EQ(index(QStringLiteral("DB_Cat"), QStringLiteral("catName")), QStringList{"Categories"});

    EXPECT_EQ(column(recipeDB.openTable(QStringLiteral("DB_Cat")), 1), defaultCategories());
    EXPECT_EQ(column(recipeDB.openTable(QStringLiteral("DB_Cat")), 0),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // No counter row exists until a first number is asked for; nextRecipeNumber then answers 1 and
    // adds it.
    EXPECT_EQ(recipeDB.openTable(QStringLiteral("ID_Nums")).recordCount(), 0);

    // Lines can be added at once through the shared ingredient table.
    ingredientRS.addNew();
    ingredientRS.setValue(0, QStringLiteral("1"));
    ingredientRS.setValue(3, QStringLiteral("flour"));
    ingredientRS.update();
    EXPECT_EQ(column(recipeDB.openTable(QStringLiteral("DB_Ingr")), 3), QStringList{"flour"});

    QFile raw(bookPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with this text in its first 16 bytes, so finding it would
    // mean the book was written in the clear.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
    raw.close();
    // The password is spelled out here, not taken from the settings, so a book made under any
    // other one fails to open.
    EXPECT_EQ(Database::open(bookPath(), QStringLiteral("plumtx748$")).tableNames().size(), 5);
}

TEST_F(DbRoutinesTest, BlankDefaultCategoriesAreSkippedAndOthersStoredAsListed) {
    ASSERT_TRUE(createOrOpenDatabase(
        bookPath(), {QStringLiteral(" Soups "), QStringLiteral("   "), QString(), QStringLiteral("Pies")}));
    // Blankness is judged without the surrounding spaces, yet what is kept is stored with them; of
    // four entries two remain.
    EXPECT_EQ(column(recipeDB.openTable(QStringLiteral("DB_Cat")), 1), (QStringList{" Soups ", "Pies"}));
}

TEST_F(DbRoutinesTest, ALaterStartOpensTheBookWithoutCreatingItAgain) {
    ASSERT_TRUE(createOrOpenDatabase(bookPath(), defaultCategories()));
    recipeDB.execute(QStringLiteral("INSERT INTO DB_Cat (Categories) VALUES (?)"), {QStringLiteral("Meats")});
    recipeDB.close();

    ASSERT_TRUE(createOrOpenDatabase(bookPath(), {QStringLiteral("Never stored")}));
    const QStringList names = column(recipeDB.openTable(QStringLiteral("DB_Cat")), 1);
    // Ten default names and the added one; seeding again with the one-name list would have made
    // twelve.
    EXPECT_EQ(names.size(), 11);
    EXPECT_EQ(names.count(QStringLiteral("Meats")), 2);  // two categories of one name are both kept
    EXPECT_FALSE(names.contains(QStringLiteral("Never stored")));
    EXPECT_TRUE(ingredientRS.isOpen());
}

TEST_F(DbRoutinesTest, ABookThatCannotBeOpenedIsReportedAndLeftAsItWas) {
    ASSERT_TRUE(createOrOpenDatabase(bookPath(), defaultCategories()));
    recipeDB.close();
    // Taken as bytes after the close, so that it can be compared with the file once the open has
    // failed.
    const QByteArray before = [] {
        QFile f(bookPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // The file keeps the password it was made with, so changing the setting alone makes the key
    // wrong for it.
    settings().setValue(QStringLiteral("Options/DatabasePassword"), QStringLiteral("another"));
    settings().sync();
    EXPECT_EQ(LadlewiseSettings::databasePassword(), QStringLiteral("another"));
    QString failure;
    EXPECT_FALSE(createOrOpenDatabase(bookPath(), defaultCategories(), &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("Not a valid password")));
    EXPECT_TRUE(failure.contains(bookPath()));
    EXPECT_FALSE(recipeDB.isOpen());
    QFile after(bookPath());
    after.open(QIODevice::ReadOnly);
    // A refused password must not lead to the book being created anew over the old one.
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(DbRoutinesTest, AFolderThatCannotBeWrittenGetsNoBookAndAReason) {
    // A "folder" that is a file: no rights let a file be made inside it, the superuser's neither.
    const QString notAFolder = ProgramFolder::file(QStringLiteral("notes.txt"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder\n");
    }
    QString failure;
    EXPECT_FALSE(
        createOrOpenDatabase(notAFolder + QStringLiteral("/recipes.lwb"), defaultCategories(), &failure));
    EXPECT_TRUE(failure.contains(notAFolder)) << failure.toStdString();
    EXPECT_FALSE(recipeDB.isOpen());
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a folder\n"));
}

TEST_F(DbRoutinesTest, RecipeNumbersFollowTheLastOneHandedOut) {
    ASSERT_TRUE(createOrOpenDatabase(bookPath(), defaultCategories()));
    // Each call reads the table afresh, and the one-element lists below also show that no second
    // row is added.
    const auto stored = [] { return column(recipeDB.openTable(QStringLiteral("ID_Nums")), 0); };
    EXPECT_EQ(nextRecipeNumber(recipeDB), 1);
    EXPECT_EQ(stored(), QStringList{"1"});
    EXPECT_EQ(nextRecipeNumber(recipeDB), 2);
    EXPECT_EQ(stored(), QStringList{"2"});

    // The counter row alone decides the number: the book has no recipes, and 41 gives 42.
    recipeDB.execute(QStringLiteral("UPDATE ID_Nums SET ID_NUMBER = '41'"));
    EXPECT_EQ(nextRecipeNumber(recipeDB), 42);
    EXPECT_EQ(stored(), QStringList{"42"});

    {
        // Leaving the block without a commit rolls back, so the 43 written inside turns into 42
        // again.
        Transaction abandoned(recipeDB);
        EXPECT_EQ(nextRecipeNumber(recipeDB), 43);
    }
    EXPECT_EQ(stored(), QStringList{"42"});  // a recipe that was not stored used up no number

    recipeDB.execute(QStringLiteral("UPDATE ID_Nums SET ID_NUMBER = 'forty'"));
    // Text that is no number raises an error and is kept, not treated as 0 and overwritten.
    EXPECT_EQ(errorOf([] { nextRecipeNumber(recipeDB); }), platform::dao::err::TypeConversion);
    EXPECT_EQ(stored(), QStringList{"forty"});
}

TEST_F(DbRoutinesTest, TwoProgramsOnOneBookNeverGetTheSameNumber) {
    ASSERT_TRUE(createOrOpenDatabase(bookPath(), defaultCategories()));
    Database other = Database::open(bookPath(), LadlewiseSettings::databasePassword());
    std::atomic<qint32> otherNumber{0};
    // Begun before the number is taken, so the counter's new value stays uncommitted, and the book
    // locked for the other writer, until commit.
    Transaction storing(recipeDB);
    const qint32 mine = nextRecipeNumber(recipeDB);
    std::thread second([&] { otherNumber = nextRecipeNumber(other); });
    // Long enough for the thread to reach its call; without the wait for the lock it would have a
    // number by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(otherNumber, 0);  // it waits for the recipe being stored
    // Must come before the join, since the thread cannot finish while this transaction holds it
    // up.
    storing.commit();
    second.join();
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(otherNumber, 2);
}

TEST_F(DbRoutinesTest, DeletingTheCurrentRecipeTakesItsLinesAlong) {
    ASSERT_TRUE(createOrOpenDatabase(bookPath(), defaultCategories()));
    for (const char* number : {"7", "8"}) {
        recipeDB.execute(
            QStringLiteral("INSERT INTO DB_Dir (ID_Number, Category, Title) VALUES (?, 'Meats', ?)"),
            {QString::fromLatin1(number), QStringLiteral("Roast ") + QLatin1String(number)});
        for (int line = 0; line < 2; ++line) {
            recipeDB.execute(
                QStringLiteral("INSERT INTO DB_Ingr (ID_Number, Ingredients) VALUES (?, 'salt')"),
                {QString::fromLatin1(number)});
        }
    }
    // Lower-case meats has to match the stored Meats, which puts the set on recipe 7, the first of
    // the two.
    recipeSetRS = recipeDB.openRecordset(QStringLiteral("SELECT * FROM DB_Dir WHERE Category = ?"),
                                         {QStringLiteral("meats")});
    EXPECT_TRUE(deleteCurrentRecipe());
    EXPECT_EQ(currentRecipeID, 7);
    EXPECT_EQ(column(recipeDB.openTable(QStringLiteral("DB_Dir")), 0), QStringList{"8"});
    EXPECT_EQ(column(recipeDB.openTable(QStringLiteral("DB_Ingr")), 0), (QStringList{"8", "8"}));
    EXPECT_FALSE(deleteCurrentRecipe());  // the set still stands on the deleted row
    recipeSetRS.close();
    // A closed set gives false too, not an error.
    EXPECT_FALSE(deleteCurrentRecipe());
}
