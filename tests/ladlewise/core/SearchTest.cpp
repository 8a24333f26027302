// The recipe searches on a small book with awkward texts and Null fields, and the search window driven
// by typing, tab changes, the term list and double-clicks.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "SmallRecipeBook.h"
#include "core/RecipeSearch.h"
#include "core/dbRoutines.h"
#include "core/searchFRM.h"
#include "forms/Forms.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

// An invalid QVariant, which is bound as SQL Null and so differs from the empty texts in the rows
// below.
const QVariant null;

// Stored in this order; numbers 1 to 6.
const std::vector<RecipeRow> kRecipes{
    {"1", "Meats", "Beef Stew", "Ann", "4", "1", "Simmer.", null, "Easy"},
    {"2", "Poultry", "Chicken 50% Off", "Bob", "14", "10", "Roast.", null, "Medium"},
    {"3", "Desserts", "Mom's Pie", null, "4-6", "3", "Bake.", null, "Hard"},
    {"4", "Meats", "Pork_Chops [Grilled] #1", "Ann", null, "5", "Grill.", null, null},
    {"5", "Soups & Salads", "", "Cy", "2", "2", "Stir.", null, "Easy"},
    {"6", null, "Plain Toast", "Di", "1", "4", "Toast.", null, "Easy"},
};

// Recipe 4 has no lines at all, and recipe 5 has one Null and one empty ingredient. These two
// decide what an empty search term finds.
const std::vector<IngredientRow> kLines{
    {"1", "2", "", "Eggs, beaten"},
    {"1", "1", "cup", "flour"},
    {"2", "3", "", "eggs"},
    {"3", "1", "tsp", "salt"},
    {"3", "1", "tsp", "garlic salt"},
    {"5", "", "", null},
    {"5", "", "", ""},
    {"6", "1", "slice", "bread"},
};

// Keeps the order of the hits, so comparing the result checks the order as well as the content.
QStringList numbers(const std::vector<RecipeSearch::Hit>& hits) {
    QStringList result;
    for (const RecipeSearch::Hit& hit : hits) {
        result << hit.number;
    }
    return result;
}

