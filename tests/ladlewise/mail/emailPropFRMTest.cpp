// The account properties window: what it shows, Use MAPI, Apply, OK and Cancel, and the list it refills.

#include <gtest/gtest.h>

#include "MailFixture.h"
#include "core/LadlewiseSettings.h"

using AccountProperties = MailFixture;

TEST_F(AccountProperties, MapiAccountsAndLowerCaseMapi) {
    // The server column doubles as the marker: exactly "MAPI" means a MAPI account, while "mapi"
    // in the second row is an ordinary server name.
    storeRow(1, QStringLiteral("Desk"), QStringLiteral("d@x"), QStringLiteral("(default)"),
             QStringLiteral("MAPI"));
    storeRow(2, QStringLiteral("Lower"), QStringLiteral("l@x"), QStringLiteral(" "), QStringLiteral("mapi"),
             QStringLiteral(" "), QStringLiteral("pop.x"));
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 0, [](emailPropFRM* p) {
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Desk Properties"));
            EXPECT_TRUE(p->Check2->isChecked());
            // The marker is not shown as a server name; the box is empty and locked while Use MAPI
            // is ticked.
            EXPECT_TRUE(p->Text5->text().isEmpty());
            EXPECT_FALSE(p->Text5->isEnabled());
            EXPECT_EQ(p->Text3->text(), QStringLiteral(" "));
            tick(p->Check2);  // cleared: enabled, still empty
            EXPECT_TRUE(p->Text5->isEnabled());
            EXPECT_TRUE(p->Text5->text().isEmpty());
            // Apply with the tick removed and no server typed stores an empty server, replacing
            // the marker.
            QTest::mouseClick(p->Command1, Qt::LeftButton);
        });
        // Column 4 of the list is the server. The first account has lost its marker, the second is
        // still untouched.
        EXPECT_EQ(listed(list, 4), (QStringList{"", "mapi"}));
        withProperties(list, 1, [](emailPropFRM* p) {
            EXPECT_FALSE(p->Check2->isChecked());
            EXPECT_EQ(p->Text5->text(), QStringLiteral("mapi"));
            EXPECT_EQ(p->Text4->text(), QStringLiteral("pop.x"));
            tick(p->Check2);  // ticked: both server boxes emptied
            EXPECT_TRUE(p->Text5->text().isEmpty());
            QTest::mouseClick(p->Command3, Qt::LeftButton);  // OK
            EXPECT_FALSE(p->isVisible());
        });
    });
    // Ticking Use MAPI on the second account has written the marker in capitals over "mapi".
    EXPECT_EQ(column(4), (QStringList{"", "MAPI"}));
    // The incoming server "pop.x" is gone as well, since ticking the box emptied it before OK.
    EXPECT_EQ(column(3), (QStringList{"", ""}));
    EXPECT_EQ(column(5), (QStringList{"(default)", " "}));  // Apply leaves the mark alone
}

TEST_F(AccountProperties, ApplyWithRememberOffThenReopen) {
    addAccount({QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x")});
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 0, [](emailPropFRM* p) {
            EXPECT_TRUE(p->Check1->isChecked());
            // The wizard left the password remembered, so this click clears the box.
            tick(p->Check1);
            QTest::mouseClick(p->Command1, Qt::LeftButton);
        });
        withProperties(list, 0, [](emailPropFRM* p) {
            EXPECT_EQ(p->Text3->text(), QStringLiteral(" "));  // one masked character
            EXPECT_FALSE(p->Check1->isChecked());
        });
    });
    // A password that is not to be remembered is stored as a single blank, not as empty text. That
    // blank is the one character the reopened window shows.
    EXPECT_EQ(column(7), (QStringList{" "}));
    EXPECT_EQ(column(8), (QStringList{"0"}));
}

