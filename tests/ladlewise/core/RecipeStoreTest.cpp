/*
 * Checks how recipes are added, updated, found and listed in a real book file, by comparing stored
 * rows before and after each call. The helpers write rows directly with SQL and read them back as
 * joined text, so the results do not depend on the code under test. RecipeStore works on state
 * shared through dbRoutines: the open database, the chosen category's record set and the current
 * recipe number. A test therefore stores its recipes first, then chooses a category, then moves
 * the set to the row it needs. Failures are provoked by a database trigger, and the whole book is
 * compared to show that nothing was left half written.
 */
#include "ProgramFixture.h"
#include "core/RecipeStore.h"
#include "dao/Database.h"

using platform::dao::Recordset;
using RecipeBrowser::Recipe;
using RecipeStore::GridLine;

namespace {

struct RecipeStoreTest : ProgramFixture {
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dbRoutines::createOrOpenDatabase(bookPath(), dbRoutines::defaultCategories()));
    }

    static void exec(const QString& sql, const QVariantList& params = {}) {
        dbRoutines::recipeDB.execute(sql, params);
    }

    // Every row of a query, its fields joined by "|" (Null as "~").
    static QStringList rows(const QString& sql, const QVariantList& params = {}) {
        Recordset rs = dbRoutines::recipeDB.openRecordset(sql, params);
        QStringList out;
        while (!rs.eof()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                // Null and empty text must stay apart: a column left out of an INSERT reads "~",
                // while an empty field saved by RecipeStore reads as nothing between two bars.
                fields << (Recordset::isNull(rs.value(i)) ? QStringLiteral("~") : rs.text(i));
            }
            out << fields.join(QLatin1Char('|'));
            rs.moveNext();
        }
        return out;
    }
    // A snapshot of the four tables in rowid order, including the number counter in ID_Nums.
    // Comparing two of them shows changed values as well as added, lost or reordered rows.
    static QStringList wholeBook() {
        QStringList all;
        for (const char* table : {"ID_Nums", "DB_Dir", "DB_Ingr", "DB_Cat"}) {
            // A table name cannot be bound as a parameter, so it is put into the text; the names
            // come from the fixed list above.
            all << rows(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QLatin1String(table)));
        }
        return all;
    }
    static QStringList linesOf(const QString& number) {
        return rows(QStringLiteral("SELECT Amount, Measurement, Ingredients, Item_Num FROM DB_Ingr WHERE "
                                   "ID_Number = ? ORDER BY rowid"),
                    {number});
    }

    // Recipes 1 "Roast" and 2 "Stew" in Meats (two lines each), 3 "Fizz" in Beverages; counter at 41.
    static void storeThreeRecipes() {
        // The counter holds the last number given out, so the next recipe added gets 42, although
        // the highest stored number is 3.
        exec(QStringLiteral("INSERT INTO ID_Nums (ID_NUMBER) VALUES ('41')"));
        exec(
            QStringLiteral("INSERT INTO DB_Dir (ID_Number, Category, Title, Image) VALUES "
                           "('1', 'Meats', 'Roast', 'r.gif'), ('2', 'Meats', 'Stew', 's.gif'), "
                           "('3', 'Beverages', 'Fizz', 'f.gif')"));
        // The lines of recipes 1 and 2 are interleaved, so code that replaced neighbouring rows
        // instead of filtering by ID_Number would be noticed.
        exec(
            QStringLiteral("INSERT INTO DB_Ingr (ID_Number, Ingredients, Item_Num) VALUES "
                           "('1', 'beef', '1'), ('2', 'lamb', '1'), ('1', 'salt', '2'), ('2', 'leek', '3')"));
    }
    static void chooseCategory(const QString& category) {
        dbRoutines::recipeSetRS = RecipeBrowser::openCategory(dbRoutines::recipeDB, category);
    }
    // Any write of a line "boom" fails, as a full disk or a lost lock would.
    static void failLinesNamedBoom() {
        // ABORT undoes just the failing statement and leaves an open transaction open. Lines
        // written earlier in the same call vanish only if RecipeStore rolls back itself. The
        // trigger watches INSERT on DB_Ingr alone, so other writes still succeed.
        exec(
            QStringLiteral("CREATE TRIGGER refuseBoom BEFORE INSERT ON DB_Ingr WHEN NEW.Ingredients = 'boom' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }

    // The fields follow the column order of DB_Dir. The number is empty because the store decides
    // it, the image is empty to bring in the placeholder, and the spaces around the title must
    // survive storing.
    static Recipe pie() {
        return Recipe{"", "Desserts", " Apple pie ", "Gran", "6", "5", "Bake.\nCool.", "", "Hard"};
    }
};

}  // namespace

TEST_F(RecipeStoreTest, AddStoresTheRecipeWithItsLinesAndMakesItCurrent) {
    storeThreeRecipes();
    chooseCategory(QStringLiteral("Meats"));
    // The first value is the grid row, which is stored as Item_Num with its gaps (2, 5, 7, 140)
    // and not renumbered. One filled cell is enough for a line to be kept.
    const std::vector<GridLine> lines = {
        {2, "1", "cup", "flour"}, {5, " 2 ", "", "eggs "}, {7, "", "pinch", ""}, {140, "", "", "love"}};

    EXPECT_EQ(RecipeStore::addRecipe(pie(), lines), 42);

    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ID_Nums")), QStringList{"42"});
    // The empty image was replaced by the placeholder picture's path; the other fields are stored
    // exactly as given.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DB_Dir WHERE ID_Number = '42'")),
              QStringList{"42|Desserts| Apple pie |Gran|6|5|Bake.\nCool.|" +
                          ProgramFolder::placeholderPicture() + "|Hard"});
    // Cells left empty are stored as empty text, not Null, and the spaces in " 2 " and "eggs " are
    // kept.
    EXPECT_EQ(linesOf("42"), (QStringList{"1|cup|flour|2", " 2 ||eggs |5", "|pinch||7", "||love|140"}));
    EXPECT_EQ(dbRoutines::currentRecipeID, 42);
    // The new recipe joins the set of another category and is its current row.
    EXPECT_EQ(dbRoutines::recipeSetRS.recordCount(), 3);
    EXPECT_EQ(dbRoutines::recipeSetRS.text(QStringLiteral("Title")), QStringLiteral(" Apple pie "));
}