// Opens a new small book for each test through the shared dbRoutines state. The two categories
// passed in are the book's own, and "Meats" is also one of the built-in names the search window
// offers.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        openSmallRecipeBook(dir.filePath(QStringLiteral("recipes.lwb")), kRecipes, kLines,
                            {QStringLiteral("Meats"), QStringLiteral("Family Favourites")});
    }
    // The windows are unloaded before the book is closed, because they work on the shared
    // database.
    void TearDown() override {
        platform::forms::unloadAll();
        modMultiPgPreview::printPreview.reset();
        closeSmallRecipeBook();
    }

    // Returns the numbers in the order they were reported. A search that runs to its end returns
    // true, and without a progress callback nothing here can stop it.
    static QStringList ingredientSearch(const QStringList& terms) {
        QStringList found;
        EXPECT_TRUE(RecipeSearch::byIngredients(dbRoutines::recipeDB, terms,
                                                [&](const RecipeSearch::Hit& hit) { found << hit.number; }));
        return found;
    }

    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(SearchTest, NameSearchMatchesContainedTextWithOnlyStarAndQuestionMarkAsWildcards) {
    struct Case {
        const char* what;
        RecipeSearch::NameCriteria criteria;
        QStringList expected;
    };
    // The criteria are category, title, author, rating, difficulty and servings, in that order;
    // this sets the title and leaves the category at "All".
    const auto title = [](const char* t) {
        RecipeSearch::NameCriteria c{QStringLiteral("All"), QString::fromUtf8(t), {}, {}, {}, {}};
        return c;
    };
    RecipeSearch::NameCriteria meat{QStringLiteral("meat"), {}, {}, {}, {}, {}};
    RecipeSearch::NameCriteria anyAll{QStringLiteral("aLL"), {}, {}, {}, {}, {}};
    // Ratings are compared as text, so "1" is contained in both "1" and "10".
    RecipeSearch::NameCriteria rating{QStringLiteral("All"), {}, {}, QStringLiteral("1"), {}, {}};
    // Found in "4", "14" and "4-6"; recipe 4 has Null servings and cannot match a typed criterion.
    RecipeSearch::NameCriteria servings{QStringLiteral("All"), {}, {}, {}, {}, QStringLiteral("4")};
    RecipeSearch::NameCriteria annEasy{QStringLiteral("All"), {}, QStringLiteral("ann"), {},
                                       QStringLiteral("EAS"), {}};
    RecipeSearch::NameCriteria noCategory{QStringLiteral(""), {}, {}, {}, {}, {}};
    // An empty criterion must not filter at all, or recipes with a Null author, servings or
    // category would drop out. "?" needs at least one character, so recipe 5 with its empty title
    // is missing there. "b*w" fits "Beef Stew" from its first letter to its last.
    const std::vector<Case> cases{
        {"nothing typed finds every recipe, Null fields too", title(""), {"1", "2", "3", "4", "5", "6"}},
        {"category typed in small letters", meat, {"1", "4"}},
        {"\"All\" in any case is no criterion", anyAll, {"1", "2", "3", "4", "5", "6"}},
        {"an empty category box matches every category, also none",
         noCategory,
         {"1", "2", "3", "4", "5", "6"}},
        {"rating 1 also finds 10", rating, {"1", "2"}},
        {"servings 4 finds 4, 14 and 4-6", servings, {"1", "2", "3"}},
        {"two criteria at once, any case", annEasy, {"1"}},
        {"\"?\" finds every title of a character or more", title("?"), {"1", "2", "3", "4", "6"}},
        {"\"*\" inside the text", title("b*w"), {"1"}},
        {"letters in any case", title("BEEF"), {"1"}},
        {"a quote is itself", title("'"), {"3"}},
        {"\"%\" is itself", title("%"), {"2"}},
        {"\"_\" is itself", title("_"), {"4"}},
        {"\"[\" is itself", title("["), {"4"}},
        {"a bracketed word is itself", title("[Grilled]"), {"4"}},
        {"\"#\" is itself, not a digit", title("#1"), {"4"}},
        {"\"#\" does not stand for a digit", title("50#"), {}},
        {"nothing matches", title("Quiche"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(numbers(RecipeSearch::byName(dbRoutines::recipeDB, c.criteria)), c.expected);
    }
    const auto hits = RecipeSearch::byName(dbRoutines::recipeDB, title("Pie"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].category, QStringLiteral("Desserts"));
    EXPECT_EQ(hits[0].title, QStringLiteral("Mom's Pie"));
}

TEST_F(SearchTest, BothSearchesListInStoredOrderWhateverTheNumbers) {
    // Stored last, numbered ahead of the others as text.
    dbRoutines::recipeDB.execute(QStringLiteral(
        "INSERT INTO DB_Dir (ID_Number, Category, Title) VALUES ('10', 'Breads', 'Toast Zz')"));
    dbRoutines::recipeDB.execute(
        QStringLiteral("INSERT INTO DB_Ingr (ID_Number, Ingredients) VALUES ('10', 'bread crumbs')"));
    RecipeSearch::NameCriteria toast{QStringLiteral("All"), QStringLiteral("toast"), {}, {}, {}, {}};
    // Sorted by number as text, "10" would come before "6"; stored order puts it last.
    EXPECT_EQ(numbers(RecipeSearch::byName(dbRoutines::recipeDB, toast)), (QStringList{"6", "10"}));
    EXPECT_EQ(ingredientSearch({QStringLiteral("bread")}), (QStringList{"6", "10"}));
}

// The terms may be met by different lines of one recipe: recipe 1 has "Eggs, beaten" in one line
// and "flour" in another. Recipe 2 has eggs but no flour, so the pair leaves it out.
TEST_F(SearchTest, IngredientSearchNeedsEveryTermInSomeLine) {
    struct Case {
        QStringList terms;
        QStringList expected;
    };
    // No terms at all finds all six recipes, even recipe 4 without lines. One empty term is
    // different: it needs a line with some text, so recipe 4 and recipe 5, whose lines are Null
    // and empty, are left out. A term repeated in another case changes nothing.
    const std::vector<Case> cases{
        {{QStringLiteral("egg"), QStringLiteral("flour")}, {"1"}},
        {{QStringLiteral("flour"), QStringLiteral("EGG")}, {"1"}},
        {{QStringLiteral("egg")}, {"1", "2"}},
        {{QStringLiteral("egg"), QStringLiteral("Egg")}, {"1", "2"}},
        {{QStringLiteral("salt")}, {"3"}},
        {{QStringLiteral("garlic salt"), QStringLiteral("salt")}, {"3"}},
        {{}, {"1", "2", "3", "4", "5", "6"}},
        {{QString()}, {"1", "2", "3", "6"}},
        {{QStringLiteral("Eggs, b")}, {"1"}},
        {{QStringLiteral("%")}, {}},
        {{QStringLiteral("butter")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(ingredientSearch(c.terms), c.expected);
    }
}

// The control characters U+0001 and U+0002 are stored in ingredients and in a title, and must
// neither break a match nor get lost. Unlike the name search, this one knows no wildcards: "*" and
// "?" stand for themselves.
TEST_F(SearchTest, IngredientSearchFindsAnyStoredCharacterAndTakesEveryTypedOneLiterally) {
    const QString controls = QStringLiteral("\u0002Pork\u0001chops, grilled");
    const QString punctuated = QStringLiteral("Pork;Chops, \u0001[Grilled]\u0002");
    // Recipe 4 gets two lines, recipes 2 and 6 one each, in addition to the lines from the
    // fixture.
    for (const auto& [number, text] : std::vector<std::pair<QString, QString>>{
             {"4", controls},
             {"4", QStringLiteral("sage\u0002")},
             {"2", QStringLiteral("x\u0001\u0002y")},
             {"6", QStringLiteral("salt; pepper, [to taste] 50% #2*?")}}) {
        dbRoutines::recipeDB.execute(
            QStringLiteral(
                "INSERT INTO DB_Ingr (ID_Number, Amount, Measurement, Ingredients) VALUES (?, '', '', ?)"),
            {number, text});
    }
    dbRoutines::recipeDB.execute(QStringLiteral("UPDATE DB_Dir SET Title = ? WHERE ID_Number = '4'"),
                                 {punctuated});

    struct Case {
        QStringList terms;
        QStringList expected;
    };
    // "t?ste" and "salt*taste" would find recipe 6 if they were patterns, since its line holds
    // "salt" and later "taste". U+0001 directly followed by U+0002 occurs only in recipe 2; recipe
    // 4 has both characters, but never side by side in that order.
    const std::vector<Case> cases{
        {{QStringLiteral("CHOPS")}, {"4"}},
        {{QStringLiteral("chops, grilled"), QStringLiteral("sage")}, {"4"}},
        {{QStringLiteral("pork\u0001chops")}, {"4"}},
        {{QStringLiteral("\u0001\u0002")}, {"2"}},
        {{QStringLiteral("\u0002"), QStringLiteral("y")}, {"2"}},
        {{QStringLiteral("[to taste]")}, {"6"}},
        {{QStringLiteral("50% #2*?"), QStringLiteral("salt; pepper,")}, {"6"}},
        {{QStringLiteral("t?ste")}, {}},
        {{QStringLiteral("salt*taste")}, {}},
        {{QStringLiteral("#")}, {"6"}},
        {{QStringLiteral("[!a]")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(ingredientSearch(c.terms), c.expected);
    }
    // Searches again for whole hits, because the helper keeps just the numbers. The title must
    // come back with its control characters in place.
    std::vector<RecipeSearch::Hit> hits;
    EXPECT_TRUE(RecipeSearch::byIngredients(dbRoutines::recipeDB, {QStringLiteral("sage")},
                                            [&](const RecipeSearch::Hit& hit) { hits.push_back(hit); }));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].number, QStringLiteral("4"));
    EXPECT_EQ(hits[0].category, QStringLiteral("Meats"));
    EXPECT_EQ(hits[0].title, punctuated);
}

TEST_F(SearchTest, IngredientSearchReportsProgressAndCanBeStopped) {
    std::vector<std::pair<int, int>> reports;
    EXPECT_TRUE(RecipeSearch::byIngredients(
        dbRoutines::recipeDB, {QStringLiteral("egg")}, [](const RecipeSearch::Hit&) {},
        [&](int walked, int total) {
            reports.emplace_back(walked, total);
            return true;
        }));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), std::make_pair(0, 6));
    EXPECT_EQ(reports.back(), std::make_pair(6, 6));

    int hits = 0;
    // The callback refuses to go on at the first report, which comes before the first hit. Without
    // terms all six recipes would match, so a count of 0 shows that the search stopped at once,
    // and the result is false.
    EXPECT_FALSE(RecipeSearch::byIngredients(
        dbRoutines::recipeDB, {}, [&](const RecipeSearch::Hit&) { ++hits; }, [](int, int) { return false; }));
    EXPECT_EQ(hits, 0);
}

// Adds the search window to the small book. The base SetUp has to run first, because the window
// reads its categories from the open book.
class SearchWindowTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        window = platform::forms::instance<searchFRM>();
        window->show();
    }

    // Reads column 0, which holds the recipe number and is hidden from the user, in the order of
    // the rows.
    QStringList listed() const {
        QStringList result;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i) {
            result << window->ListView1->topLevelItem(i)->text(0);
        }
        return result;
    }

    // Sets the text in one step and then clicks the button, so the term reaches the list by the
    // same path a user takes.
    void addTerm(const QString& term) {
        window->Text1->setText(term);
        QTest::mouseClick(window->Command1, Qt::LeftButton);
    }

    searchFRM* window = nullptr;
};

