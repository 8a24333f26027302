/*
 * Checks adding and deleting recipe categories through the main window's menu and the separate
 * delete window. The program's questions get scripted answers, and results are compared in the
 * category table, the main window's list and the delete window's list. Both lists are copies of
 * the table, so a test that writes to it directly must call addNewCategories, and open the delete
 * window afresh, before its clicks mean anything.
 */
#include <QAction>
#include <QPushButton>

#include "RecipeWindowFixture.h"
#include "core/Categories.h"
#include "core/dbCategories.h"
#include "testsupport/ScriptedDialogs.h"

using platform::ScriptedDialogs;

namespace {

struct CategoriesTest : RecipeWindowFixture {
    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    static QStringList stored() { return Categories::names(dbRoutines::recipeDB); }

    // Stores each name as a row of its own, so repeated names stay repeated.
    static void keepOnly(const QStringList& names) {
        dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM DB_Cat"));
        for (const QString& name : names) {
            storeCategory(name);
        }
    }

    dbCategories* openDeleteWindow() {
        // A disabled menu action ignores trigger(), so the window's controls are enabled first.
        w->makeEmAllEnabled();
        w->mnuDelete->trigger();
        dbCategories* window = platform::forms::loaded<dbCategories>();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        return window;
    }
};

}  // namespace

TEST_F(CategoriesTest, AddStoresTheAnswerAsTypedAndListsItInOrder) {
    const struct {
        std::optional<QString> answer;
        bool stored;
    } answers[] = {
        {std::nullopt, false},  // cancelled
        {QString(), false},
        {QStringLiteral("Soups & Salads"), true},  // already there: stored again
        {QStringLiteral("Say \"cheese\""), true},
        {QStringLiteral("beef"), true},
    };
    w->makeEmAllEnabled();
    // Grows with each stored answer; the table gives names in the order they were added, unlike
    // the sorted List1 below.
    QStringList expected = stored();
    for (const auto& a : answers) {
        // One script for each answer, so that records() holds just the question it answers.
        ScriptedDialogs dialogs;
        dialogs.answerInput(a.answer);
        w->mnuAdd->trigger();
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Ladlewise");
        EXPECT_EQ(dialogs.records()[0].text, "Enter the name of the new category");
        EXPECT_EQ(dialogs.records()[0].defaultText, "");
        // Reading the answer only when it was stored keeps the cancelled case's empty optional
        // from being dereferenced.
        if (a.stored) {
            expected << *a.answer;
        }
        EXPECT_EQ(stored(), expected);
    }
    // Sorted without regard to case, which puts beef between Appetizers and Beverages; the
    // repeated Soups & Salads is listed twice.
    EXPECT_EQ(items(w->List1),
              (QStringList{"Appetizers", "beef", "Beverages", "Breads, Rolls, & Pastries", "Desserts",
                           "Main Dishes", "Meats", "Miscellaneous", "Poultry", "Say \"cheese\"",
                           "Soups & Salads", "Soups & Salads", "Vegetables"}));
}

TEST_F(CategoriesTest, DeleteRemovesEveryCategoryOfTheNameAtOnceAndKeepsItsRecipes) {
    // Differs only in case from the category already there: deleting Soups & Salads must take both
    // rows. The next name tests that quotes come through the delete as well.
    storeCategory("soups & salads");
    storeCategory("Say \"cheese\"");
    storeRecipe("3", "Soups & Salads", "Borscht");
    w->addNewCategories();
    dbCategories* window = openDeleteWindow();
    EXPECT_EQ(items(window->List1), items(w->List1));
    EXPECT_EQ(window->windowTitle(), "Categories");
    EXPECT_EQ(window->size(), QSize(platform::twips(1815), platform::twips(3210)));

    for (const QString& name : {QStringLiteral("Soups & Salads"), QStringLiteral("Say \"cheese\"")}) {
        ScriptedDialogs dialogs;
        clickItem(window->List1, name);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        EXPECT_TRUE(dialogs.records().empty());  // no question asked
        EXPECT_FALSE(stored().contains(name, Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_FALSE(items(window->List1).contains(name, Qt::CaseInsensitive));
        EXPECT_FALSE(items(w->List1).contains(name, Qt::CaseInsensitive));
    }
    EXPECT_EQ(items(window->List1), items(w->List1));
    // The recipe keeps the text of its category even though no such category is left.
    platform::dao::Recordset recipes = dbRoutines::recipeDB.openRecordset("SELECT Category FROM DB_Dir");
    EXPECT_EQ(recipes.text(0), "Soups & Salads");
}

TEST_F(CategoriesTest, OnlyASingleRemainingRowIsNeverDeleted) {
    const struct {
        QStringList rows;
        QString chosen;
        QStringList left;
    } cases[] = {
        {{"Only"}, "Only", {"Only"}},
        // Rows count, not names: two rows of one name that are all there is both go.
        {{"Twin", "Twin"}, "Twin", {}},
        {{"Twin", "twin"}, "twin", {}},
        {{"Twin", "Twin", "Other"}, "Twin", {"Other"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.join(',').toStdString());
        keepOnly(c.rows);
        w->addNewCategories();
        // An open delete window keeps its old list, so it is unloaded for the next opening to read
        // the rows just stored.
        platform::forms::unload<dbCategories>();
        dbCategories* window = openDeleteWindow();
        ScriptedDialogs dialogs;
        clickItem(window->List1, c.chosen);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        EXPECT_EQ(stored(), c.left);
        EXPECT_EQ(items(window->List1).size(), c.left.size());
        EXPECT_EQ(items(w->List1).size(), c.left.size());
        // Two or more rows are deleted without a message, even when, as with Twin and twin, none
        // is left.
        if (c.rows.size() == 1) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, "You can not delete the last item in Categories.");
            EXPECT_EQ(dialogs.messages()[0].title, "Ladlewise");
        } else {
            EXPECT_TRUE(dialogs.records().empty());
        }
    }
}

TEST_F(CategoriesTest, DeleteWithNothingChosenDoesNothing) {
    // A newly opened window has no row chosen, so Delete has no name to work on.
    dbCategories* window = openDeleteWindow();
    const QStringList before = stored();
    ScriptedDialogs dialogs;
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_EQ(stored(), before);
}

TEST_F(CategoriesTest, TheWindowKeepsTheListItLoadedWhenACategoryIsAddedAndOkUnloadsIt) {
    dbCategories* window = openDeleteWindow();
    const QStringList loaded = items(window->List1);
    {
        ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("Zucchini"));
        w->mnuAdd->trigger();
    }
    // Zucchini sorts after the other names, so last() is enough to find it.
    EXPECT_EQ(items(w->List1).last(), "Zucchini");
    EXPECT_EQ(items(window->List1), loaded);
    // Its own Delete reads the table again, and then lists the new one too.
    clickItem(window->List1, "Beverages");
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_EQ(items(window->List1).last(), "Zucchini");
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    // Lets events posted by the click run before the window is looked for.
    QApplication::processEvents();
    EXPECT_FALSE(platform::forms::isLoaded<dbCategories>());
}
