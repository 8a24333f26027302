/*
 * Drives the recipe window's import, export and copy commands through their menu actions, then
 * checks the messages shown, the files written, the clipboard and the database rows. Each test
 * starts from the same three stored recipes, so numbers from 4 on belong to what an import added.
 * The file dialog is usually replaced by queued answers; two tests open Qt's real one, to check
 * its start folder and its filter choice. Answers have to be queued before an action is triggered,
 * because trigger() returns only when the command has run.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "../../platform/dialogs/RealFileDialog.h"
#include "../core/RecipeIndexFixture.h"
#include "interchange/ExchangeFolder.h"
#include "testsupport/ScriptedDialogs.h"

using platform::MsgButtons;
using platform::MsgResult;
using platform::ScriptedDialogs;

namespace {

const QString exportComplete = QStringLiteral("Export complete!");
// Texts are compared whole, so the double blank in "a  recipe file" and the line breaks are part
// of what is checked.
const QString importRecipeFile =
    QStringLiteral("You are about to import a  recipe file.  This could take several seconds.");
const QString importDatabase = QStringLiteral(
    "You are about to import a recipe database.\nThis can take several minutes.  Do you wish to continue?");
const QString importMealMaster =
    QStringLiteral("You are about to import a MealMaster file.  This could take several seconds.");

struct InterchangeCommandsTest : RecipeIndexFixture {
    // A folder for each test, deleted with the fixture object, so a file exported by one test is
    // not found by the next.
    QTemporaryDir files;

    // Recipes 1 "Roast" (2 lines) and 2 "Stew" (3 lines) in Meats, 3 "Fizz" in Beverages; counter at 3;
    // "Stew" is on display.
    void openStew() {
        // The counter holds the last number given out, so the first recipe imported after this
        // becomes 4.
        exec(QStringLiteral("INSERT INTO ID_Nums (ID_NUMBER) VALUES ('3')"));
        storeRecipeWithLines(1, QStringLiteral("Meats"), QStringLiteral("Roast"), 2);
        storeRecipeWithLines(2, QStringLiteral("Meats"), QStringLiteral("Stew"), 3);
        storeRecipeWithLines(3, QStringLiteral("Beverages"), QStringLiteral("Fizz"), 1);
        index->continueLoading();
        openFromIndex(QStringLiteral("2"));
        // ASSERT_EQ returns from this helper only. After a failure here the calling test still
        // runs on, and its later failures may just follow from this one.
        ASSERT_EQ(w->Text1->text(), QStringLiteral("Stew"));
    }

    QString file(const QString& name) const { return files.filePath(name); }

    static QStringList messageTexts(const ScriptedDialogs& dialogs) {
        QStringList texts;
        for (const auto& record : dialogs.messages()) {
            texts << record.text;
        }
        return texts;
    }
    // Fields are joined by "|" in the order the rows were stored. Image comes last: rows from the
    // fixture end in an empty field, as in "1|Meats|Roast|", imported ones in a single blank, as
    // in "4|Meats|Roast| ".
    static QStringList titles() {
        return rows(QStringLiteral("SELECT ID_Number, Category, Title, Image FROM DB_Dir ORDER BY rowid"));
    }
    // Looks the window up anew instead of using w, since it is called after an import, when the
    // window has been opened again.
    static QStringList categories() {
        QStringList names;
        for (int i = 0; i < platform::forms::instance<mainBookFRM>()->List1->count(); ++i) {
            names << platform::forms::instance<mainBookFRM>()->List1->item(i)->text();
        }
        return names;
    }
    // Opened without QIODevice::Text, so CR LF line ends come back just as the file holds them. A
    // file that cannot be opened gives an empty array.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(InterchangeCommandsTest, ExportAllAndImportTheDatabaseFileAddRecipesWithNewNumbers) {
    openStew();
    ScriptedDialogs dialogs;
    // In the export filter entry 1 is the .lwd database and entry 2 Meal-Master text. The import
    // filter is ordered differently: there .lwd is entry 2.
    dialogs.answerFile(file("book.lwd"), 1);
    w->mnuExportAll->trigger();
    EXPECT_EQ(messageTexts(dialogs), QStringList({exportComplete}));
    EXPECT_EQ(dialogs.records().front().text,
              QStringLiteral("Ladlewise Files (*.lwd)|*.lwd|Meal-Master v8.05 (*.txt)|*.txt"));

    // With the category gone beforehand, finding it in the list afterwards shows that an import
    // adds the categories its recipes need. The recipe Fizz itself stays stored.
    exec(QStringLiteral("DELETE FROM DB_Cat WHERE Categories = 'Beverages'"));
    dialogs.clear();
    dialogs.answerFile(file("book.lwd"), 2);
    dialogs.answerMessage(MsgResult::Yes);
    w->mnuImport->trigger();
    EXPECT_EQ(messageTexts(dialogs),
              QStringList({importDatabase, QStringLiteral("Import complete\n\n3 recipes were imported.")}));
    EXPECT_EQ(dialogs.records().front().text,
              QStringLiteral(
                  "Ladlewise File (*.lw)|*.lw|Ladlewise Database (*.lwd)|*.lwd|Meal-Master v8.05 (*.txt; "
                  "*.mmf)|*.txt; *.mmf|Meal-Master v8.02 (*.txt)|*.txt"));
    // Nothing is matched by title: the three recipes are stored a second time, numbered on from
    // the counter, 3 + 1 = 4 up to 6, and the counter ends at 6.
    EXPECT_EQ(titles(), QStringList({"1|Meats|Roast|", "2|Meats|Stew|", "3|Beverages|Fizz|",
                                     "4|Meats|Roast| ", "5|Meats|Stew| ", "6|Beverages|Fizz| "}));
    EXPECT_EQ(rows("SELECT ID_NUMBER FROM ID_Nums"), QStringList({"6"}));
    EXPECT_EQ(rows("SELECT Amount, Measurement, Ingredients, Item_Num FROM DB_Ingr WHERE ID_Number = '5' "
                   "ORDER BY rowid"),
              QStringList({"1|g|Stew line 1|", "2|g|Stew line 2|", "3|g|Stew line 3|"}));
    // The window was opened on the book again: categories, index and the shared ingredient table.
    EXPECT_TRUE(categories().contains(QStringLiteral("Beverages")));
    // The index window from before the import may be gone, so the one loaded now is fetched. It
    // should list 3 old and 3 new recipes.
    index = platform::forms::loaded<RecipeListFRM>();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->ListView1->model()->rowCount(), 6);
    ASSERT_TRUE(dbRoutines::ingredientRS.isOpen());
    // Being open does not prove that the recordset belongs to the reopened book. A row written
    // through it and read back with SQL does.
    dbRoutines::ingredientRS.addNew();
    dbRoutines::ingredientRS.setValue(0, QStringLiteral("99"));
    dbRoutines::ingredientRS.update();
    EXPECT_EQ(rows("SELECT ID_Number FROM DB_Ingr WHERE ID_Number = '99'"), QStringList({"99"}));
}

TEST_F(InterchangeCommandsTest, ExportCurrentAsMealMasterImportsBackThroughEitherMealMasterEntry) {
    openStew();
    ScriptedDialogs dialogs;
    dialogs.answerFile(file("stew.txt"), 2);
    w->mnuExportCurrent->trigger();
    // Unlike Export All, exporting a single recipe ends without a message.
    EXPECT_TRUE(messageTexts(dialogs).isEmpty());
    // Lines end in CR LF, and separator lines hold one blank instead of being empty. In an
    // ingredient line the amount ends in column 7, the unit starts in column 9 and the text in
    // column 12.
    EXPECT_EQ(bytes(file("stew.txt")),
              QByteArray("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n"
                         "      Title: Stew\r\n Categories: Meats\r\n      Yield: 4\r\n \r\n"
                         "      1 g  Stew line 1\r\n      2 g  Stew line 2\r\n"
                         "      3 g  Stew line 3\r\n \r\nDirections of Stew\r\n \r\n"
                         "MMMMM\r\n"));

    // Both Meal-Master entries can read the same file. Each pass stores Stew once more, as 4 and
    // then 5, and clear() leaves only that pass's messages to compare.
    for (int entry : {3, 4}) {
        SCOPED_TRACE(entry);
        dialogs.clear();
        dialogs.answerFile(file("stew.txt"), entry);
        w->mnuImport->trigger();
        EXPECT_EQ(
            messageTexts(dialogs),
            QStringList({importMealMaster, QStringLiteral("Import complete\n\n1 recipe was imported.")}));
    }
    // The exported text has no author line, so Author comes back as a single blank, while the
    // yield of 4 returns as Servings.
    EXPECT_EQ(rows("SELECT ID_Number, Title, Author, Servings, Directions FROM DB_Dir WHERE ID_Number > '3' "
                   "ORDER BY rowid"),
              QStringList({"4|Stew| |4|Directions of Stew\r\n", "5|Stew| |4|Directions of Stew\r\n"}));
    EXPECT_EQ(
        rows("SELECT Amount, Measurement, Ingredients FROM DB_Ingr WHERE ID_Number = '5' ORDER BY rowid"),
        QStringList({"1|g|Stew line 1", "2|g|Stew line 2", "3|g|Stew line 3"}));
}

// Message boxes answered from the script, the file dialog Qt's own, driven as a user drives it.
class RealFileDialogs : public ScriptedDialogs {
public:
    // Does not call the base class, so answers queued with answerFile() play no part here. The
    // test has to drive or close the Qt dialog itself.
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest& request,
                                          QWidget* parent) override {
        return platform::QtDialogProvider().fileDialog(request, parent);
    }
};

// The folder the real file dialog opened by `command` starts in; the dialog is closed at once.
QString folderShownBy(QAction* command) {
    RealFileDialogs dialogs;
    QString folder;
    // trigger() blocks while the modal dialog runs its own event loop, so the dialog can only be
    // reached from a timer started beforehand. If no file dialog appears, the returned folder
    // stays empty.
    QPointer<QTimer> timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&folder, timer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up. Such a tick does nothing, and the next one
        // tries again 10 ms later.
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        // The canonical form makes a folder reached through a symbolic link compare equal to its
        // real path.
        folder = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
        timer->stop();
        dialog->reject();
    });
    timer->start();
    command->trigger();
    // The callback holds a reference to the local folder variable, so the timer must not outlive
    // this function.
    delete timer;
    return folder;
}

TEST_F(InterchangeCommandsTest, FileDialogsStartInDocumentsThenWhereTheLastFileWent) {
    openStew();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // canonicalFilePath() gives an empty string for a path that does not exist, so without the
    // folder the expected value would be empty.
    ASSERT_TRUE(QDir().mkpath(documents));
    const auto canonical = [](const QString& path) { return QFileInfo(path).canonicalFilePath(); };
    w->CommonDialog1.FileName.clear();  // as on a fresh start
    EXPECT_EQ(folderShownBy(w->mnuImport), canonical(documents));
    EXPECT_EQ(folderShownBy(w->mnuExportAll), canonical(documents));
    EXPECT_EQ(folderShownBy(w->mnuExportCurrent), canonical(documents));
    {
        // The inner block ends these scripted dialogs before folderShownBy() sets up its own.
        ScriptedDialogs dialogs;
        dialogs.answerFile(file("stew.lw"), 1);
        w->mnuExportCurrent->trigger();
    }
    ASSERT_TRUE(QFile::exists(file("stew.lw")));

    // The next start begins in the folder of that export.
    w->CommonDialog1.FileName.clear();
    // FileName has been cleared again, so the folder comes from what the export remembered and not
    // from the last name in the dialog. An export thus sets the start folder of imports too.
    EXPECT_EQ(folderShownBy(w->mnuImport), canonical(files.path()));
    EXPECT_EQ(folderShownBy(w->mnuExportAll), canonical(files.path()));

    // A folder that has gone since: Documents again.
    {
        // The temporary folder is deleted at the end of this block, so the remembered path no
        // longer exists when the next dialog opens.
        QTemporaryDir gone;
        ladlewise::ExchangeFolder::remember(gone.filePath(QStringLiteral("old.txt")));
    }
    EXPECT_EQ(folderShownBy(w->mnuImport), canonical(documents));
}

TEST_F(InterchangeCommandsTest, ImportRunsTheReaderOfTheFilterEntryChosenInTheRealDialog) {
    openStew();
    {
        // Writes a file for each reader before anything is imported, so book.lwd holds just the
        // three recipes of openStew().
        ScriptedDialogs dialogs;
        dialogs.answerFile(file("stew.lw"), 1);
        w->mnuExportCurrent->trigger();
        dialogs.answerFile(file("book.lwd"), 1);
        w->mnuExportAll->trigger();
        dialogs.answerFile(file("stew.txt"), 2);
        w->mnuExportCurrent->trigger();
    }
    const struct {
        int entry;
        const char* file;
        QStringList messages;
        int added;
    } cases[] = {
        {1, "stew.lw", {importRecipeFile, "Import complete\n\n1 recipe was imported."}, 1},
        {2, "book.lwd", {importDatabase, "Import complete\n\n3 recipes were imported."}, 3},
        {3, "stew.txt", {importMealMaster, "Import complete\n\n1 recipe was imported."}, 1},
        {4, "stew.txt", {importMealMaster, "Import complete\n\n1 recipe was imported."}, 1},
    };
    // Running total of stored recipes: it starts at 3 and becomes 4, 7, 8 and 9 over the four
    // cases.
    int recipes = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        RealFileDialogs dialogs;
        // Of the four entries only the database import asks a question and needs an answer; the
        // other texts are plain notices.
        if (c.entry == 2) {
            dialogs.answerMessage(MsgResult::Yes);
        }
        // Has to be arranged before trigger(), which does not return until the real dialog has
        // closed.
        platform::test::answerNextFileDialog(file(c.file), c.entry);
        w->mnuImport->trigger();
        // Fatal, because with another file chosen the checks below would say nothing about this
        // filter entry.
        ASSERT_EQ(w->CommonDialog1.FileName, file(c.file));
        EXPECT_EQ(messageTexts(dialogs), c.messages);
        recipes += c.added;
        EXPECT_EQ(titles().size(), recipes);
        EXPECT_EQ(w->CommonDialog1.FilterIndex, c.entry);
    }
    // The Meal-Master reader stored the directions as the export wrote them.
    EXPECT_EQ(rows("SELECT Directions FROM DB_Dir ORDER BY rowid DESC LIMIT 2"),
              QStringList({"Directions of Stew\r\n", "Directions of Stew\r\n"}));
}

TEST_F(InterchangeCommandsTest, MealMasterImportTellsHowManyRecipesOfOtherFormsWereSkipped) {
    openStew();
    ScriptedDialogs dialogs;
    dialogs.answerFile(QStringLiteral(MEALMASTER_FIXTURES "/mixed-versions.txt"), 3);
    w->mnuImport->trigger();
    EXPECT_EQ(messageTexts(dialogs),
              QStringList({importMealMaster,
                           "Import complete\n\n2 recipes were imported.  2 recipes in the file were "
                           "not in Meal-Master 8 form and were skipped."}));
    // mid(3) drops the recipes of openStew(). The new ones are 4 and 5 without a gap, so a skipped
    // recipe uses up no number.
    EXPECT_EQ(titles().mid(3), QStringList({"4|Soups|Onion Soup| ", "5|Soups|Split Pea Soup| "}));
}

TEST_F(InterchangeCommandsTest, ExportCurrentRecipeFileKeepsItsPicture) {
    openStew();
    exec(QStringLiteral("UPDATE DB_Dir SET Image = '/pics/stew.jpg' WHERE ID_Number = '2'"));
    // Recipe 2 was already on display when SQL changed its row, so it is opened again to show the
    // row with its picture.
    openFromIndex(QStringLiteral("2"));
    ScriptedDialogs dialogs;
    dialogs.answerFile(file("stew.lw"), 1);
    w->mnuExportCurrent->trigger();
    dialogs.answerFile(file("stew.lw"), 1);
    w->mnuImport->trigger();
    EXPECT_EQ(messageTexts(dialogs),
              QStringList({importRecipeFile, QStringLiteral("Import complete\n\n1 recipe was imported.")}));
    platform::dao::Database exchange = platform::dao::Database::open(file("stew.lw"));
    // Field 7 of DB_Dir in the exchange file holds the picture's path. The copy imported into the
    // book gets a blank Image instead, as the check after this one shows.
    EXPECT_EQ(exchange.openTable("DB_Dir").text(7), QStringLiteral("/pics/stew.jpg"));
    EXPECT_EQ(titles().last(), QStringLiteral("4|Meats|Stew| "));
}

TEST_F(InterchangeCommandsTest, CancelAndNoChangeNothing) {
    openStew();
    // Takes all columns of both tables, so a change to any recipe or ingredient line would show.
    const QStringList before = rows("SELECT * FROM DB_Dir") + rows("SELECT * FROM DB_Ingr");
    ScriptedDialogs dialogs;
    dialogs.cancelFile();
    w->mnuImport->trigger();
    // book.lwd does not exist here, yet after No the only further message is the cancellation: the
    // question is settled before a missing file would be reported.
    dialogs.answerFile(file("book.lwd"), 2);
    dialogs.answerMessage(MsgResult::No);
    w->mnuImport->trigger();
    // The import left the shared dialog's cancel error on: a cancelled export still writes nothing.
    dialogs.cancelFile();
    w->mnuExportAll->trigger();
    dialogs.cancelFile();
    w->mnuExportCurrent->trigger();

    EXPECT_EQ(messageTexts(dialogs),
              QStringList({importDatabase, QStringLiteral("The import has been cancelled.")}));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // The refused import had named this file, so an export that ignored the cancel could have
    // written to it.
    EXPECT_FALSE(QFile::exists(file("book.lwd")));
    // An import that goes ahead closes the recipe set. One that is cancelled or refused must leave
    // it open.
    EXPECT_TRUE(dbRoutines::recipeSetRS.isOpen());
    EXPECT_EQ(rows("SELECT * FROM DB_Dir") + rows("SELECT * FROM DB_Ingr"), before);
}

TEST_F(InterchangeCommandsTest, AnExistingTargetIsReplacedOnlyAfterYes) {
    openStew();
    const QString target = file("old.txt");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Contents that no export would write, so the file itself tells whether it was replaced.
    old.write("old");
    old.close();
    const QString question =
        QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?").arg(target);

    ScriptedDialogs dialogs;
    dialogs.answerFile(target, 2);
    dialogs.answerMessage(MsgResult::No);
    w->mnuExportAll->trigger();
    // No ends the export without a further message.
    EXPECT_EQ(messageTexts(dialogs), QStringList({question}));
    EXPECT_EQ(dialogs.messages().front().buttons, MsgButtons::YesNo);
    EXPECT_EQ(bytes(target), QByteArray("old"));

    dialogs.clear();
    dialogs.answerFile(target, 2);
    dialogs.answerMessage(MsgResult::Yes);
    w->mnuExportAll->trigger();
    EXPECT_EQ(messageTexts(dialogs), QStringList({question, exportComplete}));
    EXPECT_TRUE(bytes(target).startsWith("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"));
}

TEST_F(InterchangeCommandsTest, FailuresAreReportedAndNeverAsComplete) {
    openStew();
    const QStringList before = rows("SELECT * FROM DB_Dir");
    ScriptedDialogs dialogs;
    // Three failures share one script: the open book as export target, a database file that is
    // missing, and a text file of zero bytes.
    dialogs.answerFile(bookPath(), 1);
    dialogs.answerMessage(MsgResult::Yes);
    w->mnuExportAll->trigger();
    dialogs.answerFile(file("missing.lwd"), 2);
    dialogs.answerMessage(MsgResult::Yes);
    w->mnuImport->trigger();
    QFile empty(file("empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    dialogs.answerFile(file("empty.txt"), 3);
    w->mnuImport->trigger();

    const QStringList texts = messageTexts(dialogs);
    EXPECT_FALSE(texts.contains(exportComplete));
    // Looked up with contains() instead of comparing the whole list, so the questions and notices
    // between the failures need not be spelled out.
    EXPECT_TRUE(texts.contains(
        QStringLiteral("The recipe book itself cannot be the export file.  Please choose another name.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("The file does not exist.  Please try again.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("The file holds no recipes.  Nothing was imported.")));
    for (const QString& text : texts) {
        EXPECT_FALSE(text.startsWith(QStringLiteral("Import complete")));
    }
    EXPECT_EQ(rows("SELECT * FROM DB_Dir"), before);
}

TEST_F(InterchangeCommandsTest, CopyPutsTheRecipeOnDisplayOnTheClipboard) {
    openStew();
    // char(10) puts a bare line feed into the directions. The clipboard text is expected to have
    // CR LF there, so Copy has to convert line ends.
    exec(QStringLiteral(
        "UPDATE DB_Dir SET Directions = 'Brown.' || char(10) || 'Simmer.' WHERE ID_Number = '2'"));
    openFromIndex(QStringLiteral("2"));
    ScriptedDialogs dialogs;
    w->mnuCopy->trigger();
    EXPECT_TRUE(messageTexts(dialogs).isEmpty());
    // The text differs from an exported Meal-Master file: it has no MMMMM lines, the first line of
    // the directions is indented by two blanks, and author, rating and difficulty follow at the
    // end.
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("      Title: Stew\r\n Categories: Meats\r\n      Yield: 4\r\n \r\n"
                       "      1 g  Stew line 1\r\n      2 g  Stew line 2\r\n      3 g  Stew line 3\r\n \r\n"
                       "  Brown.\r\nSimmer.\r\n     Author: Cook\r\n     Rating: 3        Difficulty: Easy"));
}

TEST_F(InterchangeCommandsTest, WithoutARecipeOnDisplayExportCurrentAndCopyExplain) {
    openStew();
    ScriptedDialogs dialogs;
    // x.txt is never created, so this import adds no recipe, yet afterwards none is on display.
    dialogs.answerFile(file("x.txt"), 3);
    w->mnuImport->trigger();  // an import closes the recipe set with the book
    // A known text lets the last check tell an untouched clipboard from one that was emptied or
    // overwritten.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    dialogs.clear();
    w->mnuExportCurrent->trigger();
    w->mnuCopy->trigger();
    EXPECT_EQ(messageTexts(dialogs),
              QStringList({QStringLiteral("No stored recipe is shown.  Please choose a recipe to export."),
                           QStringLiteral("No stored recipe is shown.  Please choose a recipe to copy.")}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

}  // namespace