TEST_F(SearchWindowTest, LoadsTheCategoriesAndStartsEmpty) {
    QStringList items;
    for (int i = 0; i < window->Combo3->count(); ++i) {
        items << window->Combo3->itemText(i);
    }
    // The ten built-in categories come first, then "All", then the book's own. "Meats" appears
    // twice because the book's names are added without removing duplicates.
    EXPECT_EQ(items, (QStringList{"Appetizers", "Soups & Salads", "Meats", "Poultry", "Main Dishes",
                                  "Vegetables", "Breads, Rolls, & Pastries", "Desserts", "Beverages",
                                  "Miscellaneous", "All", "Meats", "Family Favourites"}));
    EXPECT_EQ(window->Combo3->currentText(), QStringLiteral("All"));
    EXPECT_EQ(window->Combo1->count(), 5);
    EXPECT_EQ(window->Combo2->count(), 3);
    EXPECT_EQ(window->Label7->text(), QStringLiteral("0"));
    EXPECT_EQ(window->ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_TRUE(window->ListView1->isColumnHidden(0));
    EXPECT_EQ(window->ListView1->headerItem()->text(0), QStringLiteral("dbNum"));
}

TEST_F(SearchWindowTest, TypingSearchesAtOnceAndChangingTabsResetsTheNameBoxes) {
    // The hit is listed without any search button being clicked; the edits themselves start the
    // search.
    QTest::keyClicks(window->titleSRCH, QStringLiteral("pie"));
    EXPECT_EQ(listed(), QStringList{"3"});
    EXPECT_EQ(window->Label7->text(), QStringLiteral("1"));
    EXPECT_TRUE(window->ListView1->isEnabled());
    EXPECT_EQ(window->ListView1->topLevelItem(0)->text(1), QStringLiteral("Desserts"));
    EXPECT_EQ(window->ListView1->topLevelItem(0)->text(2), QStringLiteral("Mom's Pie"));

    window->titleSRCH->clear();
    window->Text2->setText(QStringLiteral("4"));
    // Servings "4" alone gives recipes 1, 2 and 3. Their difficulties are Easy, Medium and Hard,
    // so adding "Easy" leaves recipe 1.
    window->Combo2->setCurrentIndex(0);  // "Easy"
    EXPECT_EQ(listed(), QStringList{"1"});
    // The key is appended to "All". The special meaning belongs to the exact word, so "Allx" is
    // compared with the categories and none contains it.
    QTest::keyClicks(window->Combo3->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(window->Label7->text(), QStringLiteral("0")) << "\"Allx\" is a category criterion";
    window->Combo3->setEditText(QStringLiteral("All"));

    QTest::keyClicks(window->titleSRCH, QStringLiteral("Stew"));
    // Changing the tab clears the title and difficulty but not the servings, and the list is
    // searched again with what remains.
    window->SSTab1->setCurrentIndex(1);
    EXPECT_TRUE(window->titleSRCH->text().isEmpty());
    EXPECT_TRUE(window->Combo2->currentText().isEmpty());
    EXPECT_EQ(window->Text2->text(), QStringLiteral("4")) << "servings keep their text";
    EXPECT_EQ(listed(), (QStringList{"1", "2", "3"})) << "the recipes of the servings criterion alone";
    EXPECT_EQ(window->Label7->text(), QStringLiteral("3"));
}

TEST_F(SearchWindowTest, IngredientSearchListsHitsWithProgressAndLeavesTheMainSetAlone) {
    dbRoutines::recipeSetRS = dbRoutines::recipeDB.openRecordset(
        QStringLiteral("SELECT * FROM DB_Dir WHERE Category = ?"), {"Meats"});
    // The Meats set holds recipes 1 and 4. Moving to the second row gives a position that would be
    // noticed if the search moved or reopened this set.
    dbRoutines::recipeSetRS.moveNext();
    window->SSTab1->setCurrentIndex(1);
    addTerm(QStringLiteral("egg"));
    addTerm(QStringLiteral("flour"));
    addTerm(QStringLiteral("bread"));
    EXPECT_TRUE(window->Text1->text().isEmpty());
    // Rows count from 0, so this is "bread", the third term; "egg" and "flour" remain.
    window->List1->setCurrentRow(2);
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    ASSERT_EQ(window->List1->count(), 2);
    // Clearing the selection does not clear the list's current row, so Remove must go by the
    // selection to leave both terms in place.
    window->List1->clearSelection();
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_EQ(window->List1->count(), 2) << "Remove without a selected term does nothing";

    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{"1"});
    EXPECT_EQ(window->Label7->text(), QStringLiteral("1"));
    // The bar was hidden when the window opened; the search shows it and leaves it full, at 6 of 6
    // recipes.
    EXPECT_TRUE(window->ProgressBar1->isVisible());
    EXPECT_EQ(window->ProgressBar1->maximum(), 6);
    EXPECT_EQ(window->ProgressBar1->value(), 6);
    EXPECT_EQ(window->Label11->text(), QStringLiteral("6"));
    EXPECT_EQ(dbRoutines::recipeSetRS.text(0), QStringLiteral("4"))
        << "the main window's set stays on its row";

    // A third term that no line contains. The earlier hit has to disappear, so a new search
    // empties the list before filling it.
    addTerm(QStringLiteral("butter"));
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(window->Label7->text(), QStringLiteral("0"));
}

TEST_F(SearchWindowTest, DoubleClickPrintsTheHitOrSaysThereIsNone) {
    QTest::keyClicks(window->titleSRCH, QStringLiteral("Pie"));
    QWidget* rows = window->ListView1->viewport();
    // The one hit fills a single row at the top, so a point 5 pixels above the lower edge lies on
    // no item.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(20, rows->height() - 5));
    ASSERT_EQ(dialogs.messages().size(), 1u) << "a double-click on nothing says so";
    // Records count dialogs of each kind, messages included, so a total of 1 means that no printer
    // dialog was opened.
    EXPECT_EQ(dialogs.records().size(), 1u) << "and prints nothing";
    bool askedToPrint = false;
    // Runs while the printer dialog is open. The record set must already stand on the hit by then,
    // and Quit ends the dialog without printing. The flag proves that the handler ran, since its
    // checks would otherwise be skipped unnoticed.
    dialogs.onModal([&](QDialog* dialog) {
        askedToPrint = true;
        EXPECT_EQ(dbRoutines::printRecipeRS.text(2), QStringLiteral("Mom's Pie"));
        static_cast<frmPrinterSetUp*>(dialog)->cmdQuit->click();
        return dialog->result();
    });
    const QRect row = window->ListView1->visualItemRect(window->ListView1->topLevelItem(0));
    QTest::mouseDClick(window->ListView1->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(askedToPrint);
    // Still the one message from the click on nothing: quitting the printer dialog adds none.
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

}  // namespace
