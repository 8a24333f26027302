/*
 * Works the recipe window through clicks and typed keys and compares three results: the rows in
 * the book, the lines and totals on the index and in the window, and the messages shown. Recipes
 * are stored first, continueLoading brings them into the index, and openFromIndex puts
 * dbRoutines::recipeSetRS on the chosen one; Update and Delete then act on that set's current
 * recipe. ScriptedDialogs stands in for the user, so an answer has to be queued before the click
 * that asks.
 */
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "RecipeIndexFixture.h"
#include "testsupport/ScriptedDialogs.h"

using platform::MsgResult;
using platform::ScriptedDialogs;

namespace {

// Compared in full, so the double space and the line break are part of the expected text.
const QString updateQuestion = QStringLiteral("You are about to update a record.  Do you wish\nto continue?");

struct RecordCommandsTest : RecipeIndexFixture {
    // Recipes 1 "Roast" (2 lines) and 2 "Stew" (3 lines) in Meats, 3 "Fizz" in Beverages; counter at 41;
    // the index shows them and "Stew" is open from it.
    void openStewAmongOthers() {
        exec(QStringLiteral("INSERT INTO ID_Nums (ID_NUMBER) VALUES ('41')"));
        storeRecipeWithLines(1, QStringLiteral("Meats"), QStringLiteral("Roast"), 2);
        storeRecipeWithLines(2, QStringLiteral("Meats"), QStringLiteral("Stew"), 3);
        storeRecipeWithLines(3, QStringLiteral("Beverages"), QStringLiteral("Fizz"), 1);
        index->continueLoading();
        openFromIndex(QStringLiteral("2"));
        // ASSERT_EQ needs a function that returns void; when it fails it leaves this helper, not
        // the test that called it.
        ASSERT_EQ(w->Text1->text(), QStringLiteral("Stew"));
    }

