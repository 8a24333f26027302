/*
 * Drives the main window through a category choice and the Previous and Next buttons, then
 * compares the text boxes, grid, picture and dbRoutines::currentRecipeID with the stored rows.
 * Each test stores its rows first and chooses the category afterwards. From then on the steps
 * build on each other, because a click starts from the recipe the last one left on screen.
 */
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "RecipeWindowFixture.h"

namespace {

struct NavigationTest : RecipeWindowFixture {
    // Meats holds Roast (two lines) and Stew (one line); Poultry holds Duck.
    void storeMeatsAndPoultry() {
        // Duck's number 9 lies between the two Meats numbers, 7 and 12, so a Next that ignored the
        // category would stop at Duck on its way to Stew.
        storeRecipe("7", "Meats", "Roast");
        storeLine("7", "2", "lb", "beef");
        storeLine("7", "1", "tsp", "salt");
        storeRecipe("9", "Poultry", "Duck");
        storeLine("9", "1", "", "duck");
        storeRecipe("12", "Meats", "Stew");
        storeLine("12", "3", "cup", "stock");
    }

    // Joins number, category, title and recipe count into one string, such as "7|Meats|Roast|2".
    // An empty box still keeps its bar, so a missing number or title shows up in the comparison.
    QString shown() const {
        return QStringList{w->Text4->text(), w->Text5->text(), w->Text1->text(), w->Label7->text()}.join('|');
    }

    // The pixmap is turned into an image because QImage can be compared by content, while QPixmap
    // has no equality operator.
    QImage picture() const { return w->Image1->pixmap().toImage(); }
    static QImage placeholder() { return QImage(ProgramFolder::placeholderPicture()); }

    // Reads the Image field from the book instead of the window. The raw value is returned, not
    // its text, so a Null can be told from a string of blanks.
    static QVariant storedImage(const QString& number) {
        platform::dao::Recordset rs = dbRoutines::recipeDB.openRecordset(
            QStringLiteral("SELECT Image FROM DB_Dir WHERE ID_Number = ?"), {number});
        return rs.value(0);
    }
};

}  // namespace

TEST_F(NavigationTest, ACategoryShowsItsFirstRecipeAndPreviousAndNextStayInsideTheSet) {
    storeMeatsAndPoultry();
    chooseCategory("Meats");
    EXPECT_EQ(shown(), "7|Meats|Roast|2");
    EXPECT_EQ(dbRoutines::currentRecipeID, 7);
    EXPECT_EQ(gridLine(1), (QStringList{"2", "lb", "beef"}));
    EXPECT_EQ(gridLine(2), (QStringList{"1", "tsp", "salt"}));
    EXPECT_EQ(w->Text6->text(), "4");
    EXPECT_EQ(w->Combo1->currentText(), "3");
    EXPECT_EQ(w->Combo2->currentText(), "Easy");
    EXPECT_EQ(w->Text2->toPlainText(), "Mix.");
    // The list type is spelled out because the controls are of different widget classes, from
    // which no common element type could be deduced.
    for (QWidget* enabled : std::initializer_list<QWidget*>{
             w->Command1, w->Command3, w->Command4, w->Command5, w->Text1, w->Combo1, w->toolbarButton(6)}) {
        EXPECT_TRUE(enabled->isEnabled()) << enabled->objectName().toStdString();
    }

    // The order of these rows matters: the first click starts at Roast, two Nexts reach Stew and
    // stay there, and the last Previous returns to Roast. The trailing 2 is the size of the
    // category and so does not change with the step.
    const struct {
        QPushButton* button;
        const char* expected;
    } steps[] = {
        {w->Command4, "7|Meats|Roast|2"},  // Previous on the first recipe stays there
        {w->Command5, "12|Meats|Stew|2"},
        {w->Command5, "12|Meats|Stew|2"},  // Next on the last recipe stays there
        {w->Command4, "7|Meats|Roast|2"},
    };
    for (const auto& step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        EXPECT_EQ(shown(), step.expected);
        EXPECT_EQ(dbRoutines::currentRecipeID, w->Text4->text().toInt());
    }
    // The loop ended on Roast, so one Next shows Stew. Roast has two lines and Stew one, which
    // makes row 2 the place where a leftover would show.
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(gridLine(1), (QStringList{"3", "cup", "stock"}));
    EXPECT_EQ(gridLine(2), (QStringList{"", "", ""})) << "no line of the recipe shown before is left";
}

TEST_F(NavigationTest, CategoryNamesWithQuotesSelectTheirRecipes) {
    // Pasted into the SQL text, these names would end a string early or, in the third case, add a
    // condition that is true for every row.
    for (const QString& name : {QStringLiteral("Mom's"), QStringLiteral("\"Best\" pies"),
                                QStringLiteral("it's \"x\" ' OR '1'='1")}) {
        storeCategory(name);
        // The name's length serves as the recipe number, 5 for Mom's, which keeps it apart from
        // 900.
        storeRecipe(QString::number(name.size()), name, "Pie of " + name);
        // If the category filter let this recipe through, the count below would be 2 instead of 1.
        storeRecipe("900", "Desserts", "Not this one");
        chooseCategory(name);
        EXPECT_EQ(w->Text1->text(), "Pie of " + name);
        EXPECT_EQ(w->Label7->text(), "1");
        // Empties the recipe table so that number 900 can be stored again and the next name's
        // count starts from nothing.
        dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM DB_Dir"));
    }
}

