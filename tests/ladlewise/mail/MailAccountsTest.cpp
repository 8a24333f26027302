// The account list and the account store: the default mark, finding a listed account again, Remove and
// Set as Default, and passwords that are stored sealed and survive a restart.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "MailFixture.h"
#include "protect/SealedText.h"

using platform::protect::SealedText;

using AccountList = MailFixture;

// Rows are listed as stored, 2 before 1, and not sorted by number. A blank and an empty string
// both count as no mark, so opening the list marks the first row.
TEST_F(AccountList, ShowsRowsInStoredOrderAndMarksTheFirstWhenNoneIs) {
    storeRow(2, QStringLiteral("Work"), QStringLiteral("me@work.example"), QStringLiteral(" "));
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@home.example"), QString());
    withAccountList([&](inet_Accts_FRM* list) {
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Internet Mail Accounts"));
        EXPECT_EQ(listed(list, 0), (QStringList{"2", "1"}));
        EXPECT_EQ(listed(list, 1), (QStringList{"Work", "Home"}));
        EXPECT_EQ(listed(list, 5), (QStringList{"(default)", ""}));
        EXPECT_EQ(list->ListView1->headerItem()->text(5), QStringLiteral("Type"));
        // Columns of zero width are out of the user's sight but still filled: 0 holds the account
        // number and 7 the password as stored, and the tests read both from there.
        for (int hidden : {0, 3, 4, 6, 7, 8}) {
            EXPECT_EQ(list->ListView1->columnWidth(hidden), 0) << hidden;
        }
        EXPECT_EQ(list->ListView1->columnWidth(2), platform::twips(3000));
    });
    // listed() reads the window and column() the table. The mark has to be in both, which shows
    // that it was saved and not just displayed.
    EXPECT_EQ(column(5), (QStringList{"(default)", ""}));
}

TEST_F(AccountList, DoubleClickOpensTheAccountsProperties) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@home.example"), QStringLiteral("(default)"));
    storeRow(2, QStringLiteral("Work"), QStringLiteral("me@work.example"), QStringLiteral(" "));
    withAccountList([&](inet_Accts_FRM* list) {
        QString opened;
        // The handler only notes the title and returns 0, the value of QDialog::Rejected, to leave
        // the window without OK.
        dialogs->onModal([&](QDialog* d) {
            opened = d->windowTitle();
            return 0;
        });
        // The second row is neither the first nor the default, so a window opened for the wrong
        // account would show another title.
        QTreeWidgetItem* work = list->ListView1->topLevelItem(1);
        const QPoint at = list->ListView1->visualItemRect(work).center();
        // visualItemRect() is in viewport coordinates, so the clicks go to the viewport and not to
        // the tree widget.
        QTest::mouseClick(list->ListView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->ListView1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(opened, QStringLiteral("Work Properties"));
    });
}