    // Replaces the box's text by key events. It hides the one-argument type of the fixture, so
    // tests that type into the focused widget call RecipeWindowFixture::type by its full name.
    void type(QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    void typeRecipe(const QString& title) {
        type(w->Text1, title);
        w->Text2->setPlainText(QStringLiteral("Bake it."));
        type(w->Text3, QStringLiteral("Gran"));
    }

    // A snapshot of counter, recipes and lines in one list; equal lists before and after a command
    // mean that it left no trace in these three tables, not even a changed row order.
    static QStringList wholeBook() {
        QStringList all;
        for (const char* table : {"ID_Nums", "DB_Dir", "DB_Ingr"}) {
            all << rows(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QLatin1String(table)));
        }
        return all;
    }
    static QStringList linesOf(const QString& number) {
        return rows(QStringLiteral("SELECT Amount, Measurement, Ingredients, Item_Num FROM DB_Ingr WHERE "
                                   "ID_Number = ? ORDER BY rowid"),
                    {number});
    }
    // Lets SQLite refuse one chosen ingredient, so that storing fails partway. ABORT undoes only
    // the failing INSERT; whatever was written before it in the same transaction disappears only
    // if the program rolls back.
    static void failLinesNamedBoom() {
        exec(
            QStringLiteral("CREATE TRIGGER refuseBoom BEFORE INSERT ON DB_Ingr WHEN NEW.Ingredients = 'boom' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    static QStringList texts(const std::vector<ScriptedDialogs::Record>& records) {
        QStringList out;
        for (const auto& r : records) {
            out << r.text;
        }
        return out;
    }
};

}  // namespace

TEST_F(RecordCommandsTest, NewThenAddStoresTheWindowAsTheNextRecipeAndTheIndexFollows) {
    w->List1->setCurrentItem(w->List1->findItems(QStringLiteral("Desserts"), Qt::MatchExactly).value(0));
    openStewAmongOthers();
    ScriptedDialogs dialogs;

    QTest::mouseClick(w->Command6, Qt::LeftButton);
    // New leaves no stored recipe to update, so Update stays off until Add has stored one.
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_EQ(w->Text1->text(), QString());
    EXPECT_EQ(gridLines(), QStringList());
    typeRecipe(QStringLiteral("Mom's \"best\" pie"));
    type(w->Text5, QStringLiteral("desserts"));
    w->FG1->setTextMatrix(2, 1, QStringLiteral("2"));
    w->FG1->setTextMatrix(2, 2, QStringLiteral("cups"));
    w->FG1->setTextMatrix(2, 3, QStringLiteral(" flour "));
    w->FG1->setTextMatrix(3, 1, QStringLiteral("   "));
    w->FG1->setTextMatrix(5, 2, QStringLiteral("pinch"));
    w->FG1->setTextMatrix(140, 3, QStringLiteral("love"));
    w->T1->show();

    QTest::mouseClick(w->Command1, Qt::LeftButton);

    EXPECT_EQ(texts(dialogs.messages()), QStringList{"Record has been added."});
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("Ladlewise"));
    // The list's spelling of the chosen category wins over the box's letter case.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DB_Dir WHERE ID_Number = '42'")),
              QStringList{QStringLiteral("42|Desserts|Mom's \"best\" pie|Gran|||") +
                          QStringLiteral("Bake it.|%1|").arg(ProgramFolder::placeholderPicture())});
    // The grid row becomes Item_Num with its gaps kept: 2, 5 and 140. Row 3 counts as empty and
    // leaves no line, while the blanks around flour in a filled row are stored as typed.
    EXPECT_EQ(linesOf("42"), (QStringList{"2|cups| flour |2", "|pinch||5", "||love|140"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ID_Nums")), QStringList{"42"});
    EXPECT_EQ(listed().last(), QStringLiteral("42|Desserts|Mom's \"best\" pie||"));
    EXPECT_EQ(index->Label2->text(), QStringLiteral("4"));
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_FALSE(w->T1->isVisible());
    // Meats held two recipes when Stew was opened; the added one makes 3 although it went to
    // Desserts.
    EXPECT_EQ(w->Label7->text(), QStringLiteral("3"));

    // Update right after Add changes the added recipe and no other.
    type(w->Text1, QStringLiteral("Pie"));
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastMessageText(), QStringLiteral("Record updated."));
    // Four titles with only the last changed show that Add moved the set from Stew to the new
    // recipe.
    EXPECT_EQ(rows(QStringLiteral("SELECT Title FROM DB_Dir ORDER BY rowid")),
              (QStringList{"Roast", "Stew", "Fizz", "Pie"}));
    EXPECT_EQ(linesOf("42"), (QStringList{"2|cups| flour |2", "|pinch||5", "||love|140"}));
}

TEST_F(RecordCommandsTest, AddAndUpdateIgnoreARecipeWithoutTitleDirectionsAndAuthor) {
    openStewAmongOthers();
    ScriptedDialogs dialogs;
    const QStringList before = wholeBook();
    // Blanks count as nothing in these fields. Both commands then return without a message, and
    // Update does not even ask its question.
    for (QPushButton* command : {w->Command1, w->Command3}) {
        type(w->Text1, QStringLiteral("   "));
        w->Text2->setPlainText(QStringLiteral(" "));
        type(w->Text3, QString());
        QTest::mouseClick(command, Qt::LeftButton);
    }
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_EQ(wholeBook(), before);

    // The author alone is enough.
    type(w->Text3, QStringLiteral("Gran"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Only the test for emptiness ignores blanks: the title goes in as three and the directions as
    // one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Title, Author, Directions FROM DB_Dir WHERE ID_Number = '42'")),
              QStringList{"   |Gran| "});
}

TEST_F(RecordCommandsTest, AnAddThatCannotBeStoredIsReportedAndStoresNothing) {
    openStewAmongOthers();
    failLinesNamedBoom();
    const QStringList before = wholeBook();
    const QStringList listedBefore = listed();
    ScriptedDialogs dialogs;
    typeRecipe(QStringLiteral("Risky"));
    w->FG1->setTextMatrix(1, 3, QStringLiteral("salt"));
    // The salt in row 1 can be written before boom in row 2 is refused; the unchanged snapshot
    // then needs the counter, the recipe and that line all undone.
    w->FG1->setTextMatrix(2, 3, QStringLiteral("boom"));

    QTest::mouseClick(w->Command1, Qt::LeftButton);

    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().startsWith(QStringLiteral("The recipe could not be added.")));
    EXPECT_EQ(wholeBook(), before);
    EXPECT_EQ(listed(), listedBefore);
    // The set still stands on the recipe shown before, so Update acts on it.
    EXPECT_EQ(dbRoutines::recipeSetRS.text(QStringLiteral("Title")), QStringLiteral("Stew"));
}

TEST_F(RecordCommandsTest, UpdateAsksAndStoresOnlyOnYes) {
    openStewAmongOthers();
    ScriptedDialogs dialogs;
    const QStringList before = wholeBook();
    type(w->Text1, QStringLiteral("Irish stew"));
    type(w->Text5, QStringLiteral("meats"));
    // Emptying all three columns is how a line is removed; row 2 is to vanish without the rows
    // below moving up.
    for (int col = 1; col <= 3; ++col) {
        w->FG1->setTextMatrix(2, col, QString());
    }
    w->FG1->setTextMatrix(4, 3, QStringLiteral("carrots"));

    dialogs.answerMessage(MsgResult::No);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(texts(dialogs.messages()), (QStringList{updateQuestion, "Record not updated."}));
    EXPECT_EQ(dialogs.messages().at(0).buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(wholeBook(), before);

    dialogs.clear();
    dialogs.answerMessage(MsgResult::Yes);
    w->T1->show();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(texts(dialogs.messages()), (QStringList{updateQuestion, "Record updated."}));
    EXPECT_FALSE(w->T1->isVisible());
    // The box's category is stored as typed; the number stays; the lines are the grid's rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID_Number, Category, Title FROM DB_Dir ORDER BY rowid")),
              (QStringList{"1|Meats|Roast", "2|meats|Irish stew", "3|Beverages|Fizz"}));
    // Row 2 is gone, row 3 keeps Item_Num 3 and the new row takes 4: the numbers are grid rows,
    // not a fresh count.
    EXPECT_EQ(linesOf("2"), (QStringList{"1|g|Stew line 1|1", "3|g|Stew line 3|3", "||carrots|4"}));
    EXPECT_EQ(linesOf("1"), (QStringList{"1|g|Roast line 1|1", "2|g|Roast line 2|2"}));
    EXPECT_TRUE(listed().contains(QStringLiteral("2|meats|Irish stew|Easy|4")));
}

TEST_F(RecordCommandsTest, ARecipeLongerThanTheGridShowsAndKeepsEveryLineThroughUpdate) {
    storeRecipeWithLines(1, QStringLiteral("Meats"), QStringLiteral("Roast"), 2);
    // At 160 lines the recipe has more than the usual grid can show, so the grid has to grow when
    // it opens.
    storeRecipeWithLines(2, QStringLiteral("Meats"), QStringLiteral("Feast"), 160);
    index->continueLoading();
    openFromIndex(QStringLiteral("2"));
    ASSERT_EQ(w->Text1->text(), QStringLiteral("Feast"));
    const QStringList shown = gridLines();
    ASSERT_EQ(shown.size(), 160);
    EXPECT_EQ(shown.last(), QStringLiteral("160|g|Feast line 160"));
    // Room is left below the last line for more.
    EXPECT_GT(w->FG1->Rows(), 162);

    // The keys walk on past the usual last row: Down from row 149, Enter on the last line's ingredient.
    w->FG1->setFocus();
    w->FG1->setCol(3);
    w->FG1->setRow(149);
    press(Qt::Key_F2);
    press(Qt::Key_Down);
    EXPECT_EQ(w->FG1->Row(), 150);
    w->FG1->setRow(155);
    press(Qt::Key_F2);
    RecipeWindowFixture::type(QStringLiteral(" (fresh)"));
    press(Qt::Key_Return);
    // Column 3 is the last, so Enter goes on to the next row, here beyond the usual end of the
    // grid.
    EXPECT_EQ(w->FG1->Row(), 156);
    w->FG1->setRow(161);
    w->FG1->setCol(3);
    RecipeWindowFixture::type(QStringLiteral("salt"));
    press(Qt::Key_Return);

    ScriptedDialogs dialogs;
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(texts(dialogs.messages()), (QStringList{updateQuestion, "Record updated."}));
    const QStringList stored = linesOf("2");
    ASSERT_EQ(stored.size(), 161);
    EXPECT_EQ(stored[0], QStringLiteral("1|g|Feast line 1|1"));
    EXPECT_EQ(stored[154], QStringLiteral("155|g|Feast line 155 (fresh)|155"));
    EXPECT_EQ(stored[159], QStringLiteral("160|g|Feast line 160|160"));
    EXPECT_EQ(stored[160], QStringLiteral("||salt|161"));

    // The next recipe gets the usual grid again, with its current cell on a row it has.
    openFromIndex(QStringLiteral("1"));
    // Going back to the usual size takes away the row the current cell was on, so the cell has to
    // move to row 1 and be coloured there.
    EXPECT_EQ(w->FG1->Rows(), IngredientGrid::kRows);
    EXPECT_EQ(gridLines(), (QStringList{"1|g|Roast line 1", "2|g|Roast line 2"}));
    EXPECT_EQ(w->FG1->Row(), 1);
    EXPECT_EQ(w->FG1->CellBackColor(), IngredientGrid::kCurrentCellColour);
    openFromIndex(QStringLiteral("2"));
    EXPECT_EQ(gridLines().size(), 161);
}

TEST_F(RecordCommandsTest, AnUpdateThatCannotBeStoredIsReportedAndChangesNothing) {
    // Each case makes the store impossible in another way. In the first, Stew is the last of the
    // two Meats recipes, so moveNext leaves the set without a current row.
    const struct {
        const char* what;
        std::function<void(RecordCommandsTest&)> arrange;
    } cases[] = {
        {"no recipe in the set", [](RecordCommandsTest&) { dbRoutines::recipeSetRS.moveNext(); }},
        {"the recipe deleted before", [](RecordCommandsTest&) { dbRoutines::deleteCurrentRecipe(); }},
        {"a line that cannot be written",
         [](RecordCommandsTest& t) {
             failLinesNamedBoom();
             t.w->FG1->setTextMatrix(7, 3, QStringLiteral("boom"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the book and window anew, so that what one case did to the set or the book does
        // not reach the next.
        reset();
        SetUp();
        openStewAmongOthers();
        c.arrange(*this);
        type(w->Text1, QStringLiteral("Changed"));
        // Taken after arrange, because one case deletes the recipe itself and only changes made by
        // the click count.
        const QStringList before = wholeBook();
        ScriptedDialogs dialogs;
        dialogs.answerMessage(MsgResult::Yes);

        QTest::mouseClick(w->Command3, Qt::LeftButton);

        EXPECT_EQ(dialogs.lastMessageText(), QStringLiteral("Error trying to update.  Record not updated."));
        EXPECT_EQ(wholeBook(), before);
    }
}

TEST_F(RecordCommandsTest, DeleteEmptiesTheWindowAndTheIndexFollows) {
    openStewAmongOthers();
    ScriptedDialogs dialogs;
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->toolbarButton(4), Qt::LeftButton);
    EXPECT_EQ(dialogs.lastMessageText(), QStringLiteral("The recipe has been deleted"));
    EXPECT_EQ(listed(), (QStringList{"1|Meats|Roast|Easy|4", "3|Beverages|Fizz|Easy|4"}));
    EXPECT_EQ(index->Label2->text(), QStringLiteral("2"));
    EXPECT_EQ(w->Label7->text(), QStringLiteral("1"));
    EXPECT_EQ(linesOf("2"), QStringList());

    // A second delete finds no recipe and leaves the others.
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->toolbarButton(4), Qt::LeftButton);
    // The first delete's text would still be the last one if nothing had been shown, so this also
    // requires a new message.
    EXPECT_NE(dialogs.lastMessageText(), QStringLiteral("The recipe has been deleted"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Title FROM DB_Dir ORDER BY rowid")),
              (QStringList{"Roast", "Fizz"}));
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(RecordCommandsTest, EditsFindTheirOwnIndexLineAfterARefillMovedTheLines) {
    openStewAmongOthers();
    // Roast goes behind the window's back; the refill reuses the lines, each now showing the next recipe.
    exec(QStringLiteral("DELETE FROM DB_Dir WHERE ID_Number = '1'"));
    index->continueLoading();
    ASSERT_EQ(listed(), (QStringList{"2|Meats|Stew|Easy|4", "3|Beverages|Fizz|Easy|4"}));

    ScriptedDialogs dialogs;
    dialogs.answerMessage(MsgResult::Yes);
    type(w->Text1, QStringLiteral("Irish stew"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    // Stew has moved from the second line to the first. An edit that went by the old position
    // would have changed Fizz; the line has to be found by recipe number.
    EXPECT_EQ(listed(), (QStringList{"2|Meats|Irish stew|Easy|4", "3|Beverages|Fizz|Easy|4"}));

    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->toolbarButton(4), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"3|Beverages|Fizz|Easy|4"}));
    EXPECT_EQ(index->Label2->text(), QStringLiteral("1"));
}

TEST_F(RecordCommandsTest, GetPicTakesAPictureFileAndTheDialogRemembersItsSettings) {
    openStewAmongOthers();
    QTemporaryDir folder;
    // A picture whose name has no dot, and a file that is no picture.
    const QString picture = folder.filePath(QStringLiteral("stewpicture"));
    // Saved as BMP under a name without an extension, so its format has to be read from the
    // content.
    ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(picture, "BMP"));
    const QString notPicture = folder.filePath(QStringLiteral("notes.gif"));
    QFile notes(notPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    const QString shownPath = w->Text7->text();
    ScriptedDialogs dialogs;

    dialogs.cancelFile();
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].kind, ScriptedDialogs::Kind::File);
    EXPECT_EQ(dialogs.records()[0].text,
              QStringLiteral("All Files (*.*)|*.*|GIF Files(*.gif)|*.gif|JPEG Files "
                             "(*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp"));
    // Taken literally, *.* asks for a dot and would hide a name such as stewpicture, so it is
    // turned into *.
    EXPECT_EQ(platform::Dialogs::qtFilters(dialogs.records()[0].text).value(0),
              QStringLiteral("All Files (*)"));
    // Filter entries count from 1, which makes 2 the GIF entry; a cancel leaves the shown path
    // alone.
    EXPECT_EQ(w->CommonDialog1.FilterIndex, 2);
    EXPECT_EQ(w->Text7->text(), shownPath);

    dialogs.answerFile(picture, 1);
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_EQ(w->Text7->text(), picture);
    EXPECT_EQ(w->Image1->pixmap().size(), QSize(8, 6));
    EXPECT_EQ(w->CommonDialog1.FileName, picture);
    EXPECT_EQ(w->CommonDialog1.FilterIndex, 1);

    // The next use starts on the file chosen last; a file that is no picture changes nothing.
    dialogs.clear();
    dialogs.answerFile(notPicture, 2);
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].defaultText, picture);
    EXPECT_EQ(dialogs.records()[1].kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(w->Text7->text(), picture);
    EXPECT_EQ(w->Image1->pixmap().size(), QSize(8, 6));

    // Nothing is stored until Update.
    EXPECT_EQ(rows(QStringLiteral("SELECT Image FROM DB_Dir WHERE ID_Number = '2'")), QStringList{""});
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT Image FROM DB_Dir WHERE ID_Number = '2'")), QStringList{picture});
}

TEST_F(RecordCommandsTest, RecipesWithoutACategoryOpenFromTheIndexAndStayEditable) {
    chooseCategory(QStringLiteral("Desserts"));
    ScriptedDialogs dialogs;
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    type(w->Text1, QStringLiteral("Loose"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // quote() tells the empty string from Null, which would read NULL here; Add stores the empty
    // box as the former.
    ASSERT_EQ(rows(QStringLiteral("SELECT quote(Category) FROM DB_Dir")), QStringList{"''"});
    // Books and imports may hold a missing category as Null.
    storeRecipe(QStringLiteral("7"), QVariant(), QStringLiteral("Stray"));
    storeRecipe(QStringLiteral("8"), QStringLiteral("Meats"), QStringLiteral("Roast"));
    index->continueLoading();

    // Recipe 8 is opened in between so that every step has to switch sets. Empty and Null
    // categories form one set of two, and ending on recipe 1 leaves Stray as the next one for
    // Command5.
    for (const auto& [number, title] : {std::pair{"1", "Loose"}, {"7", "Stray"}, {"1", "Loose"}}) {
        openFromIndex(QStringLiteral("8"));
        openFromIndex(QLatin1String(number));
        EXPECT_EQ(w->Text1->text(), QLatin1String(title)) << number;
        EXPECT_EQ(w->Label7->text(), QStringLiteral("2"));
    }
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Stray"));

    type(w->Text1, QStringLiteral("Stray cat"));
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastMessageText(), QStringLiteral("Record updated."));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID_Number, Title FROM DB_Dir ORDER BY rowid")),
              (QStringList{"1|Loose", "7|Stray cat", "8|Roast"}));
}

// As a user enters a recipe into an empty category: typed keys, the cell editor left open, then one click.
TEST_F(RecordCommandsTest, OneClickOnAddStoresWhatWasTypedAndTheTotalCountsIt) {
    chooseCategory(QStringLiteral("Desserts"));
    ASSERT_EQ(w->Label7->text(), QStringLiteral("0"));
    ScriptedDialogs dialogs;
    QTest::mouseClick(w->Text1, Qt::LeftButton);
    RecipeWindowFixture::type(QStringLiteral("Pie"));
    QTest::mouseClick(w->FG1->viewport(), Qt::LeftButton, {},
                      w->FG1->visualItemRect(w->FG1->item(0, 0)).center());
    RecipeWindowFixture::type(QStringLiteral("2"));
    ASSERT_TRUE(w->T1->isVisible());
    // The click goes elsewhere while the cell's entry is still open; the typed 2 must be kept and
    // the keys must now go to the directions.
    QTest::mouseClick(w->Text2->viewport(), Qt::LeftButton);
    RecipeWindowFixture::type(QStringLiteral("Bake."));
    ASSERT_TRUE(w->Text2->hasFocus());

    QTest::mouseClick(w->Command1, Qt::LeftButton);

    // A single message after a single click means that the click was not spent on closing the
    // cell's entry.
    EXPECT_EQ(texts(dialogs.messages()), QStringList{"Record has been added."});
    EXPECT_EQ(rows(QStringLiteral("SELECT Category, Title, Directions FROM DB_Dir")),
              QStringList{"Desserts|Pie|Bake."});
    EXPECT_EQ(linesOf(QStringLiteral("1")), QStringList{"2|||1"});
    EXPECT_EQ(w->Label7->text(), QStringLiteral("1"));
    EXPECT_EQ(index->Label2->text(), QStringLiteral("1"));
}
