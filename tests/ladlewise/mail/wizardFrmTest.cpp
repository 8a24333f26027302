// The account wizard: page rules, Cancel, the unique alias and the row it stores.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include "MailFixture.h"
#include "protect/SealedText.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

using AccountWizard = MailFixture;

// Follows one account from the wizard through the list to the stored row. The account is read back
// twice, as values and as SQL nulls, because the two checks catch different mistakes.
TEST_F(AccountWizard, FirstAccountLandsWithEveryFieldAndBecomesTheDefault) {
    withAccountList([&](inet_Accts_FRM* list) {
        addThroughWizard(list, {QStringLiteral("Maren"), QStringLiteral("maren@example.net"),
                                QStringLiteral("smtp.example.net"), false, QStringLiteral("maren"),
                                QStringLiteral("pässword")});
        EXPECT_EQ(listed(list, 5), (QStringList{"(default)"}));
        EXPECT_EQ(listed(list, 1), (QStringList{"Maren"}));
    });
    const std::vector<MailAccount> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    const MailAccount& a = stored.front();
    EXPECT_EQ(a.number, QStringLiteral("1"));
    EXPECT_EQ(a.alias, QStringLiteral("Maren"));
    EXPECT_EQ(a.address, QStringLiteral("maren@example.net"));
    EXPECT_EQ(a.pop, QString());
    EXPECT_EQ(a.smtp, QStringLiteral("smtp.example.net"));
    EXPECT_EQ(a.isDefault, QStringLiteral("(default)"));
    EXPECT_EQ(a.userName, QStringLiteral("maren"));
    // The stored text must be sealed, and opening it must give back the typed password including
    // its "ä", so both the protection and the encoding are covered.
    EXPECT_TRUE(platform::protect::SealedText::isSealed(a.password));
    EXPECT_EQ(MailPasswords::forDisplay(a.password), QStringLiteral("pässword"));
    EXPECT_EQ(a.rememberPassword, QStringLiteral("1"));
    // Every field holds a value, none is left without one.
    qint64 nulls = -1;
    // Asked in SQL because a null QString equals an empty one in Qt: the comparison of the pop
    // field above would pass for either.
    dbRoutines::recipeDB.readRows(
        QStringLiteral(
            "SELECT COUNT(*) FROM email_Info WHERE Email_Number IS NULL OR rec_Email_Alias IS NULL OR "
            "rec_Email IS NULL OR rec_Pop IS NULL OR rec_SMTP IS NULL OR rec_isDefault IS NULL OR "
            "rec_UserName IS NULL OR rec_Password IS NULL OR rec_Remem_Password IS NULL"),
        {}, [&](const platform::dao::RowReader& r) {
            nulls = r.value(0).toLongLong();
            return false;
        });
    EXPECT_EQ(nulls, 0);
}

// A taken alias gets the first free number from 2 upwards: with Home and Home(2) stored, (2) is
// taken and Home becomes Home(3). The suffix goes after the whole typed text, so Home(2) turns
// into Home(2)(2) and is not counted up. Upper and lower case are treated as equal when comparing,
// but the typed spelling is kept.
TEST_F(AccountWizard, MakesTheAliasUnique) {
    const struct {
        QStringList stored;
        QString typed;
        QString saved;
    } cases[] = {
        {{"Home"}, "Home", "Home(2)"},
        {{"Home", "Home(2)"}, "Home", "Home(3)"},
        {{"Home(2)"}, "Home(2)", "Home(2)(2)"},
        {{}, "", ""},
        {{""}, "", "(2)"},
        {{"Home"}, "home", "home(2)"},
        {{"Work"}, "Home", "Home"},
    };
    for (const auto& c : cases) {
        dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM email_Info"));
        int n = 0;
        for (const QString& alias : c.stored) {
            // Numbers run from 1 without gaps, so the new account must get the count of stored
            // rows plus one. It is also the last row, which is why the checks read last().
            storeRow(++n, alias, QStringLiteral("x@x"), QStringLiteral(" "));
        }
        addAccount({c.typed, QStringLiteral("new@x"), QStringLiteral("smtp.x")});
        EXPECT_EQ(column(1).last(), c.saved) << c.typed.toStdString();
        EXPECT_EQ(column(0).last(), QString::number(c.stored.size() + 1));
    }
}

