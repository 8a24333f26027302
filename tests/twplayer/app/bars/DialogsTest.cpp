// The internet reminder, the Yes/No question and the about box, answered through the scripted dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "CAboutDlg.h"
#include "CConnectPromptDlg.h"
#include "CMessageYNDlg.h"
#include "CTwPlayerApp.h"
#include "PlayerSettings.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

// Finds the button box by its type, so the dialog must hold a QDialogButtonBox that has the
// standard button asked for. The Yes/No dialog's buttons are found by object name instead.
QPushButton* Button(QDialog* dialog, QDialogButtonBox::StandardButton which) {
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

class ConnectPrompt : public ::testing::Test {
protected:
    // The ticked test leaves 1 stored in the profile. Without this removal that value would
    // suppress the box in a test that expects to see it.
    void SetUp() override { settings::Profile()->remove(QStringLiteral("settings/LinkConnectPrompted")); }
};

}  // namespace

TEST_F(ConnectPrompt, OkAndCancelDecideTheLinkWhileTheBoxIsLeftUnticked) {
    platform::ScriptedDialogs dialogs;
    // Handlers answer in the order they are queued: this one takes the first call below, the
    // Cancel one the second.
    dialogs.onModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Twangscope Player");
        QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    });
    dialogs.onModal([](QDialog* dialog) {
        QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        return dialog->result();
    });
    EXPECT_TRUE(ConfirmInternetConnection());
    EXPECT_FALSE(ConfirmInternetConnection());
    // Neither OK nor Cancel alone stores the choice, which is why the second call asked again.
    EXPECT_EQ(settings::ReadNumber(settings::LinkConnectPrompted), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(ConnectPrompt, TickedThenCancelCancelsThisLinkAndRemindsNoMore) {
    platform::ScriptedDialogs dialogs;
    dialogs.onModal([](QDialog* dialog) {
        auto* box = dialog->findChild<QCheckBox*>();
        EXPECT_EQ(box->text(), "Don't show me this reminder again.");
        // The tick has to come before Cancel, since Cancel ends the dialog. The tick is stored
        // even though the link is refused.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        return dialog->result();
    });
    EXPECT_FALSE(ConfirmInternetConnection());
    EXPECT_EQ(settings::ReadNumber(settings::LinkConnectPrompted), 1);
    EXPECT_TRUE(ConfirmInternetConnection());  // no second box: an unanswered one would fail the test
    EXPECT_EQ(dialogs.records().size(), 1u);
}

TEST(CMessageYNDlg, ShowsTheQuestionAndAnswersYesWithOneAndNoWithTwo) {
    platform::ScriptedDialogs dialogs;
    // Queues two answers before either dialog runs. The handler captures the button name by value
    // because it is called after its loop pass has ended.
    for (const char* button : {"yes", "no"}) {
        dialogs.onModal([button](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Twangscope");
            EXPECT_EQ(dialog->findChild<QLabel*>("message1041")->text(), "Update now?");
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
            return dialog->result();
        });
    }
    CMessageYNDlg first;
    // The text must be set before DoModal, as the handler reads it from the label while the dialog
    // is up.
    first.m_strMessage = "Update now?";
    EXPECT_EQ(first.DoModal(), CMessageYNDlg::kYes);
    CMessageYNDlg second;
    second.m_strMessage = "Update now?";
    EXPECT_EQ(second.DoModal(), CMessageYNDlg::kNo);
}

TEST(CAboutDlg, ShowsTheVersionOfTheBuildAndItsPicture) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About Twangscope Player");
    EXPECT_EQ(about.VersionLabel()->text(), "version 1.2");
    const QImage picture = CAboutDlg::AboutPicture();
    EXPECT_FALSE(picture.isNull());
    // Comparing the centre with a point near the corner catches a picture that loads but is one
    // flat colour, which isNull would let through.
    EXPECT_NE(picture.pixel(picture.width() / 2, picture.height() / 2), picture.pixel(1, 1));
}

TEST(CAboutDlg, HelpAboutShowsItModally) {
    // InitInstance is not called here: the about command is run on an application object without a
    // started player.
    CTwPlayerApp app;
    platform::ScriptedDialogs dialogs;
    dialogs.onModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "About Twangscope Player");
        EXPECT_EQ(dialog->findChild<QLabel*>("version1034")->text(), "version 1.2");
        QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog->result();
    });
    app.OnAppAbout();
    EXPECT_TRUE(dialogs.allAnswersUsed());
}
