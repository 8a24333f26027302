/*
 * Exercises the puzzle window through its widgets: how a grid gets in, by typing or from a file,
 * and how words are then searched and highlighted. Answers to the questions asked at start-up are
 * queued in a ScriptedDialogs before OnInitDialog runs, because that call asks them; the tests
 * then read the script's records, the display text and the highlighted cells. Cells are (row,
 * column) pairs counted from zero. Tests that need several windows build their own in a loop, and
 * the others use the fixture's.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "CPuzzleDlg.h"
#include "PuzzleDlgDriver.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::ScriptedDialogs;
using Cells = std::set<std::pair<int, int>>;

namespace {

const QColor kLightRed(192, 0, 0);
const char* const kEntryPrompt =
    "Please enter the word search row-by-row below carefully. Click the \"Enter\" button at the end of each "
    "row.";
const char* const kFindPrompt = "Type in a word to find and press the enter key.";

// The script is declared before the dialog, so it is built first and outlives it; keep that order,
// as the dialog's questions are answered by the script.
class PuzzleDlgTest : public ::testing::Test {
protected:
    // The grid's size is taken from the list: its length gives the rows and its first entry the
    // columns, so the list must not be empty. When it returns, the grid is full and the window is
    // ready to search.
    void typePuzzle(const QStringList& rows) {
        driver::startTyped(script, dialog, static_cast<int>(rows.size()),
                           static_cast<int>(rows.first().size()));
        for (const QString& row : rows) {
            driver::submit(dialog, row);
        }
    }

    // The file is closed as this returns, so its bytes are on disk before a dialog opens it. An
    // existing file of the same name is overwritten.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void openFile(const QString& path) {
        script.answerMessage(MsgResult::Yes);
        script.answerFile(path);
        ASSERT_TRUE(dialog.OnInitDialog());
        dialog.show();
    }

    QString caption() { return driver::button(dialog, "enterButton")->text(); }
    QString prompt() { return dialog.findChild<QLabel*>("prompt")->text(); }
    QString entryText() { return dialog.findChild<QLineEdit*>("entry")->text(); }

    ScriptedDialogs script;
    CPuzzleDlg dialog;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(PuzzleDlgTest, TypedPuzzleIsEnteredThenSearched) {
    driver::startTyped(script, dialog, 3, 3);
    ASSERT_EQ(script.messages().size(), 1u);
    const auto question = script.messages().front();
    EXPECT_EQ(question.title, "Gridsleuth");
    EXPECT_EQ(question.text, "Would you like the program to read the wordsearch from a text file?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(caption(), "&Enter");
    EXPECT_EQ(prompt(), kEntryPrompt);
    EXPECT_EQ(dialog.findChild<QComboBox*>("colorBox")->currentText(), "Light Red");

    // Forgets the question asked at start-up, so that the counts below cover only what typing the
    // rows brings up.
    script.clear();
    driver::submit(dialog, "cat");
    driver::submit(dialog, "XoX");
    EXPECT_EQ(driver::displayText(dialog), "CAT\nXOX\n");
    EXPECT_EQ(caption(), "&Enter");
    EXPECT_TRUE(script.messages().empty());
    // The third row fills the grid, which switches the window from entering to finding: new
    // caption, new prompt, no more erasing, and one message to say so.
    driver::submit(dialog, "tac");

    EXPECT_EQ(driver::displayText(dialog), "CAT\nXOX\nTAC\n");
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages().front().title, "Gridsleuth");
    EXPECT_EQ(script.messages().front().text,
              "Now that the puzzle has been entered, you may now search for words.");
    EXPECT_EQ(caption(), "&Find");
    EXPECT_EQ(prompt(), kFindPrompt);
    EXPECT_FALSE(driver::button(dialog, "eraseButton")->isEnabled());
    EXPECT_TRUE(entryText().isEmpty());

    // Where a word occurs more than once, the expected cells show which match wins. A set has no
    // order, so TOT, the same from both ends, does not show which T the search began at.
    const struct {
        const char* word;
        Cells cells;
    } searches[] = {
        {"CAT", {{0, 0}, {0, 1}, {0, 2}}},  // east in row 0 before west in row 2
        {"TAC", {{2, 0}, {2, 1}, {2, 2}}},  // east in row 2 before west in row 0
        {"ca", {{0, 0}, {0, 1}}},           // the word is upper-cased
        {"TOT", {{0, 2}, {1, 1}, {2, 0}}},
    };
    for (const auto& s : searches) {
        script.clear();
        driver::submit(dialog, s.word);
        EXPECT_EQ(driver::highlightedCells(dialog, kLightRed), s.cells) << s.word;
        // A search must neither change the grid's text nor leave its word in the entry box.
        EXPECT_EQ(driver::displayText(dialog), "CAT\nXOX\nTAC\n") << s.word;
        EXPECT_TRUE(script.messages().empty()) << s.word;
        EXPECT_TRUE(entryText().isEmpty()) << s.word;
    }
}

TEST_F(PuzzleDlgTest, EachDirectionIsHighlighted) {
    // All 25 letters differ, so each word fits in one place only. Each starts at M in the centre,
    // (2, 2), and runs to the edge in one of the eight directions: MIE goes up and right through
    // (1, 3) to (0, 4).
    typePuzzle({"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY"});
    const struct {
        const char* word;
        Cells cells;
    } searches[] = {
        {"MNO", {{2, 2}, {2, 3}, {2, 4}}}, {"MLK", {{2, 2}, {2, 1}, {2, 0}}},
        {"MHC", {{2, 2}, {1, 2}, {0, 2}}}, {"MRW", {{2, 2}, {3, 2}, {4, 2}}},
        {"MIE", {{2, 2}, {1, 3}, {0, 4}}}, {"MGA", {{2, 2}, {1, 1}, {0, 0}}},
        {"MSY", {{2, 2}, {3, 3}, {4, 4}}}, {"MQU", {{2, 2}, {3, 1}, {4, 0}}},
    };
    for (const auto& s : searches) {
        driver::submit(dialog, s.word);
        EXPECT_EQ(driver::highlightedCells(dialog, kLightRed), s.cells) << s.word;
    }
}

TEST_F(PuzzleDlgTest, WordsNotFoundAndTooShort) {
    typePuzzle({"CAT", "XOX", "TAC"});
    // Sets a highlight first, so that the next step can show it surviving a refused word.
    driver::submit(dialog, "CAT");
    script.clear();

    // A one-letter word keeps the last highlight.
    driver::submit(dialog, "c");
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages().front().title, "Error");
    EXPECT_EQ(script.messages().front().text, "Please enter at least two characters to search for.");
    EXPECT_EQ(driver::highlightedCells(dialog, kLightRed), (Cells{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(driver::displayText(dialog), "CAT\nXOX\nTAC\n");
    EXPECT_TRUE(entryText().isEmpty());

    // DOG has letters the grid lacks. ATX would need to run from the end of row 0 into the start
    // of row 1. CATS and TACX begin with a word that is there but need a fourth cell in a grid
    // three wide.
    const char* missing[] = {"DOG", "ATX", "CATS", "TACX"};
    for (const char* word : missing) {
        script.clear();
        driver::submit(dialog, word);
        ASSERT_EQ(script.messages().size(), 1u) << word;
        EXPECT_EQ(script.messages().front().title, "Gridsleuth");
        EXPECT_EQ(script.messages().front().text, "Not found.");
        // Unlike a word that is too short, one that is not found clears the old highlight.
        EXPECT_TRUE(driver::highlightedCells(dialog, kLightRed).empty()) << word;
        EXPECT_EQ(driver::displayText(dialog), "CAT\nXOX\nTAC\n");
    }
}

TEST_F(PuzzleDlgTest, WrongRowLengthsAreRefusedAndEraseTakesBackRows) {
    // Five rows are asked for and the table never holds more than three at once, so the window
    // stays in entry mode throughout the loop.
    driver::startTyped(script, dialog, 5, 3);
    const struct {
        const char* action;  // a row to type, or "-" for Erase row
        const char* message;
        const char* display;
    } steps[] = {
        {"-", "", ""},  // nothing to take back yet
        {"AAA", "", "AAA\n"},
        {"BBB", "", "AAA\nBBB\n"},
        {"cc", "The row you have entered is too short.", "AAA\nBBB\n"},
        {"-", "", "AAA\n"},
        {"dddd", "The row you have entered is too long.", "AAA\n"},
        {"EEE", "", "AAA\nEEE\n"},
        {"FFF", "", "AAA\nEEE\nFFF\n"},
        {"-", "", "AAA\nEEE\n"},
        {"-", "", "AAA\n"},
        {"-", "", ""},
        {"-", "", ""},
        {"GGG", "", "GGG\n"},
    };
    for (const auto& step : steps) {
        script.clear();
        if (QString(step.action) == "-") {
            // Erase empties the box and takes back the last accepted row together: after the
            // refused "cc" it removes BBB as well. On an empty grid it does nothing and shows no
            // message.
            driver::eraseRow(dialog);
            EXPECT_TRUE(entryText().isEmpty());
        } else {
            driver::submit(dialog, step.action);
            // A refused row stays in the box to be corrected.
            EXPECT_EQ(entryText(), QString(*step.message ? step.action : ""));
        }
        if (*step.message) {
            ASSERT_EQ(script.messages().size(), 1u) << step.action;
            EXPECT_EQ(script.messages().front().title, "Error");
            EXPECT_EQ(script.messages().front().text, step.message);
            EXPECT_EQ(script.messages().front().icon, MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(script.messages().empty()) << step.action;
        }
        EXPECT_EQ(driver::displayText(dialog), step.display) << step.action;
        EXPECT_EQ(caption(), "&Enter");
    }
    // GGG is left over from the table, so these four make five rows and complete the grid. This
    // shows that erased rows were really given back and not counted twice.
    for (const char* row : {"HHH", "III", "JJJ", "KKK"}) {
        driver::submit(dialog, row);
    }
    EXPECT_EQ(driver::displayText(dialog), "GGG\nHHH\nIII\nJJJ\nKKK\n");
    EXPECT_EQ(caption(), "&Find");
}

TEST_F(PuzzleDlgTest, HighlightColourComesFromTheColourBox) {
    typePuzzle({"CAT", "XOX", "TAC"});
    auto* colorBox = dialog.findChild<QComboBox*>("colorBox");
    // The same word is searched each time, so only the colour can differ. Names match whatever
    // their case, and unknown or empty text falls back to light red.
    const struct {
        const char* name;
        QColor color;
    } cases[] = {
        {"Dark Blue", QColor(0, 0, 64)},
        {"medium GREEN", QColor(0, 128, 0)},
        {"Purple", kLightRed},  // none of the offered names
        {"", kLightRed},
    };
    for (const auto& c : cases) {
        // Typed into the box's own line edit, as a user would, since its text need not be one of
        // the listed names.
        colorBox->lineEdit()->clear();
        QTest::keyClicks(colorBox->lineEdit(), c.name);
        driver::submit(dialog, "XOX");
        EXPECT_EQ(driver::highlightedCells(dialog, c.color), (Cells{{1, 0}, {1, 1}, {1, 2}})) << c.name;
    }
    // Text typed into the box must not be added to its list.
    EXPECT_EQ(colorBox->count(), 9);
}

TEST_F(PuzzleDlgTest, ReturnInTheEntryBoxPressesEnter) {
    driver::startTyped(script, dialog, 3, 4);
    auto* entry = dialog.findChild<QLineEdit*>("entry");
    QTest::keyClicks(entry, "wxyz");
    // The button is not touched: Return alone must submit the row, here four letters for four
    // columns.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(driver::displayText(dialog), "WXYZ\n");
}

TEST_F(PuzzleDlgTest, GridIsShownInABoldMonospacedFontThatHasTheLetters) {
    driver::startTyped(script, dialog, 3, 3);
    for (const char* name : {"display", "entry"}) {
        const QFont font = dialog.findChild<QWidget*>(name)->font();
        // QFontInfo tells which font was really found, while QFont only holds what was asked for;
        // a missing family would show up here.
        const QFontInfo info(font);
        EXPECT_TRUE(info.fixedPitch()) << name << ": " << info.family().toStdString();
        EXPECT_TRUE(info.bold()) << name;
        const QFontMetrics metrics(font);
        for (QChar letter : QStringLiteral("AMWZÄÖÜ")) {
            EXPECT_TRUE(metrics.inFont(letter)) << name;
        }
        // The widest and the narrowest letter must advance equally, or the grid's columns would
        // not line up.
        EXPECT_EQ(metrics.horizontalAdvance('W'), metrics.horizontalAdvance('I')) << name;
    }
}

TEST_F(PuzzleDlgTest, WindowFitsThePuzzleWithinTheScreen) {
    const QRect screen = dialog.screen()->availableGeometry();
    const struct {
        int rows;
        int columns;
        bool wholeGridShows;
    } cases[] = {{12, 20, true}, {24, 60, true}, {100, 100, false}};
    for (const auto& c : cases) {
        ScriptedDialogs sizeScript;
        CPuzzleDlg sized;
        sizeScript.answerMessage(MsgResult::Yes);
        // Builds a file of equal rows of W; 12 by 20 gives twelve lines of twenty letters. The
        // same file is overwritten for each size.
        sizeScript.answerFile(
            writeFile("size.txt", QByteArray(c.columns, 'W').append('\n').repeated(c.rows)));
        ASSERT_TRUE(sized.OnInitDialog());
        sized.show();
        // Lets the pending layout work finish, so that the geometry and scroll bar ranges read
        // below are final.
        QApplication::processEvents();
        // frameGeometry counts the title bar and borders too, so the whole window has to fit.
        EXPECT_TRUE(screen.contains(sized.frameGeometry())) << c.rows << " x " << c.columns;
        auto* display = sized.findChild<QTextEdit*>("display");
        // A scroll bar whose maximum is 0 has nothing to scroll. The whole grid shows only if that
        // holds both ways; at 100 by 100 at least one bar must have a range.
        EXPECT_EQ(
            display->horizontalScrollBar()->maximum() == 0 && display->verticalScrollBar()->maximum() == 0,
            c.wholeGridShows)
            << c.rows << " x " << c.columns;
    }
}

TEST_F(PuzzleDlgTest, FoundWordIsScrolledIntoView) {
    // A full-size grid of one letter, with a single "cat" near the bottom right corner, so the
    // match is unambiguous and far from the top left.
    QByteArrayList rows(100, QByteArray(100, 'w'));
    rows[95].replace(90, 3, "cat");
    openFile(writeFile("large.txt", rows.join("\r\n")));
    auto* display = dialog.findChild<QTextEdit*>("display");
    // Goes back to the top left first, so that only the search can bring the word into view.
    display->verticalScrollBar()->setValue(0);
    display->horizontalScrollBar()->setValue(0);
    driver::submit(dialog, "CAT");
    EXPECT_EQ(driver::highlightedCells(dialog, kLightRed), (Cells{{95, 90}, {95, 91}, {95, 92}}));
    QTextCursor first(display->document());
    // Each row takes 101 positions in the document, 100 letters and a line break, so row 95,
    // column 90 is at 9685.
    first.setPosition(95 * 101 + 90);
    // cursorRect is in viewport coordinates, hence the comparison with the viewport's own
    // rectangle.
    EXPECT_TRUE(display->viewport()->rect().contains(display->cursorRect(first)));
}

TEST_F(PuzzleDlgTest, PuzzleFromFilesWithEitherLineEnd) {
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"crlf.txt", "dogxx\r\nxoxxx\r\nxxtxx\r\nxxxxx\r\n"},
        {"lf.txt", "dogxx\nxoxxx\nxxtxx\nxxxxx\n"},
    };
    for (const auto& f : files) {
        ScriptedDialogs fileScript;
        CPuzzleDlg fileDialog;
        fileScript.answerMessage(MsgResult::Yes);
        fileScript.answerFile(writeFile(f.name, f.bytes));
        ASSERT_TRUE(fileDialog.OnInitDialog()) << f.name;
        fileDialog.show();
        // Just the question and the file dialog: a good file brings up nothing else, and no
        // dimensions are asked for.
        ASSERT_EQ(fileScript.records().size(), 2u);
        EXPECT_EQ(fileScript.records()[1].kind, ScriptedDialogs::Kind::File);
        EXPECT_EQ(fileScript.records()[1].text, "Text files (*.txt)|*.txt");

        // Both files end with a line break, which must not count as a fifth, empty row.
        EXPECT_EQ(fileDialog.grid().rows(), 4) << f.name;
        EXPECT_EQ(fileDialog.grid().columns(), 5) << f.name;
        EXPECT_EQ(driver::displayText(fileDialog), "DOGXX\nXOXXX\nXXTXX\nXXXXX\n") << f.name;
        EXPECT_EQ(driver::button(fileDialog, "enterButton")->text(), "&Find");
        EXPECT_FALSE(driver::button(fileDialog, "eraseButton")->isEnabled());
        EXPECT_EQ(fileDialog.findChild<QLabel*>("prompt")->text(), kFindPrompt);
        EXPECT_TRUE(driver::highlightedCells(fileDialog, kLightRed).empty());

        // The lower-case file finds its words.
        driver::submit(fileDialog, "dog");
        EXPECT_EQ(driver::highlightedCells(fileDialog, kLightRed), (Cells{{0, 0}, {0, 1}, {0, 2}})) << f.name;
        // DOT runs diagonally through rows 0, 1 and 2, so it is found only if line ends have not
        // shifted the columns.
        driver::submit(fileDialog, "dot");
        EXPECT_EQ(driver::highlightedCells(fileDialog, kLightRed), (Cells{{0, 0}, {1, 1}, {2, 2}})) << f.name;
        // Still only the opening question: the message that a typed puzzle shows on completion
        // does not come for a file.
        EXPECT_EQ(fileScript.messages().size(), 1u) << f.name;
    }
}

TEST_F(PuzzleDlgTest, CancelledFileDialogGoesOnToTheDimensions) {
    script.answerMessage(MsgResult::Yes);
    // Cancelling is no error: the window goes on to typed entry as if the first answer had been
    // No.
    script.cancelFile();
    script.onModal(driver::answerDimensions("3", "4"));
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();
    EXPECT_EQ(dialog.grid().rows(), 3);
    EXPECT_EQ(dialog.grid().columns(), 4);
    // Four letters are accepted as one row, which confirms that 3 is the rows and 4 the columns.
    driver::submit(dialog, "abcd");
    EXPECT_EQ(driver::displayText(dialog), "ABCD\n");
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(PuzzleDlgTest, UnreadableFileEndsTheProgram) {
    script.answerMessage(MsgResult::Yes);
    // The folder is new and this name was never written, so the open fails. No further answer is
    // queued, because a file that cannot be read ends start-up, while one with bad contents leads
    // to another file dialog.
    script.answerFile(folder.filePath("missing.txt"));
    EXPECT_FALSE(dialog.OnInitDialog());
    const auto last = script.messages().back();
    EXPECT_EQ(last.title, "Error Reading File");
    EXPECT_EQ(last.text, "Could not read the file!");
    EXPECT_EQ(last.icon, MsgIcon::Critical);
}

TEST_F(PuzzleDlgTest, RefusedFileAsksForAnotherOne) {
    script.answerMessage(MsgResult::Yes);
    script.answerFile(writeFile("ragged.txt", "abc\r\nab\r\nabc\r\n"));
    script.answerFile(writeFile("good.txt", "abc\r\ndef\r\n"));
    ASSERT_TRUE(dialog.OnInitDialog());
    const auto refusal = script.messages().at(1);
    EXPECT_EQ(refusal.title, "Error Reading File");
    EXPECT_TRUE(refusal.text.contains("Line 2 of the file has 2 letters")) << refusal.text.toStdString();
    EXPECT_EQ(driver::displayText(dialog), "ABC\nDEF\n");
    EXPECT_TRUE(script.allAnswersUsed());

    CPuzzleDlg typed;
    script.answerMessage(MsgResult::Yes);
    // 101 rows, one more than the 100 allowed, so the file is refused; cancelling the next file
    // dialog then leads to the dimensions.
    script.answerFile(writeFile("tall.txt", QByteArray("abc\n").repeated(101)));
    script.cancelFile();
    script.onModal(driver::answerDimensions("3", "3"));
    ASSERT_TRUE(typed.OnInitDialog());
    EXPECT_EQ(typed.grid().columns(), 3);
    // The refused file also had three columns, so it is the zero rows here that show nothing of it
    // was kept.
    EXPECT_EQ(typed.grid().rowsEntered(), 0);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(PuzzleDlgTest, CancelledDimensionsEndTheProgram) {
    script.answerMessage(MsgResult::No);
    script.onModal([](QDialog* dimensions) {
        QTest::mouseClick(driver::button(*dimensions, "cancelButton"), Qt::LeftButton);
        return dimensions->result();
    });
    EXPECT_FALSE(dialog.OnInitDialog());
}

TEST_F(PuzzleDlgTest, MenuShowsTheAboutBoxAndExits) {
    driver::startTyped(script, dialog, 3, 3);
    // Queued before the action is triggered, because the About box is modal and its handler runs
    // inside trigger().
    script.onModal([](QDialog* about) {
        EXPECT_EQ(about->windowTitle(), "About Gridsleuth v1.3");
        bool hasText = false;
        // The text may be in any of the box's labels, so all are searched and one match is enough.
        for (QLabel* label : about->findChildren<QLabel*>()) {
            hasText = hasText || label->text() == "Gridsleuth - Version 1.3";
        }
        EXPECT_TRUE(hasText);
        QTest::mouseClick(driver::button(*about, "okButton"), Qt::LeftButton);
        return about->result();
    });
    dialog.findChild<QAction*>("actionAbout")->trigger();
    EXPECT_TRUE(script.allAnswersUsed());
    // Closing the About box must leave the puzzle window open; only Exit closes it, with the
    // result Accepted.
    EXPECT_TRUE(dialog.isVisible());

    dialog.findChild<QAction*>("actionExit")->trigger();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
