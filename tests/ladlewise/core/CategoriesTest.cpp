#include <QAction>
#include <QPushButton>

#include "RecipeWindowFixture.h"
#include "core/Categories.h"
#include "core/dbCategories.h"
#include "testsupport/ScriptedDialogs.h"

using platform::MsgResult;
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

    static void keepOnly(const QStringList& names) {
        dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM DB_Cat"));
        for (const QString& name : names) {
            storeCategory(name);
        }
    }

    dbCategories* openDeleteWindow() {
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
    QStringList expected = stored();
    for (const auto& a : answers) {
        ScriptedDialogs dialogs;
        dialogs.answerInput(a.answer);
        w->mnuAdd->trigger();
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Ladlewise");
        EXPECT_EQ(dialogs.records()[0].text, "Enter the name of the new category");
        EXPECT_EQ(dialogs.records()[0].defaultText, "");
        if (a.stored) {
            expected << *a.answer;
        }
        EXPECT_EQ(stored(), expected);
    }
    EXPECT_EQ(items(w->List1),
              (QStringList{"Appetizers", "beef", "Beverages", "Breads, Rolls, & Pastries", "Desserts",
                           "Main Dishes", "Meats", "Miscellaneous", "Poultry", "Say \"cheese\"",
                           "Soups & Salads", "Soups & Salads", "Vegetables"}));
}

TEST_F(CategoriesTest, DeleteAsksThenRemovesEveryCategoryOfTheNameAndKeepsItsRecipes) {
    storeCategory("soups & salads");
    storeCategory("Say \"cheese\"");
    storeRecipe("3", "Soups & Salads", "Borscht");
    w->addNewCategories();
    dbCategories* window = openDeleteWindow();
    EXPECT_EQ(items(window->List1), items(w->List1));
    EXPECT_EQ(window->windowTitle(), "Categories");
    EXPECT_EQ(window->size(), QSize(platform::twips(1815), platform::twips(3210)));

    {
        ScriptedDialogs dialogs;
        dialogs.answerMessage(MsgResult::No);
        clickItem(window->List1, "Soups & Salads");
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_TRUE(dialogs.messages()[0].text.contains("Soups & Salads"));
        EXPECT_TRUE(stored().contains("Soups & Salads"));
    }
    for (const QString& name : {QStringLiteral("Soups & Salads"), QStringLiteral("Say \"cheese\"")}) {
        ScriptedDialogs dialogs;
        dialogs.answerMessage(MsgResult::Yes);
        clickItem(window->List1, name);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        EXPECT_FALSE(stored().contains(name, Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_FALSE(items(window->List1).contains(name, Qt::CaseInsensitive));
        EXPECT_FALSE(items(w->List1).contains(name, Qt::CaseInsensitive));
    }
    EXPECT_EQ(items(window->List1), items(w->List1));
    platform::dao::Recordset recipes = dbRoutines::recipeDB.openRecordset("SELECT Category FROM DB_Dir");
    EXPECT_EQ(recipes.text(0), "Soups & Salads");
}

TEST_F(CategoriesTest, TheLastCategoryIsNeverDeleted) {
    const struct {
        QStringList rows;
        QString chosen;
        QStringList left;
    } cases[] = {
        {{"Only"}, "Only", {"Only"}},
        {{"Twin", "Twin"}, "Twin", {"Twin", "Twin"}},
        {{"Twin", "twin"}, "twin", {"Twin", "twin"}},
        {{"Twin", "Twin", "Other"}, "Twin", {"Other"}},
    };
    for (const auto& c : cases) {
        keepOnly(c.rows);
        platform::forms::unload<dbCategories>();
        dbCategories* window = openDeleteWindow();
        ScriptedDialogs dialogs;
        const bool allowed = c.left != c.rows;
        if (allowed) {
            dialogs.answerMessage(MsgResult::Yes);
        }
        clickItem(window->List1, c.chosen);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        EXPECT_EQ(stored(), c.left) << c.rows.join(',').toStdString();
        if (!allowed) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, "You can not delete the last item in Categories.");
            EXPECT_EQ(dialogs.messages()[0].title, "Ladlewise");
        }
    }
}

TEST_F(CategoriesTest, DeleteWithNothingChosenDoesNothing) {
    dbCategories* window = openDeleteWindow();
    const QStringList before = stored();
    ScriptedDialogs dialogs;
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_EQ(stored(), before);
}

TEST_F(CategoriesTest, TheWindowFollowsAddsAndOkUnloadsIt) {
    dbCategories* window = openDeleteWindow();
    {
        ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("Zucchini"));
        w->mnuAdd->trigger();
    }
    EXPECT_EQ(items(window->List1).last(), "Zucchini");
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(platform::forms::isLoaded<dbCategories>());
}