TEST_F(RecipeStoreTest, BlankLinesAreLeftOutButTabsAndLineBreaksCount) {
    EXPECT_TRUE(RecipeStore::isBlankLine({1, "", "   ", " "}));
    EXPECT_FALSE(RecipeStore::isBlankLine({1, "", "\t", ""}));
    EXPECT_FALSE(RecipeStore::isBlankLine({1, "", "", "\n"}));
    chooseCategory(QStringLiteral("Meats"));
    // The line of spaces in row 1 is dropped and the tab in row 3 is kept, still as item 3. With
    // no counter set beforehand, the recipe gets number 1.
    RecipeStore::addRecipe(pie(), {{1, " ", "  ", ""}, {3, "", "\t", ""}});
    EXPECT_EQ(linesOf("1"), QStringList{"|\t||3"});
}

TEST_F(RecipeStoreTest, AddWithoutAnOpenSetStartsTheSetOfTheRecipesCategory) {
    storeThreeRecipes();
    ASSERT_FALSE(dbRoutines::recipeSetRS.isOpen());
    Recipe fields = pie();
    fields.category = QStringLiteral("Meats");
    // With no set open, the one for Meats is opened after storing: Roast, Stew and the new recipe
    // make 3 rows, and the set stands on number 42.
    RecipeStore::addRecipe(fields, {});
    ASSERT_TRUE(dbRoutines::recipeSetRS.isOpen());
    EXPECT_EQ(dbRoutines::recipeSetRS.recordCount(), 3);
    EXPECT_EQ(dbRoutines::recipeSetRS.text(0), QStringLiteral("42"));
}

TEST_F(RecipeStoreTest, AFailedAddLeavesTheBookAndTheSetAsTheyWere) {
    storeThreeRecipes();
    chooseCategory(QStringLiteral("Meats"));
    dbRoutines::recipeSetRS.moveLast();
    failLinesNamedBoom();
    // Taken after the trigger is created and before the add, so a difference can come only from
    // the failed call.
    const QStringList before = wholeBook();

    // The trigger accepts "sugar" and refuses "boom", so the failure comes after the recipe has
    // begun to be stored. The error reaches the caller instead of being swallowed.
    EXPECT_NE(errorOf([] { RecipeStore::addRecipe(pie(), {{1, "", "", "sugar"}, {2, "", "", "boom"}}); }), 0);

    EXPECT_EQ(wholeBook(), before);
    EXPECT_EQ(dbRoutines::recipeSetRS.recordCount(), 2);
    EXPECT_EQ(dbRoutines::recipeSetRS.text(QStringLiteral("Title")), QStringLiteral("Stew"));
    EXPECT_EQ(dbRoutines::currentRecipeID, 0);
    // The number was not used up.
    EXPECT_EQ(RecipeStore::addRecipe(pie(), {}), 42);
}

// The fields carry no number, so the row to rewrite is taken from the set's current row, here
// recipe 2 after moveLast. Its old lines "lamb" and "leek" must be gone and the other recipes
// untouched.
TEST_F(RecipeStoreTest, UpdateRewritesTheCurrentRecipeAndReplacesItsLines) {
    storeThreeRecipes();
    chooseCategory(QStringLiteral("Meats"));
    dbRoutines::recipeSetRS.moveLast();
    Recipe fields = pie();
    // Differs from the stored "Meats" in case alone; it is written as given, and the set still
    // shows the recipe afterwards.
    fields.category = QStringLiteral("meats");
    fields.image = QStringLiteral("/pictures/stew one.jpg");

    ASSERT_TRUE(RecipeStore::updateCurrentRecipe(fields, {{4, "3", "lb", "mutton"}, {9, "", "", "thyme"}}));

    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DB_Dir ORDER BY rowid")),
              (QStringList{"1|Meats|Roast|~|~|~|~|r.gif|~",
                           "2|meats| Apple pie |Gran|6|5|Bake.\nCool.|/pictures/stew one.jpg|Hard",
                           "3|Beverages|Fizz|~|~|~|~|f.gif|~"}));
    EXPECT_EQ(linesOf("2"), (QStringList{"3|lb|mutton|4", "||thyme|9"}));
    EXPECT_EQ(linesOf("1"), (QStringList{"~|~|beef|1", "~|~|salt|2"}));
    EXPECT_EQ(dbRoutines::currentRecipeID, 2);
    EXPECT_FALSE(dbRoutines::ingredientQueryRS.isOpen());
    EXPECT_EQ(dbRoutines::recipeSetRS.text(QStringLiteral("Title")), QStringLiteral(" Apple pie "));
}