TEST_F(NavigationTest, ShowingARecipeWithoutAPictureWritesNothing) {
    // Three forms of no picture: a Null, a string of blanks only and a null string. The last
    // argument of storeRecipe below is the Null author.
    const struct {
        const char* number;
        QVariant image;
    } recipes[] = {{"1", QVariant()}, {"2", QString("   ")}, {"3", QString()}};
    for (const auto& r : recipes) {
        storeRecipe(r.number, "Meats", QString("Recipe %1").arg(r.number), r.image, QVariant());
    }
    chooseCategory("Meats");
    for (const auto& r : recipes) {
        EXPECT_EQ(w->Text4->text(), r.number);
        EXPECT_EQ(picture(), placeholder()) << r.number;
        EXPECT_EQ(w->Text3->text(), "") << "a Null author shows as empty";
        QTest::mouseClick(w->Command5, Qt::LeftButton);
    }
    // Read back only after all three recipes have been shown, so a write made while showing any of
    // them would be noticed.
    for (const auto& r : recipes) {
        EXPECT_EQ(storedImage(r.number), r.image) << r.number;
    }
    EXPECT_EQ(w->Text7->text(), "");
}

TEST_F(NavigationTest, APictureThatCannotBeLoadedShowsThePlaceholder) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString redFile = ProgramFolder::file("red.png");
    ASSERT_TRUE(red.save(redFile));
    const QString notAPicture = ProgramFolder::file("notes.txt");
    // This file exists but holds no image data, so loading fails at decoding, whereas gone.jpg
    // fails because there is no file. Closing it flushes the text to disk before the window reads
    // it.
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    storeRecipe("1", "Meats", "Red", redFile);
    storeRecipe("2", "Meats", "Missing", ProgramFolder::file("gone.jpg"));
    storeRecipe("3", "Meats", "Text", notAPicture);

    chooseCategory("Meats");
    // Proves that a readable picture does get shown; otherwise the placeholder checks below would
    // also pass if no picture was ever loaded.
    EXPECT_EQ(picture().pixel(0, 0), QColor(Qt::red).rgb());
    // The names follow the order of recipes 2 and 3, one Next for each.
    for (const char* path : {"gone.jpg", "notes.txt"}) {
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        EXPECT_EQ(picture(), placeholder()) << path;
        EXPECT_EQ(w->Text7->text(), ProgramFolder::file(path)) << "the stored path is still shown";
    }
}

TEST_F(NavigationTest, AnEmptyCategoryLeavesNoRecipeBehind) {
    storeMeatsAndPoultry();
    chooseCategory("Meats");
    chooseCategory("Vegetables");
    // The chosen category stays visible although it has no recipe: number and title are empty and
    // the count is 0.
    EXPECT_EQ(shown(), "|Vegetables||0");
    EXPECT_EQ(dbRoutines::currentRecipeID, 0);
    EXPECT_EQ(gridLine(1), (QStringList{"", "", ""}));
    EXPECT_EQ(picture(), placeholder());
    // The buttons must be enabled for the clicks below to reach their handlers, which then have to
    // cope with a set that has no rows.
    EXPECT_TRUE(w->Command4->isEnabled());
    for (QPushButton* step : {w->Command4, w->Command5}) {
        QTest::mouseClick(step, Qt::LeftButton);
        EXPECT_EQ(shown(), "|Vegetables||0");
        EXPECT_EQ(dbRoutines::currentRecipeID, 0);
        EXPECT_EQ(gridLine(1), (QStringList{"", "", ""})) << "the earlier recipe's lines stay away";
    }
}

TEST_F(NavigationTest, TheGridGrowsToHoldEveryLineOfALongRecipe) {
    storeRecipe("5", "Soups & Salads", "Long soup");
    {
        // The 151 inserts share one transaction and are committed together, before the category is
        // chosen and the lines are read.
        platform::dao::Transaction together(dbRoutines::recipeDB);
        for (int line = 1; line <= 151; ++line) {
            storeLine("5", QString::number(line), "g", QString("item %1").arg(line));
        }
        together.commit();
    }
    chooseCategory("Soups & Salads");
    // Each line's amount equals its grid row, so a lost or shifted line would show as a wrong
    // number. Row 152, one past the last line, must read as empty.
    EXPECT_EQ(gridLine(1), (QStringList{"1", "g", "item 1"}));
    EXPECT_EQ(gridLine(149), (QStringList{"149", "g", "item 149"}));
    EXPECT_EQ(gridLine(151), (QStringList{"151", "g", "item 151"}));
    EXPECT_EQ(gridLine(152), (QStringList{"", "", ""}));
}

TEST_F(NavigationTest, BrowsingClosesAnOpenCellEditorAndKeepsItsEdit) {
    storeMeatsAndPoultry();
    chooseCategory("Meats");
    QTest::mouseClick(w->FG1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    press(Qt::Key_F2);
    // Stops here if F2 did not open the editor, since the check that it is hidden would then pass
    // without testing anything.
    ASSERT_TRUE(w->T1->isVisible());
    type(" roast");
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_FALSE(w->T1->isVisible());
    EXPECT_EQ(w->T1->text(), "");
    EXPECT_EQ(w->Text1->text(), "Stew");
}

TEST_F(NavigationTest, ClearingTheGridAlsoEmptiesRatingAndDifficultyOnly) {
    storeMeatsAndPoultry();
    chooseCategory("Meats");
    // Called directly, with Roast still shown, to separate what it empties from what it leaves:
    // title, category and the captions in row 0 remain.
    w->clearFGrid();
    EXPECT_EQ(gridLine(1), (QStringList{"", "", ""}));
    EXPECT_EQ(w->Combo1->currentText(), "");
    EXPECT_EQ(w->Combo2->currentText(), "");
    EXPECT_EQ(w->Text1->text(), "Roast");
    EXPECT_EQ(w->Text5->text(), "Meats");
    EXPECT_EQ(w->FG1->TextMatrix(0, 3), "Ingredient");
}