TEST_F(AccountWizard, RememberPasswordClearedStoresNoPassword) {
    addAccount({QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x"), false,
                QStringLiteral("cook"), QStringLiteral("secret"), false});
    // A cleared tick stores a single blank, not an empty or null field, and the typed "secret"
    // does not reach the table.
    EXPECT_EQ(column(7), (QStringList{" "}));
    EXPECT_EQ(column(8), (QStringList{"0"}));
}

TEST_F(AccountWizard, UseMapiStoresMapiWhetherLeftByNextOrBack) {
    addAccount({QStringLiteral("Desk"), QStringLiteral("me@x"), QString(), true});
    EXPECT_EQ(column(4).last(), QStringLiteral("MAPI"));
    withAccountList([&](inet_Accts_FRM* list) {
        // Clicking Command1 opens the modal wizard and blocks until it closes, so the steps are
        // handed over beforehand and run while it is open.
        dialogs->onModal([&](QDialog* d) {
            auto* w = static_cast<wizardFrm*>(d);
            typeInto(w->Text1, QStringLiteral("Back"));
            QTest::mouseClick(w->Command5, Qt::LeftButton);
            typeInto(w->Text2, QStringLiteral("b@x"));
            QTest::mouseClick(w->Command5, Qt::LeftButton);
            // A server is typed before Use MAPI is ticked. Ticking leaves that text in the box, so
            // the row must get MAPI from the tick and not from the box.
            typeInto(w->Text4, QStringLiteral("smtp.x"));
            tick(w->Check2);
            QTest::mouseClick(w->Command4, Qt::LeftButton);  // Back keeps the page's entries too
            QTest::mouseClick(w->Command5, Qt::LeftButton);
            // Back on the server page with Use MAPI ticked: nothing to type, so Next goes on.
            EXPECT_TRUE(w->Command5->isEnabled());
            // Clearing the tick empties the box and enables it again, so a server has to be typed
            // anew before the second tick. The page is then left by Next, having been left by Back
            // before.
            tick(w->Check2);
            typeInto(w->Text4, QStringLiteral("smtp.x"));
            tick(w->Check2);
            QTest::mouseClick(w->Command5, Qt::LeftButton);
            typeInto(w->Text5, QStringLiteral("u"));
            typeInto(w->Text6, QStringLiteral("p"));
            QTest::mouseClick(w->Command5, Qt::LeftButton);
            // The click before this one leads to the last page; this one presses the same button
            // as Finished and stores the row.
            QTest::mouseClick(w->Command5, Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(list->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(column(1).last(), QStringLiteral("Back"));
    EXPECT_EQ(column(4).last(), QStringLiteral("MAPI"));
}

// Runs one wizard through a table of steps and compares page, buttons and visibility after each.
// The steps build on each other, so inserting or moving one changes what the later rows must
// expect.
TEST_F(AccountWizard, PageRulesAndCancel) {
    // Each step acts on the wizard as it stands after the steps before it.
    enum Act { Next, Back, Type, Erase, Tick, Cancel };
    // The first two fields say what to do, the others what must hold afterwards. `nextEnabled`
    // depends on the history as well as the text: emptying a box leaves Next enabled, while
    // returning from a page where it was disabled leaves it disabled until something changes.
    struct Step {
        Act act;
        const char* box;  // Type/Erase: the box; Cancel: "Yes" or "No"
        int page;
        bool backEnabled;
        bool nextEnabled;
        const char* caption;
        bool open;
    };
    const Step steps[] = {
        {Next, nullptr, 0, false, false, "Next", true},  // disabled: nothing happens
        {Type, "Text1", 0, false, true, "Next", true},
        {Erase, "Text1", 0, false, true, "Next", true},  // emptied: Next stays enabled
        {Next, nullptr, 1, true, false, "Next", true},
        {Back, nullptr, 0, false, false, "Next", true},  // Back leaves Next as it was
        {Type, "Text1", 0, false, true, "Next", true},
        {Next, nullptr, 1, true, false, "Next", true},
        {Type, "Text2", 1, true, true, "Next", true},
        {Next, nullptr, 2, true, false, "Next", true},
        {Tick, nullptr, 2, true, true, "Next", true},  // Use MAPI before a server: no server needed
        {Tick, nullptr, 2, true, true, "Next", true},  // cleared: Next stays as it was
        {Type, "Text4", 2, true, true, "Next", true},
        {Tick, nullptr, 2, true, true, "Next", true},
        {Next, nullptr, 3, true, false, "Next", true},
        {Type, "Text5", 3, true, false, "Next", true},  // both logon boxes are needed
        {Type, "Text6", 3, true, true, "Next", true},
        {Next, nullptr, 4, true, true, "Finished", true},
        {Back, nullptr, 3, true, true, "Next", true},
        {Next, nullptr, 4, true, true, "Finished", true},
        {Cancel, "No", 4, true, true, "Finished", true},
        {Cancel, "Yes", 4, true, true, "Finished", false},
    };
    withAccountList([&](inet_Accts_FRM* list) {
        dialogs->onModal([&](QDialog* d) {
            auto* w = static_cast<wizardFrm*>(d);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Account Wizard"));
            EXPECT_TRUE(w->Check1->isChecked());
            EXPECT_FALSE(w->Check2->isChecked());
            int index = 0;
            for (const Step& s : steps) {
                SCOPED_TRACE(index++);
                switch (s.act) {
                    case Next:
                        QTest::mouseClick(w->Command5, Qt::LeftButton);
                        break;
                    case Back:
                        QTest::mouseClick(w->Command4, Qt::LeftButton);
                        break;
                    case Type:
                        // Finds the box by its object name and types at the cursor. Text1 is typed
                        // into, emptied and typed into again, so it ends as "ab" and not "abab".
                        QTest::keyClicks(w->findChild<QLineEdit*>(QString::fromLatin1(s.box)),
                                         QStringLiteral("ab"));
                        break;
                    case Erase:
                        w->findChild<QLineEdit*>(QString::fromLatin1(s.box))->clear();
                        break;
                    case Tick:
                        tick(w->Check2);
                        break;
                    case Cancel:
                        // The answer is queued before the click, because the question appears and
                        // is answered while the click is still being handled.
                        dialogs->answerMessage(QLatin1String(s.box) == QLatin1String("Yes") ? MsgResult::Yes
                                                                                            : MsgResult::No);
                        QTest::mouseClick(w->Command6, Qt::LeftButton);
                        break;
                }
                // Compares both the wizard's own page number and the tab shown, which could drift
                // apart. These reads also happen after Cancel with Yes, so the wizard object has
                // to outlive its closing until the handler returns.
                EXPECT_EQ(w->page(), s.page);
                EXPECT_EQ(w->SSTab1->currentIndex(), s.page);
                EXPECT_EQ(w->Command4->isEnabled(), s.backEnabled);
                EXPECT_EQ(w->Command5->isEnabled(), s.nextEnabled);
                EXPECT_EQ(w->Command5->text(), QString::fromLatin1(s.caption));
                EXPECT_EQ(w->isVisible(), s.open);
                if (s.act == Tick) {
                    // Ticked: the server box is disabled and keeps its text; cleared: enabled and empty.
                    EXPECT_EQ(w->Text4->isEnabled(), !w->Check2->isChecked());
                    if (!w->Check2->isChecked()) {
                        EXPECT_TRUE(w->Text4->text().isEmpty());
                    }
                }
            }
            EXPECT_EQ(w->Text1->text(), QStringLiteral("ab"));  // No kept every entry
            return 0;
        });
        QTest::mouseClick(list->Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(rows().empty());
    const auto boxes = dialogs->messages();
    // One question for each of the two Cancel steps; a third would mean that another step asked as
    // well.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Ladlewise"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The new Internet account has not been created yet.\n\nAre you sure you "
                             "want to exit the wizard?"));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(dialogs->allAnswersUsed());
}

TEST_F(AccountWizard, AFailedSaveKeepsTheWizardOpenWithItsEntries) {
    // The trigger lets the real INSERT fail with a text of its own, which the test can look for in
    // the message shown to the user.
    dbRoutines::recipeDB.execute(QStringLiteral(
        "CREATE TRIGGER refuseAdd BEFORE INSERT ON email_Info BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    withAccountList([&](inet_Accts_FRM* list) {
        dialogs->onModal([&](QDialog* d) {
            auto* w = static_cast<wizardFrm*>(d);
            // Fills the pages and presses Finished, which hits the trigger. The wizard must still
            // be on page 4 afterwards, so the second click needs no retyping.
            fillWizard(w, {QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("smtp.x")});
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->page(), 4);
            EXPECT_EQ(w->Text1->text(), QStringLiteral("Home"));
            dbRoutines::recipeDB.execute(QStringLiteral("DROP TRIGGER refuseAdd"));
            QTest::mouseClick(w->Command5, Qt::LeftButton);  // a second try succeeds
            EXPECT_FALSE(w->isVisible());
            return 0;
        });
        QTest::mouseClick(list->Command1, Qt::LeftButton);
        EXPECT_EQ(listed(list, 1), (QStringList{"Home"}));
    });
    // Exactly one message: the failed save reports itself, and the successful second try closes
    // without a word.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->lastMessageText().contains(QStringLiteral("disk full")));
    EXPECT_EQ(column(1), (QStringList{"Home"}));
}

TEST_F(AccountWizard, KeyboardAloneWalksThePages) {
    // Each page hands the keyboard to its first entry and Return presses Next: no click into a box.
    withAccountList([&](inet_Accts_FRM* list) {
        dialogs->onModal([&](QDialog* d) {
            auto* w = static_cast<wizardFrm*>(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            // Checks that the page gave the focus to the expected widget before typing, and stops
            // early if nothing has the focus, since a null widget cannot take keys. Return goes to
            // whatever has the focus after the typing. An empty text means Return alone.
            const auto typeAndReturn = [&](QWidget* expected, const QString& text) {
                QWidget* focus = QApplication::focusWidget();
                EXPECT_EQ(focus, expected) << "page " << w->page();
                if (!focus) {
                    return;
                }
                QTest::keyClicks(focus, text);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            };
            // Escape, and Return on Cancel, ask like Cancel.
            for (const bool onCancel : {false, true}) {
                const size_t asked = dialogs->messages().size();
                dialogs->answerMessage(MsgResult::No);
                if (onCancel) {
                    w->Command6->setFocus();
                    QTest::keyClick(w->Command6, Qt::Key_Return);
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                }
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(dialogs->messages().size(), asked + 1);
                EXPECT_EQ(w->page(), 0);
            }
            // The second round left the focus on Cancel, where Return would ask the question
            // again.
            w->Text1->setFocus();
            typeAndReturn(w->Text1, QStringLiteral("Keys"));
            typeAndReturn(w->Text2, QStringLiteral("keys@example.net"));
            QTest::keyClick(w->Command4, Qt::Key_Space);  // Back: Next waits for a change again
            EXPECT_EQ(w->page(), 1);
            // Typing a character and deleting it leaves the address as it was but counts as a
            // change, which enables Next. The stored address at the end confirms that nothing was
            // lost or added.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            typeAndReturn(w->Text2, QString());
            typeAndReturn(w->Text4, QStringLiteral("smtp.example.net"));
            // Typed without Return, because Next stays disabled until both logon boxes are filled;
            // Tab must lead to the password box.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("keys"));
            EXPECT_EQ(QApplication::focusWidget(), w->Text5);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            typeAndReturn(w->Text6, QStringLiteral("pw"));
            EXPECT_EQ(w->Command5->text(), QStringLiteral("Finished"));
            // On the last page the focus is on the Finished button itself, so Return with no text
            // saves the account.
            typeAndReturn(w->Command5, QString());
            EXPECT_FALSE(w->isVisible());
            return 0;
        });
        QTest::mouseClick(list->Command1, Qt::LeftButton);
    });
    // The stored row shows that the keys went into the intended boxes, which the focus checks
    // alone would not prove.
    EXPECT_EQ(column(1), (QStringList{"Keys"}));
    EXPECT_EQ(column(2), (QStringList{"keys@example.net"}));
    EXPECT_EQ(column(4), (QStringList{"smtp.example.net"}));
    EXPECT_EQ(column(6), (QStringList{"keys"}));
}
