/*
 * Tests the recipe index together with the main window: recipes are written to the book by SQL,
 * the index is told to load them, and a double-click on a line must show that recipe with its
 * category as the set to step through. Because both windows read the same book, several tests
 * change it behind the index's back and check that a stale line does no harm.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "RecipeIndexFixture.h"

using platform::twips;

namespace {

struct RecipeIndexTest : RecipeIndexFixture {
    // Five recipes in a category whose name holds both quote characters, others around them.
    static QString family() { return QStringLiteral("Gran's \"Sunday\" dishes"); }
    // Dish n gets n lines, so the number of grid lines alone tells which dish is shown. The
    // desserts are stored between the dishes, which means that neighbours in the table are not
    // neighbours in the category. With Roast this makes eleven recipes.
    void storeFamilyOfFive() {
        storeRecipeWithLines(10, QStringLiteral("Meats"), QStringLiteral("Roast"), 2);
        for (int i = 0; i < 5; ++i) {
            storeRecipeWithLines(20 + i, family(), QStringLiteral("Dish %1").arg(i + 1), i + 1);
            storeRecipeWithLines(30 + i, QStringLiteral("Desserts"), QStringLiteral("Sweet %1").arg(i + 1),
                                 1);
        }
        // The rows were inserted directly into the book, so the index has to load them before a
        // test can click on them.
        index->continueLoading();
    }
};

}  // namespace

TEST_F(RecipeIndexTest, TheIndexIsShownBesideTheMainWindowAtStartAndListsEveryRecipe) {
    EXPECT_TRUE(index->isVisible());
    EXPECT_EQ(index->windowTitle(), QStringLiteral("Recipe Index"));
    EXPECT_EQ(index->size(), QSize(twips(6945), twips(3165)));
    EXPECT_TRUE(index->windowFlags() & Qt::Tool);
    EXPECT_EQ(index->ListView1->geometry(), platform::twipsRect(0, 0, 6950, 2775));
    // An empty book: nothing to choose.
    EXPECT_EQ(index->Label1->text(), QStringLiteral("Total Recipes:"));
    EXPECT_EQ(index->Label2->text(), QStringLiteral("0"));
    EXPECT_FALSE(index->ListView1->isEnabled());

    // Number 7 is stored before 3, so a list sorted by number would fail the check of stored
    // order. The second insert leaves out difficulty and servings, which gives the two empty cells
    // at the end of its line.
    storeRecipeWithLines(7, QStringLiteral("Meats"), QStringLiteral("Roast"));
    exec(QStringLiteral("INSERT INTO DB_Dir (ID_Number, Category, Title) VALUES ('3', 'Nowhere', 'Odd')"));
    index->continueLoading();

    QStringList headers;
    for (int c = 0; c < 5; ++c) {
        headers << index->ListView1->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headers, (QStringList{"dbNum", "Category", "Title", "Difficulty", "Servings"}));
    EXPECT_TRUE(index->ListView1->isColumnHidden(0));
    EXPECT_EQ(index->ListView1->columnWidth(1), twips(2150));
    EXPECT_EQ(index->ListView1->columnWidth(2), twips(2300));
    // Stored order; a category without a row in DB_Cat is listed like any other; no value shows empty.
    EXPECT_EQ(listed(), (QStringList{"7|Meats|Roast|Easy|4", "3|Nowhere|Odd||"}));
    EXPECT_EQ(index->Label2->text(), QStringLiteral("2"));
    EXPECT_TRUE(index->ListView1->isEnabled());
}

TEST_F(RecipeIndexTest, ADoubleClickShowsThatRecipeWithItsCategoryAsTheSet) {
    storeFamilyOfFive();
    // Editing is off before the double-click, so the enabled controls checked later are its doing.
    ASSERT_FALSE(w->Command1->isEnabled());

    openFromIndex(QStringLiteral("22"));

    EXPECT_EQ(w->Text4->text(), QStringLiteral("22"));
    EXPECT_EQ(w->Text5->text(), family());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Dish 3"));
    EXPECT_EQ(w->Text2->toPlainText(), QStringLiteral("Directions of Dish 3"));
    EXPECT_EQ(w->Text3->text(), QStringLiteral("Cook"));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("4"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("Easy"));
    EXPECT_EQ(gridLines(), (QStringList{"1|g|Dish 3 line 1", "2|g|Dish 3 line 2", "3|g|Dish 3 line 3"}));
    // The count is the size of the category, not the recipe's place in it.
    EXPECT_EQ(w->Label7->text(), QStringLiteral("5"));
    EXPECT_EQ(dbRoutines::currentRecipeID, 22);
    for (QWidget* control : std::initializer_list<QWidget*>{w->Command1, w->Command3, w->Command4,
                                                            w->Command5, w->Text1, w->toolbarButton(4)}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    // The set goes on from the chosen recipe.
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    // In the table, recipe 32 from Desserts follows 22, but Next goes to 23, the next one in the
    // same category, with its four lines.
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Dish 4"));
    EXPECT_EQ(gridLines().size(), 4);
    EXPECT_EQ(dbRoutines::currentRecipeID, 23);
}

TEST_F(RecipeIndexTest, ARecipeShownAfterALongerOneLeavesNoLinesOfIt) {
    storeFamilyOfFive();
    // Dish 5 fills five rows and Roast two. gridLines drops only empty rows at the end, so
    // anything left in rows 3 to 5 would appear in the result.
    openFromIndex(QStringLiteral("24"));
    ASSERT_EQ(gridLines().size(), 5);
    openFromIndex(QStringLiteral("10"));
    EXPECT_EQ(gridLines(), (QStringList{"1|g|Roast line 1", "2|g|Roast line 2"}));
    EXPECT_EQ(w->Label7->text(), QStringLiteral("1"));
}

TEST_F(RecipeIndexTest, AnEntryWhoseRecipeIsGoneOrMovedShowsNoRecipeAndAllowsNoUpdate) {
    const struct {
        const char* what;
        const char* change;
    } cases[] = {
        {"deleted", "DELETE FROM DB_Dir WHERE ID_Number = '22'"},
        {"moved to another category", "UPDATE DB_Dir SET Category = 'Meats' WHERE ID_Number = '22'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own book, as the first one deletes recipe 22. SetUp also fetches the
        // index window again, because reset unloaded the old one.
        reset();
        SetUp();
        storeFamilyOfFive();
        // A recipe is shown first so that the boxes and the grid hold something that the stale
        // entry must clear.
        openFromIndex(QStringLiteral("20"));
        ASSERT_EQ(w->Text1->text(), QStringLiteral("Dish 1"));
        // Another program changes the book after the index was filled.
        exec(QString::fromLatin1(c.change));

        // The index still has its line for 22, since the change went straight to the book; without
        // that line the helper would report a failure.
        openFromIndex(QStringLiteral("22"));

        for (QLineEdit* box : {w->Text1, w->Text3, w->Text4, w->Text5, w->Text7}) {
            EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        }
        EXPECT_EQ(w->Text2->toPlainText(), QString());
        EXPECT_EQ(gridLines(), QStringList());
        EXPECT_FALSE(w->Command3->isEnabled());
        // With the set at its end there is no current record that an update could write to.
        EXPECT_TRUE(dbRoutines::recipeSetRS.eof());
        // The index shows the book as it is now.
        EXPECT_EQ(index->Label2->text(), QString::number(listed().size()));
        // After the deletion ten recipes remain. After the move there are still eleven, but the
        // line of 22 now names Meats, so the old text is gone in both cases.
        EXPECT_FALSE(listed().contains(QStringLiteral("22|%1|Dish 3|Easy|4").arg(family())));
    }
}

// Unlike the test before, no recipe has been shown yet, so the controls start disabled and a
// failed lookup must not enable them.
TEST_F(RecipeIndexTest, AStaleEntryBeforeAnyChoiceLeavesEditingOff) {
    storeFamilyOfFive();
    exec(QStringLiteral("DELETE FROM DB_Dir WHERE ID_Number = '21'"));
    openFromIndex(QStringLiteral("21"));
    for (QWidget* control : std::initializer_list<QWidget*>{w->Command1, w->Command3, w->Command5, w->Text1,
                                                            w->toolbarButton(4)}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_EQ(w->Text1->text(), QString());
}

TEST_F(RecipeIndexTest, TheToolbarShowsTheIndexAgainAfterItWasClosed) {
    storeRecipeWithLines(7, QStringLiteral("Meats"), QStringLiteral("Roast"));
    // Closing the window unloads it.
    index->close();
    QApplication::processEvents();
    ASSERT_FALSE(platform::forms::isLoaded<RecipeListFRM>());
    QTest::mouseClick(w->toolbarButton(5), Qt::LeftButton);
    // The old pointer refers to the closed window, so it has to be replaced before the index is
    // used again. The new window must list the book without a call to continueLoading.
    index = platform::forms::loaded<RecipeListFRM>();
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->isVisible());
    EXPECT_EQ(listed(), QStringList{"7|Meats|Roast|Easy|4"});
}