TEST_F(AccountList, DefaultMarkRules) {
    // A mark in capitals counts: no other row is marked.
    storeRow(1, QStringLiteral("A"), QStringLiteral("a@x"), QStringLiteral(" "));
    storeRow(2, QStringLiteral("B"), QStringLiteral("b@x"), QStringLiteral("(DEFAULT)"));
    storeRow(3, QStringLiteral("C \"quoted\""), QStringLiteral("c\"@x"), QStringLiteral(" "));
    withAccountList([&](inet_Accts_FRM* list) {
        // Opening the list leaves the stored spelling of the mark as it is.
        EXPECT_EQ(listed(list, 5), (QStringList{" ", "(DEFAULT)", " "}));

        // Set as Default on the marked row leaves it marked and changes no other row.
        select(list, 1);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
        // The mark is written anew in small letters. Rows that held a blank keep it; only a row
        // that loses the mark gets an empty string, as B does in the next step.
        EXPECT_EQ(column(5), (QStringList{" ", "(default)", " "}));

        // A double quote in alias and address is found like any other text.
        select(list, 2);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
        EXPECT_EQ(column(5), (QStringList{" ", "", "(default)"}));
        EXPECT_TRUE(list->ListView1->topLevelItem(2)->isSelected());  // the refill keeps the selection

        // Removing the default makes the first remaining row the default.
        QTest::mouseClick(list->Command2, Qt::LeftButton);
        EXPECT_EQ(column(1), (QStringList{"A", "B"}));
        EXPECT_EQ(column(5), (QStringList{"(default)", ""}));
        EXPECT_EQ(listed(list, 5), (QStringList{"(default)", ""}));
    });
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(AccountList, RowsThatShareANumberAreFoundApart) {
    // None of the three is marked, so opening the list marks Acct1. That is why the first row ends
    // up with an empty string, and not its blank, once the mark moves on.
    for (int n : {1, 2, 3}) {
        storeRow(n, QStringLiteral("Acct%1").arg(n), QStringLiteral("a%1@x").arg(n), QStringLiteral(" "));
    }
    withAccountList([&](inet_Accts_FRM* list) {
        select(list, 1);
        QTest::mouseClick(list->Command2, Qt::LeftButton);
        // With Acct2 gone the numbers are 1 and 3, and the new account is given 3 as well. A
        // number alone no longer identifies a row, so Set as Default and Remove have to match on
        // more than that.
        addThroughWizard(list, {QStringLiteral("New"), QStringLiteral("new@x"), QStringLiteral("smtp.x")});
        EXPECT_EQ(listed(list, 0), (QStringList{"1", "3", "3"}));
        select(list, 2);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
        EXPECT_EQ(column(5), (QStringList{"", " ", "(default)"}));
        // Acct3 and New share the number 3. Removing the first of them must leave the other in
        // place.
        select(list, 1);
        QTest::mouseClick(list->Command2, Qt::LeftButton);
        EXPECT_EQ(column(1), (QStringList{"Acct1", "New"}));
    });
}

TEST_F(AccountList, NothingSelectedOrNotFoundStaysSilent) {
    storeRow(1, QStringLiteral("A"), QStringLiteral("a@x"), QStringLiteral("(default)"));
    withAccountList([&](inet_Accts_FRM* list) {
        QTest::mouseClick(list->Command2, Qt::LeftButton);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
        QTest::mouseClick(list->Command3, Qt::LeftButton);  // Properties opens nothing
        EXPECT_EQ(rows().size(), 1u);

        // The listed row was changed by someone else: not found, nothing happens.
        select(list, 0);
        // The open list still shows a@x. The number still matches, so a lookup by number alone
        // would find this row and act on it.
        dbRoutines::recipeDB.execute(QStringLiteral("UPDATE email_Info SET rec_Email = 'changed@x'"));
        QTest::mouseClick(list->Command2, Qt::LeftButton);
        QTest::mouseClick(list->Command3, Qt::LeftButton);
        EXPECT_EQ(rows().size(), 1u);
        EXPECT_FALSE(platform::forms::isLoaded<emailPropFRM>());
    });
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_TRUE(dialogs->allAnswersUsed());
}

TEST_F(AccountList, AFailingWriteInSetAsDefaultLeavesExactlyOneMark) {
    storeRow(1, QStringLiteral("A"), QStringLiteral("a@x"), QStringLiteral("(default)"));
    storeRow(2, QStringLiteral("B"), QStringLiteral("b@x"), QStringLiteral(" "));
    // The second of the two writes fails, as a full disk would make it.
    dbRoutines::recipeDB.execute(
        QStringLiteral("CREATE TRIGGER refuseMark BEFORE UPDATE OF rec_isDefault ON email_Info "
                       "WHEN NEW.rec_isDefault = '(default)' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    withAccountList([&](inet_Accts_FRM* list) {
        select(list, 1);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
        EXPECT_EQ(listed(list, 5), (QStringList{"(default)", " "}));
    });
    EXPECT_EQ(column(5), (QStringList{"(default)", " "}));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->lastMessageText().contains(QStringLiteral("could not be saved")));

    // A failing Remove says so too, and deletes nothing.
    dialogs->clear();
    // The first trigger is still in force, but A has its mark, so opening the list again has no
    // mark to write and only the deletion fails.
    dbRoutines::recipeDB.execute(QStringLiteral(
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON email_Info BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    withAccountList([&](inet_Accts_FRM* list) {
        select(list, 0);
        QTest::mouseClick(list->Command2, Qt::LeftButton);
    });
    EXPECT_EQ(rows().size(), 2u);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->lastMessageText().contains(QStringLiteral("could not be removed")));
}

using MailPasswordStore = MailFixture;

TEST_F(MailPasswordStore, StoredSealedAndOpenAfterARestart) {
    addAccount({QStringLiteral("Home"), QStringLiteral("me@home.example"), QStringLiteral("smtp.example.net"),
                false, QStringLiteral("cook"), QStringLiteral("Sésame-42")});
    const QString stored = rows().front().password;
    EXPECT_TRUE(SealedText::isSealed(stored));
    // The sealed value is random text: it holds neither the password nor its plain encodings, and only
    // the key opens it to the password.
    const QString password = QStringLiteral("Sésame-42");
    for (const QString& trace : {password, QString::fromLatin1(password.toUtf8().toBase64()),
                                 QString::fromLatin1(password.toUtf8().toHex())}) {
        EXPECT_FALSE(stored.contains(trace)) << trace.toStdString();
    }
    EXPECT_EQ(MailPasswords::forDisplay(stored), password);

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(MailPasswords::keyFilePath()).constData(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets only the owner read
    // and write the key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The key lives with the user's settings, not beside the recipe book.
    EXPECT_FALSE(MailPasswords::keyFilePath().startsWith(QFileInfo(bookPath()).absolutePath()));

    restart();
    withAccountList([&](inet_Accts_FRM* list) {
        // The list carries the sealed text as stored. The password appears only in the properties
        // window, and there it is masked.
        EXPECT_EQ(listed(list, 7), (QStringList{stored}));
        withProperties(list, 0, [](emailPropFRM* p) {
            EXPECT_EQ(p->Text3->text(), QStringLiteral("Sésame-42"));
            EXPECT_EQ(p->Text3->echoMode(), QLineEdit::Password);
        });
    });
}

TEST_F(MailPasswordStore, ValuesThatDoNotOpenShowEmptyAndOldOnesAreSealedAtTheNextWrite) {
    // Well-formed text sealed with a different 32-byte key, so its form gives no reason to refuse
    // it and only opening it can fail.
    const QString otherKeys = *SealedText::seal(QByteArray(32, 'z'), QStringLiteral("secret"));
    const QString ours = *MailPasswords::seal(QStringLiteral("secret"));
    QString tampered = ours;
    // Swaps one character of the encoded part for another valid base64 letter, so it still decodes
    // and the change has to be noticed on opening. A Q becomes R, so the text differs even where Q
    // already stood.
    tampered[SealedText::prefix().size() + 30] =
        tampered[SealedText::prefix().size() + 30] == QLatin1Char('Q') ? QLatin1Char('R') : QLatin1Char('Q');
    const struct {
        const char* what;
        QString stored;
        QString shown;
    } cases[] = {
        {"another key", otherKeys, QString()},
        {"tampered", tampered, QString()},
        {"truncated", ours.left(ours.size() - 10), QString()},
        {"not base64", SealedText::prefix() + QStringLiteral("%%%"), QString()},
        {"no password held", QStringLiteral(" "), QStringLiteral(" ")},
        {"old unsealed value", QStringLiteral("plain-old"), QStringLiteral("plain-old")},
    };
    // Text that carries the seal's prefix but cannot be opened is shown as empty. Text without the
    // prefix, be it a blank or an old password, is shown as it stands.
    for (const auto& c : cases) {
        // Clearing the table makes row 0 the case at hand. The old unsealed value has to stay the
        // last case, because the step after the loop works on the row left behind.
        dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM email_Info"));
        storeRow(1, QStringLiteral("A"), QStringLiteral("a@x"), QStringLiteral("(default)"),
                 QStringLiteral("smtp.x"), c.stored);
        withAccountList([&](inet_Accts_FRM* list) {
            withProperties(list, 0, [&](emailPropFRM* p) { EXPECT_EQ(p->Text3->text(), c.shown) << c.what; });
        });
    }
    // The old value is sealed the next time its row is written (here: Set as Default).
    withAccountList([&](inet_Accts_FRM* list) {
        // A is the default already, but Set as Default still writes its row, and that write seals
        // the password.
        select(list, 0);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
    });
    const QString resealed = rows().front().password;
    EXPECT_TRUE(SealedText::isSealed(resealed));
    EXPECT_EQ(MailPasswords::forDisplay(resealed), QStringLiteral("plain-old"));
}

TEST_F(MailPasswordStore, WithoutAReadableKeyNothingOpensAndStoringSaysWhy) {
    // No password is given, yet the key file exists afterwards; the rename below relies on that.
    addAccount({QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x")});
    const QString key = MailPasswords::keyFilePath();
    ASSERT_TRUE(QFile::rename(key, key + QStringLiteral(".away")));
    // A folder can neither be read as a key nor be replaced by writing a file of the same name, so
    // opening and sealing both fail.
    ASSERT_TRUE(QDir().mkpath(key));  // something that is no key stands in its place
    withAccountList([&](inet_Accts_FRM* list) {
        withProperties(list, 0, [&](emailPropFRM* p) {
            EXPECT_EQ(p->Text3->text(), QString());
            QTest::keyClicks(p->Text3, QStringLiteral("new"));
            QTest::mouseClick(p->Command3, Qt::LeftButton);  // OK: the save fails, the window stays
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(p->Text3->text(), QStringLiteral("new"));
        });
        // This account has no password either and is still refused, so storing an account needs
        // the key in any case.
        addThroughWizard(list, {QStringLiteral("Second"), QStringLiteral("s@x"), QStringLiteral("smtp.x")});
    });
    EXPECT_EQ(rows().size(), 1u);
    // One message comes from OK and one from the wizard. The one row left is the account added
    // while the key was still there.
    ASSERT_EQ(dialogs->messages().size(), 2u);
    for (const auto& m : dialogs->messages()) {
        EXPECT_TRUE(m.text.contains(QStringLiteral("could not be saved"))) << m.text.toStdString();
    }
    // The folder has to go first, since QFile::rename() does not overwrite an existing target.
    QDir(key).removeRecursively();
    ASSERT_TRUE(QFile::rename(key + QStringLiteral(".away"), key));
}

TEST_F(MailPasswordStore, AUserSetsUpTwoAccountsAndFindsThemAfterARestart) {
    addAccount(
        {QStringLiteral("Home"), QStringLiteral("me@home.example"), QStringLiteral("smtp.home.example")});
    addAccount(
        {QStringLiteral("Work"), QStringLiteral("me@work.example"), QStringLiteral("smtp.work.example")});
    withAccountList([&](inet_Accts_FRM* list) {
        // Work gets the mark before Home is removed, so the removal takes an unmarked row and the
        // default stays where it is.
        select(list, 1);
        QTest::mouseClick(list->Command4, Qt::LeftButton);
        // In the properties window Text5 is the mail server, Text3 the password and Command3 the
        // OK button, while Command3 of the account list opens this window.
        withProperties(list, 1, [](emailPropFRM* p) {
            // keyClicks() adds to the text already in the field, so each field is cleared before
            // typing.
            p->Text5->clear();
            QTest::keyClicks(p->Text5, QStringLiteral("mail.work.example"));
            p->Text3->clear();
            QTest::keyClicks(p->Text3, QStringLiteral("n3w"));
            QTest::mouseClick(p->Command3, Qt::LeftButton);
        });
        select(list, 0);
        QTest::mouseClick(list->Command2, Qt::LeftButton);
    });
    restart();
    withAccountList([&](inet_Accts_FRM* list) {
        EXPECT_EQ(listed(list, 1), (QStringList{"Work"}));
        EXPECT_EQ(listed(list, 4), (QStringList{"mail.work.example"}));
        EXPECT_EQ(listed(list, 5), (QStringList{"(default)"}));
        withProperties(list, 0, [](emailPropFRM* p) { EXPECT_EQ(p->Text3->text(), QStringLiteral("n3w")); });
    });
    EXPECT_TRUE(dialogs->messages().empty());
}