// Cancel drops what was typed since the last Apply and does not take back what Apply has written.
TEST_F(AccountProperties, ApplyThenCancelKeepsTheAppliedValuesAndTheListShowsThem) {
    addAccount({QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x")});
    addAccount({QStringLiteral("Work"), QStringLiteral("w@x"), QStringLiteral("smtp.w")});
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 1, [&](emailPropFRM* p) {
            p->Text6->setText(QStringLiteral("Home"));  // an alias another account uses is accepted
            p->Text1->setText(QStringLiteral("new@x"));
            QTest::mouseClick(p->Command1, Qt::LeftButton);
            // The title keeps the alias read at load, although the alias box now says "Home".
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Work Properties"));
            EXPECT_EQ(listed(list, 2), (QStringList{"me@x", "w@x"}));  // the list waits for the close
            p->Text1->setText(QStringLiteral("not-kept@x"));
            // A second Apply writes by the row found at load, though its values have changed.
            QTest::mouseClick(p->Command1, Qt::LeftButton);
            p->Text1->setText(QStringLiteral("dropped@x"));
            QTest::mouseClick(p->Command2, Qt::LeftButton);  // Cancel
        });
        EXPECT_EQ(listed(list, 1), (QStringList{"Home", "Home"}));
        // Of the three addresses typed, the second was the last one applied. "dropped@x" came
        // after it and went with Cancel.
        EXPECT_EQ(listed(list, 2), (QStringList{"me@x", "not-kept@x"}));
        // The account numbers are unchanged: Apply rewrote the row in place instead of adding one.
        EXPECT_EQ(listed(list, 0), (QStringList{"1", "2"}));
        // The refill keeps the account selected, so the user can go on with it.
        EXPECT_TRUE(list->ListView1->topLevelItem(1)->isSelected());
    });
}

TEST_F(AccountProperties, ClosingTheFrameRefillsTooAndOtherWritesAreNotBlocked) {
    addAccount({QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x")});
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 0, [&](emailPropFRM* p) {
            // Another program writes the table meanwhile: nothing is held open.
            auto other = platform::dao::Database::open(bookPath(), LadlewiseSettings::databasePassword());
            other.execute(QStringLiteral("UPDATE email_Info SET rec_UserName = 'elsewhere'"));
            other.close();
            // Closes by the frame instead of by a button, which has to refill the list just the
            // same.
            p->close();
        });
        // The window itself did not write this name, so the list can show it only by reading the
        // table again after the close.
        EXPECT_EQ(listed(list, 6), (QStringList{"elsewhere"}));
    });
}

TEST_F(AccountProperties, ApplyOnARemovedAccountSaysSoAndStaysOpen) {
    addAccount({QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x")});
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 0, [&](emailPropFRM* p) {
            // Removes the row while the window is open, so OK finds nothing to write to.
            dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM email_Info"));
            QTest::mouseClick(p->Command3, Qt::LeftButton);
            // The window stays open after the failed save, so the typed values are not lost.
            EXPECT_TRUE(p->isVisible());
            p->close();
        });
    });
    // Exactly one message is expected; the assertion also makes sure there is one to read on the
    // next line.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->lastMessageText().contains(QStringLiteral("could not be saved")));
}

TEST_F(AccountProperties, ReturnInABoxIsOkAndOnCancelIsCancel) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("(default)"));
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 0, [](emailPropFRM* p) {
            // Return goes to the button that has the focus, so here it must not act as OK.
            p->Command2->setFocus();
            QTest::keyClick(p->Command2, Qt::Key_Return);  // Cancel: nothing written
            EXPECT_FALSE(p->isVisible());
        });
        withProperties(list, 0, [](emailPropFRM* p) {
            // The second opening reads the row afresh and finds the address as stored.
            EXPECT_EQ(p->Text1->text(), QStringLiteral("me@x"));
            p->Text1->setFocus();
            p->Text1->setText(QStringLiteral("me@home.example"));
            // Return inside a text box presses OK: the new address is saved and the window closes.
            QTest::keyClick(p->Text1, Qt::Key_Return);
            EXPECT_FALSE(p->isVisible());
        });
    });
    EXPECT_EQ(column(2), (QStringList{"me@home.example"}));
}