// updateCurrentRecipe reports failure by returning false, where addRecipe lets the error out. Only
// the last case has the trigger, so in the others the refusal comes from the missing current row
// and not from the line "boom".
TEST_F(RecipeStoreTest, UpdateWithoutACurrentRecipeOrWithAFailingWriteChangesNothing) {
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"an empty category", [] { chooseCategory(QStringLiteral("Poultry")); }},
        {"no set chosen", [] {}},
        {"a set past its last row",
         [] {
             chooseCategory(QStringLiteral("Meats"));
             dbRoutines::recipeSetRS.moveLast();
             // One step beyond the last row puts the set at its end, where there is no row to
             // update.
             dbRoutines::recipeSetRS.moveNext();
         }},
        {"a deleted recipe",
         [] {
             chooseCategory(QStringLiteral("Meats"));
             dbRoutines::deleteCurrentRecipe();
         }},
        {"a closed set",
         [] {
             chooseCategory(QStringLiteral("Meats"));
             dbRoutines::recipeSetRS.close();
         }},
        {"a line that cannot be written",
         [] {
             chooseCategory(QStringLiteral("Meats"));
             failLinesNamedBoom();
         }},
    };
    // The check after the loop reads the set left by the last case, so the refused write has to
    // stay last in the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trigger and the deleted recipe would carry over into the next case, so each one
        // begins with a new book.
        reset();
        SetUp();
        storeThreeRecipes();
        c.arrange();
        // No stored recipe has number 7, so a changed value shows that a refused update still made
        // some recipe current.
        dbRoutines::currentRecipeID = 7;
        const QStringList before = wholeBook();

        EXPECT_FALSE(RecipeStore::updateCurrentRecipe(pie(), {{1, "", "", "sugar"}, {2, "", "", "boom"}}));

        EXPECT_EQ(wholeBook(), before);
        EXPECT_EQ(dbRoutines::currentRecipeID, 7);
    }
    // After a refused write the set still reads the recipe as stored.
    EXPECT_EQ(dbRoutines::recipeSetRS.text(QStringLiteral("Title")), QStringLiteral("Roast"));
}

TEST_F(RecipeStoreTest, RecipesAreFoundByCategoryAndNumberWhateverTheirQuotes) {
    const QString category = QStringLiteral("Mom's \"best\" [dishes]");
    // The category goes in as a parameter, so its apostrophe, double quotes and brackets need no
    // escaping. The lookup by category has to cope with them in the same way.
    exec(QStringLiteral(
             "INSERT INTO DB_Dir (ID_Number, Category, Title) VALUES ('5', ?, 'A'), ('6', 'Meats', 'B'), "
             "('7', ?, 'C')"),
         {category, category});
    chooseCategory(category);
    EXPECT_EQ(dbRoutines::recipeSetRS.recordCount(), 2);
    ASSERT_TRUE(RecipeStore::moveToRecipe(dbRoutines::recipeSetRS, QStringLiteral("7")));
    EXPECT_EQ(dbRoutines::recipeSetRS.text(2), QStringLiteral("C"));
    // Recipe 6 exists but belongs to Meats, so it is not in this set. A failed move does not
    // return to the earlier row; it leaves the set at its end.
    EXPECT_FALSE(RecipeStore::moveToRecipe(dbRoutines::recipeSetRS, QStringLiteral("6")));
    EXPECT_TRUE(dbRoutines::recipeSetRS.eof());
}

TEST_F(RecipeStoreTest, TheIndexListsEveryRecipeInStoredOrder) {
    // Number 9 is stored before 3, so sorting by number would show up as a changed order. The Null
    // difficulty and servings come back as empty text.
    exec(
        QStringLiteral("INSERT INTO DB_Dir (ID_Number, Category, Title, Difficulty, Servings) VALUES "
                       "('9', 'Meats', 'Roast', 'Easy', '4'), ('3', 'Soups & Salads', 'Broth', NULL, NULL)"));
    QStringList listed;
    for (const RecipeStore::IndexEntry& e : RecipeStore::allRecipes()) {
        listed << QStringList{e.number, e.category, e.title, e.difficulty, e.servings}.join(QLatin1Char('|'));
    }
    EXPECT_EQ(listed, (QStringList{"9|Meats|Roast|Easy|4", "3|Soups & Salads|Broth||"}));
}
