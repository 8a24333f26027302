/*
 * Checks the dialog front end on three levels: translating classic filter strings, answering calls
 * from a script, and running real Qt dialogs. The static calls go through one shared provider,
 * which a script replaces for as long as it lives. A real dialog blocks its caller, so whatever is
 * to answer it must be scheduled before it opens.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "RealFileDialog.h"
#include "dialogs/Dialogs.h"
#include "testsupport/ScriptedDialogs.h"

using namespace platform;

// The classic text alternates descriptions and patterns. The patterns go into parentheses,
// separated by spaces, and replace a list the description already has, so "All Files (*.*)"
// becomes "All Files (*)". A description with no pattern after it gives no filter.
TEST(Dialogs, ClassicFiltersBecomeQtFilters) {
    const struct {
        const char* classic;
        QStringList expected;
    } cases[] = {
        {"Text files (*.txt)|*.txt", {"Text files (*.txt)"}},
        {"All Files (*.*)|*.*", {"All Files (*)"}},
        {"Pictures|*.gif;*.jpg|All Files|*.*", {"Pictures (*.gif *.jpg)", "All Files (*)"}},
        {"", {}},
        {"Dangling description", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dialogs::qtFilters(QString::fromUtf8(c.classic)), c.expected) << c.classic;
    }
}

TEST(Dialogs, ChosenFilterIsFoundWhateverItsSpelling) {
    const QStringList filters = Dialogs::qtFilters(
        QStringLiteral("Ladlewise File (*.lw)|*.lw|Meal-Master v8.05 (*.txt; *.mmf)|*.txt; *.mmf|Meal-Master "
                       "v8.02 (*.txt)|*.txt"));
    EXPECT_EQ(filters.at(1), QStringLiteral("Meal-Master v8.05 (*.txt *.mmf)"));
    // The second number is the 1-based position of the entry, with 0 for no match. Differences in
    // spaces and semicolons are ignored, but the description must agree: "Something else (*.txt)"
    // shares its pattern with the third entry and still gives 0.
    const std::pair<const char*, int> cases[] = {
        {"Meal-Master v8.05 (*.txt *.mmf)", 2},
        {"Meal-Master v8.05 (*.txt  *.mmf)", 2},
        {"Meal-Master  v8.05 (*.txt;*.mmf)", 2},
        {"Meal-Master v8.02 (*.txt)", 3},
        {"Ladlewise File (*.lw)", 1},
        {"Something else (*.txt)", 0},
    };
    for (const auto& [chosen, index] : cases) {
        EXPECT_EQ(Dialogs::filterIndexOf(filters, QString::fromUtf8(chosen)), index) << chosen;
    }
}

// The Qt dialog spells the entries in its own way; what it hands back must still give the entry chosen.
TEST(Dialogs, QtFileDialogReportsTheEntryTheUserChose) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recipes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "Ladlewise File (*.lw)|*.lw|Ladlewise Database (*.lwd)|*.lwd|Meal-Master v8.05 (*.txt; *.mmf)|*.txt; "
        "*.mmf|Meal-Master v8.02 (*.txt)|*.txt");
    // Entries 3 and 4 both accept recipes.txt, so the file name can't tell which was chosen; the
    // index has to come from the filter the dialog reports.
    for (int entry = 1; entry <= 4; ++entry) {
        SCOPED_TRACE(entry);
        // This starts a timer that works inside the dialog's own event loop. Called after
        // fileDialog it would come too late, as that call returns only when the dialog is closed.
        test::answerNextFileDialog(path, entry);
        const FileDialogResult result = QtDialogProvider().fileDialog(request, nullptr);
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(result.fileName, path);
        EXPECT_EQ(result.filterIndex, entry);
    }
}

TEST(Dialogs, BoxClosedWithoutAButtonGivesItsEscapeAnswer) {
    // Cancel is the answer wherever the box has that button. Without it, Yes/No gives No and
    // Abort/Retry/Ignore gives Abort.
    const std::pair<MsgButtons, MsgResult> cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Cancel},
        {MsgButtons::YesNo, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::Cancel},
        {MsgButtons::RetryCancel, MsgResult::Cancel},
        {MsgButtons::AbortRetryIgnore, MsgResult::Abort},
    };
    for (const auto& [buttons, answer] : cases) {
        EXPECT_EQ(Dialogs::escapeAnswer(buttons), answer) << static_cast<int>(buttons);
    }
}

TEST(Dialogs, ScriptedProviderRecordsAndAnswersInOrder) {
    ScriptedDialogs script;
    // Answers are queued before the calls that use them. The two inputs are taken in the order
    // given, and nullopt comes back to the caller as it is.
    script.answerMessage(MsgResult::No);
    script.answerInput(QStringLiteral("typed"));
    script.answerInput(std::nullopt);
    script.answerFile(QStringLiteral("/tmp/a.txt"), 2);

    EXPECT_EQ(Dialogs::message("T", "Sure?", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
    EXPECT_EQ(Dialogs::message("T", "Done."), MsgResult::Ok);  // an OK box needs no answer
    EXPECT_EQ(Dialogs::input("T", "Name?"), std::optional<QString>("typed"));
    EXPECT_EQ(Dialogs::input("T", "Name?"), std::nullopt);
    FileDialogResult file = Dialogs::file(FileDialogRequest{});
    EXPECT_TRUE(file.accepted);
    EXPECT_EQ(file.fileName, "/tmp/a.txt");
    EXPECT_EQ(file.filterIndex, 2);

    // Only message boxes are counted here, not the inputs or the file dialog. The assertion stops
    // the test before an index could run past the list.
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[0].text, "Sure?");
    EXPECT_EQ(script.messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(script.messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(script.lastMessageText(), "Done.");
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST(Dialogs, ModalWindowIsDrivenByTheHandlerWithoutBlocking) {
    ScriptedDialogs script;
    QDialog dialog;
    dialog.setWindowTitle("Ask");
    auto* edit = new QLineEdit(&dialog);
    // The handler takes the place of the user: it runs while the dialog is visible, and its return
    // value becomes the result of execModal. The dialog is hidden again afterwards.
    script.onModal([&](QDialog* d) {
        EXPECT_TRUE(d->isVisible());
        edit->setText("answer");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(Dialogs::execModal(&dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "answer");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(script.records().size(), 1u);
    EXPECT_EQ(script.records()[0].kind, ScriptedDialogs::Kind::Modal);
}

TEST(Dialogs, ProviderIsRestoredWhenTheScriptEnds) {
    DialogProvider* before = &Dialogs::provider();
    {
        ScriptedDialogs script;
        EXPECT_EQ(&Dialogs::provider(), &script);
    }
    EXPECT_EQ(&Dialogs::provider(), before);
}

// A short message under a longer title: the box is wide enough for the window manager to show the title
// whole, and grows in width only.
TEST(Dialogs, MessageBoxIsWideEnoughForItsTitle) {
    const QString title = QStringLiteral("Kelbry's Ladlewise");
    const QString text = QStringLiteral("Email Messages Sent!");
    // An ordinary Qt box with the same texts gives the size to compare with. It has to be shown
    // before its size is read, so that its layout has been applied.
    QMessageBox plain(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    plain.show();
    const QSize plainSize = plain.size();
    plain.hide();

    QSize shown;
    // The zero timer fires once messageBox runs its event loop. It takes the size while the box is
    // open, then accepts the box, without which the call below would not return.
    QTimer::singleShot(0, qApp, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            shown = box->size();
            box->accept();
        }
    });
    EXPECT_EQ(QtDialogProvider().messageBox({title, text, MsgButtons::Ok, MsgIcon::None}, nullptr),
              MsgResult::Ok);

    QFont bold = plain.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The least width is the title in bold plus four line heights: a title of 150 pixels with a
    // line height of 16 needs 214.
    EXPECT_GE(shown.width(), metrics.horizontalAdvance(title) + 4 * metrics.height());
    EXPECT_GT(shown.width(), plainSize.width());
    EXPECT_LE(shown.height(), plainSize.height());
}
