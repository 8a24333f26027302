// The mail window on the real main window: the fill-in from the recipe on display, the From chooser, and
// sending through a real local SMTP server, a scripted one, or the desktop mail client.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "MailDecoding.h"
#include "MailFixture.h"
#include "ScriptedSmtpServer.h"
#include "core/IngredientGrid.h"
#include "mail/MailtoUrl.h"
#include "mail/SmtpDialogue.h"
#include "mail/SmtpMessage.h"
#include "mail/email_RecipeFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Two tests compare the shown message with this whole string, so the two blanks before "Please"
// and the blank before the line break count as much as the words.
const QString setupFailure = QStringLiteral(
    "Something is incorrect with your email account setup.  Please \nverify you have an account added in "
    "your "
    "account list.");

// Drives the mail window through the real main window: a test stores accounts, puts a recipe on
// display, presses the toolbar button and triggers Send. The base SetUp must run first, since the
// lines after it already use the main window and the settings.
struct MailWindowFixture : MailFixture {
    void SetUp() override {
        MailFixture::SetUp();
        main->makeEmAllEnabled();
        // Five seconds keep a stuck mail server well inside the 15 seconds that send() waits, so a
        // time-out message can still arrive before the helper gives up. A test may overwrite the
        // value before it sends.
        settings().setValue(QStringLiteral("Options/MailWaitSeconds"), 5);
        settings().sync();
    }

    // Puts a recipe on display. The grid is cleared first, so rows of an earlier case cannot
    // survive under a shorter list.
    void setRecipe(const QString& title, const QString& directions, const QList<QStringList>& rows) {
        main->clearFGrid();
        main->Text1->setText(title);
        main->Text2->setPlainText(directions);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 4; ++c) {
                // List index 0 goes to grid row 1, so rows[2] = {"", "2", "", "eggs"} lands in row
                // 3 with "2" in column 1. QStringList::value gives an empty string past the end,
                // which lets {} stand for a blank row.
                main->FG1->setTextMatrix(r + 1, c, rows[r].value(c));
            }
        }
    }

    // Opens the mail window as the user does and looks it up among the loaded forms, so a press
    // while one is open hands back that same window. The expectation does not stop the test: the
    // result can be null, and callers that go on after a failure must assert it themselves.
    email_RecipeFRM* pressMail() {
        QTest::mouseClick(main->toolbarButton(7), Qt::LeftButton);
        email_RecipeFRM* w = platform::forms::loaded<email_RecipeFRM>();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    // Points the next SMTP send at a local server. The port differs from server to server, so this
    // is called after the server is constructed and before Send is triggered.
    static void usePort(quint16 port) {
        settings().setValue(QStringLiteral("Options/SmtpPort"), port);
        settings().sync();
    }

    // Sends and waits until the sender is done (the window closed or a message shown).
    void send(email_RecipeFRM* w) {
        // Counted before the trigger, because a refusal can show its message while trigger() is
        // still running. Taken later, the count would already include that message and the wait
        // would run its full 15 seconds.
        const size_t before = dialogs->messages().size();
        w->mnuSend->trigger();
        (void)QTest::qWaitFor(
            [&] {
                return !platform::forms::isLoaded<email_RecipeFRM>() || dialogs->messages().size() > before;
            },
            15000);
        // Lets events still queued behind the message or the close run, so the caller sees the
        // settled state. The window may be gone by now, so a caller that expects it open compares
        // the loaded form with w before touching w.
        QTest::qWait(10);
    }
};

// A fake desktop mail client first on PATH that records its arguments.
struct FakeMailClient {
    // Holds the script and the file it writes; the directory is deleted together with this object,
    // so read the arguments while it is alive.
    QTemporaryDir dir;
    // Saved by the member initialiser, before the constructor body changes PATH.
    QByteArray oldPath = qgetenv("PATH");

    // `then`: what the script does after recording, for example "exit 3".
    explicit FakeMailClient(bool present = true, const QByteArray& then = {}) {
        if (present) {
            QFile script(dir.filePath(QStringLiteral("xdg-email")));
            script.open(QIODevice::WriteOnly);
            // The script writes the argument count first, then one argument per line, into a file
            // next to itself. The recording comes before `then`, so even a script that exits with
            // 3 or kills itself leaves its arguments behind.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\n" + then +
                         "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // With a client, the old PATH stays behind the directory because the script itself needs
        // dirname. Without one, PATH is just the empty directory, so an xdg-email installed on the
        // test machine cannot be found.
        qputenv("PATH", dir.path().toLocal8Bit() + (present ? ":" + oldPath : QByteArray()));
    }
    // PATH belongs to the whole process, so it has to be put back or later tests would look for
    // programs in a deleted directory.
    ~FakeMailClient() { qputenv("PATH", oldPath); }

    // Gives the recorded lines, the argument count first. The script is a process of its own, so
    // the file may appear late: this waits up to five seconds for it to hold something and returns
    // an empty list if it never appears.
    QStringList arguments() const {
        QFile f(dir.filePath(QStringLiteral("args")));
        (void)QTest::qWaitFor([&] { return f.exists() && f.size() > 0; }, 5000);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // printf ends each entry with a line break, so the split leaves an empty string at the
        // end: "1\nmailto:x\n" gives "1", "mailto:x" and "", and the last one is dropped.
        lines.removeLast();
        return lines;
    }
};

// The local SMTP server of Debian's python3-aiosmtpd, run by the system's own interpreter.
struct RecordingServer {
    QProcess process;
    // Stays 0 when the script fails to start or does not announce a port within 15 seconds; the
    // test asserts on that before it goes on.
    quint16 port = 0;

    RecordingServer() {
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LADLEWISE_SMTP_RECORDER)});
        (void)QTest::qWaitFor([&] { return process.canReadLine(); }, 15000);
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            // The line "PORT 8025" loses its first five characters and becomes 8025. Text that is
            // no number turns into 0, the same value as a failed start.
            port = static_cast<quint16>(line.mid(5).toUInt());
        }
    }
    ~RecordingServer() {
        // Closing the script's standard input gives it the chance to end by itself. If it is still
        // running three seconds later it is killed, so no server process outlives the test.
        process.closeWriteChannel();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    // Takes the next mail the server reports, as a line of "MAIL " followed by a JSON object. A
    // time-out or any other line gives an empty object, which the caller notices as missing
    // values.
    QJsonObject nextMail() {
        (void)QTest::qWaitFor([&] { return process.canReadLine(); }, 10000);
        const QByteArray line = process.readLine().trimmed();
        if (!line.startsWith("MAIL ")) {
            return {};
        }
        return QJsonDocument::fromJson(line.mid(5)).object();
    }
};

// The DATA payload again as it went on the wire, from the data a server kept.
QByteArray asSent(const QByteArray& data) {
    QByteArray out;
    // A line starting with a dot gets a second one, as SMTP requires within DATA, since the server
    // had removed it. The data "a\r\n.b\r\n" comes out as "a\r\n..b\r\n" plus the closing line
    // ".\r\n".
    for (const QByteArray& line : data.split('\n')) {
        out += (line.startsWith('.') ? "." : "") + line + "\n";
    }
    // Data ending in a line break splits into a last empty piece, for which the loop adds one "\n"
    // too many. It must go before the closing dot is appended, or the dot would follow a stray
    // empty line.
    out.chop(1);
    return out + ".\r\n";
}

}  // namespace

using MailWindow = MailWindowFixture;

TEST_F(MailWindow, FillInFromTheRecipeOnDisplay) {
    // Fills the grid from its first to its last row, so no blank row ends the list. The expected
    // text shows that the last row is not dropped.
    QList<QStringList> full;
    QString fullLines;
    for (int r = IngredientGrid::kFirstRow; r <= IngredientGrid::kLastRow; ++r) {
        full << QStringList{QString(), QString::number(r), QStringLiteral("g"),
                            QStringLiteral("item %1").arg(r)};
        fullLines += QStringLiteral("%1 g\titem %1\n").arg(r);
    }
    const struct {
        const char* what;
        QString title;
        QList<QStringList> rows;
        QString lines;
    } cases[] = {
        {"empty title, no rows", "", {}, ""},
        {"2 C. flour", "Bread", {{"", "2", "C.", "flour"}}, "2 C.\tflour\n"},
        {"a blank row ends the list",
         "B",
         {{"", "1", "C.", "milk"}, {}, {"", "2", "", "eggs"}},
         "1 C.\tmilk\n"},
        {"Qty and Item # rows are left out",
         "B",
         {{"Qty", "", "", ""}, {"", "1", "t.", "salt"}, {"x Item # y", "9", "", ""}, {"", "", "", "pepper"}},
         "1 t.\tsalt\n \tpepper\n"},
        {"a full grid", "B", full, fullLines},
    };
    // The window stays open from case to case, so each press also shows that the old subject and
    // body are replaced, not added to. A row becomes quantity, blank, measure, tab, ingredient:
    // with just "pepper" filled in, the line is " \tpepper". The markers for skipped rows stand in
    // column 0, and "x Item # y" shows that the text around one does not matter.
    for (const auto& c : cases) {
        setRecipe(c.title, QStringLiteral("Mix well."), c.rows);
        email_RecipeFRM* w = pressMail();
        ASSERT_TRUE(w) << c.what;
        EXPECT_EQ(w->Text3->text(), QStringLiteral("Recipe: ") + c.title) << c.what;
        EXPECT_EQ(w->Text4->toPlainText(), QStringLiteral("Mix well.\n\n") + c.lines) << c.what;
    }
}

TEST_F(MailWindow, LayoutChooserAndASecondPress) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@home.example"), QStringLiteral("(default)"));
    storeRow(2, QStringLiteral("Work"), QStringLiteral("me@work.example"), QStringLiteral(" "));
    setRecipe(QStringLiteral("Soup"), QStringLiteral("Boil."), {});
    email_RecipeFRM* w = pressMail();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Email Recipe"));
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->Combo1->count(), 2);
    EXPECT_EQ(w->Combo1->itemText(1), QStringLiteral("me@work.example (Work)"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@home.example (Home)"));
    EXPECT_TRUE(w->mnuSend->isEnabled());
    // The chooser holds the default account already: typing starts in To.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->Text2);
    // Focus order: To, Subject, body, chooser.
    const auto nextTabStop = [](QWidget* from) {
        // Walks Qt's focus chain past widgets that Tab would skip, because they take no Tab focus
        // or are not visible. The chain is a ring, so stopping at the starting widget keeps the
        // loop finite when there is no other stop.
        QWidget* next = from->nextInFocusChain();
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(from->window()))) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    EXPECT_EQ(nextTabStop(w->Text2), w->Text3);
    EXPECT_EQ(nextTabStop(w->Text3), w->Text4);
    EXPECT_EQ(nextTabStop(w->Text4), w->Combo1);

    QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
    // Chooses the account that is not the default, so the check after the second press can tell a
    // kept choice from a fresh preselection. That press refills subject and body, while recipient
    // and account belong to the user and stay.
    w->Combo1->setCurrentIndex(1);
    setRecipe(QStringLiteral("Stew"), QStringLiteral("Simmer."), {});
    EXPECT_EQ(pressMail(), w);
    EXPECT_EQ(w->Text3->text(), QStringLiteral("Recipe: Stew"));
    EXPECT_EQ(w->Text4->toPlainText(), QStringLiteral("Simmer.\n\n"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("friend@example.org"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@work.example (Work)"));

    // Boxes follow the window's width; the body fills it down to the bottom; tiny sizes keep it working.
    w->resize(800, 500);
    // QRect::right() is left + width - 1, so a box at 100 with a width of 200 reports 299. The
    // added 1 gives the real edge to compare with the margin.
    EXPECT_EQ(w->Text2->geometry().right() + 1, w->frameGeometry().width() - platform::twips(125));
    EXPECT_EQ(w->Text4->height(), w->centralWidget()->height() - platform::twips(1200));
    // A window this low can leave less room than the height subtracted in the check above, where
    // the plain difference would be negative.
    w->resize(20, 20);
    EXPECT_GE(w->Text4->height(), 0);
    w->showMinimized();
    w->showNormal();

    // Closed by the user, the window is gone; the next mail starts afresh.
    w->close();
    // The form leaves the list of loaded forms through the event loop, so the test waits for that
    // before pressing again. Otherwise the press could find the closing window instead of a new
    // one.
    EXPECT_TRUE(QTest::qWaitFor([] { return !platform::forms::isLoaded<email_RecipeFRM>(); }, 2000));
    w = pressMail();
    EXPECT_TRUE(w->Text2->text().isEmpty());
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@home.example (Home)"));
}

TEST_F(MailWindow, ChooserFollowsAccountsChangedInEmailSetup) {
    // The mail window stays open while the user sets up accounts from the toolbar.
    email_RecipeFRM* w = pressMail();
    ASSERT_EQ(w->Combo1->count(), 0);
    // These calls go through the wizard while the mail window is open, so the chooser has to
    // refill without another press of the mail button. The first account stored becomes the
    // default and is therefore chosen.
    addAccount({QStringLiteral("Home"), QStringLiteral("me@home.example"), QStringLiteral("smtp.x")});
    addAccount({QStringLiteral("Work"), QStringLiteral("me@work.example"), QStringLiteral("smtp.x")});
    ASSERT_EQ(platform::forms::loaded<email_RecipeFRM>(), w);
    EXPECT_EQ(w->Combo1->count(), 2);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@home.example (Home)"));  // the default
    w->Combo1->setCurrentIndex(1);
    addAccount({QStringLiteral("Cafe"), QStringLiteral("me@cafe.example"), QStringLiteral("smtp.x")});
    EXPECT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@work.example (Work)"));  // still the choice
    withAccountList([&](inet_Accts_FRM* list) {
        // Row 1 counts from zero and is Work, the account chosen in the mail window. With it gone
        // the choice cannot be kept, and the chooser falls back to the default.
        select(list, 1);
        QTest::mouseClick(list->Command2, Qt::LeftButton);  // Remove Work
    });
    EXPECT_EQ(w->Combo1->count(), 2);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@home.example (Home)"));
}

TEST_F(MailWindow, ChooserPreselectsTheDefault) {
    const struct {
        const char* what;
        QStringList marks;
        QString chosen;
    } cases[] = {
        {"two defaults: the later one", {"(default)", " ", "(default)"}, "c@x (C)"},
        {"a capital D", {" ", "(Default)", ""}, "b@x (B)"},
        {"none", {" ", "", " "}, ""},
    };
    for (const auto& c : cases) {
        dbRoutines::recipeDB.execute(QStringLiteral("DELETE FROM email_Info"));
        const QString names = QStringLiteral("ABC");
        for (int i = 0; i < 3; ++i) {
            // For i = 2 this stores number 3, alias C and address c@x, which the chooser shows as
            // "c@x (C)".
            storeRow(i + 1, names.mid(i, 1), names.mid(i, 1).toLower() + QStringLiteral("@x"), c.marks[i]);
        }
        // An open window keeps its chosen account through a refill, so each case needs a new
        // window to show the preselection.
        platform::forms::unload<email_RecipeFRM>();
        email_RecipeFRM* w = pressMail();
        EXPECT_EQ(w->Combo1->currentText(), c.chosen) << c.what;
    }
}

// Send with an unusable account shows the setup message and the account list, then refills the
// chooser, and never opens a connection. The three texts stand for nothing chosen, a text that
// lacks the parentheses of a real item, and an account whose server is blank.
TEST_F(MailWindow, AccountSetupFailurePathKeepsTheWindow) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral(" "), QStringLiteral("MAPI"));
    // An account whose outgoing server was emptied (Use MAPI ticked and cleared in its properties).
    storeRow(2, QStringLiteral("Blank"), QStringLiteral("me@blank"), QStringLiteral(" "),
             QStringLiteral(" "));
    ScriptedSmtpServer server({"220 hi\r\n"});
    usePort(server.port());
    setRecipe(QStringLiteral("Pie"), QStringLiteral("Bake."), {});
    email_RecipeFRM* w = pressMail();
    ASSERT_EQ(w->Combo1->currentText(), QString());  // no default: nothing chosen
    QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
    for (const QString& chooser :
         {QString(), QStringLiteral("me@x Home"), QStringLiteral("me@blank (Blank)")}) {
        SCOPED_TRACE(chooser.toStdString());
        w->Combo1->setEditText(chooser);
        bool listShown = false;
        // The handler must be in place before Send, because the account list is modal and
        // trigger() does not return until it is closed.
        dialogs->onModal([&](QDialog* d) {
            listShown = qobject_cast<inet_Accts_FRM*>(d) != nullptr;
            // The user marks the account as the default there.
            dbRoutines::recipeDB.execute(QStringLiteral(
                "UPDATE email_Info SET rec_isDefault = '(default)' WHERE rec_Email_Alias = 'Home'"));
            return 0;
        });
        w->mnuSend->trigger();
        EXPECT_TRUE(listShown);
        ASSERT_EQ(platform::forms::loaded<email_RecipeFRM>(), w);
        EXPECT_EQ(w->Text2->text(), QStringLiteral("friend@example.org"));
        EXPECT_EQ(w->Text3->text(), QStringLiteral("Recipe: Pie"));
        const auto box = dialogs->messages().back();
        EXPECT_EQ(box.text, setupFailure);
        EXPECT_EQ(box.title, QStringLiteral("Ladlewise"));
        EXPECT_EQ(box.icon, MsgIcon::None);
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("me@x (Home)"));  // refilled
        // Takes the default mark away again, so in each round the preselected account can come
        // just from the handler's update and not from the round before.
        dbRoutines::recipeDB.execute(QStringLiteral("UPDATE email_Info SET rec_isDefault = ' '"));
    }
    // Gives a connection begun by mistake the time to reach the server; without the pause the
    // count could be 0 merely because it was read too soon.
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 0);
}

// Both accounts share the alias Home, so the address has to lead to the MAPI row. The scripted
// server listens merely to show that no SMTP connection is made.
TEST_F(MailWindow, DesktopMailClientGetsOneMailtoUrl) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@home.example"), QStringLiteral(" "),
             QStringLiteral("smtp.x"));
    storeRow(2, QStringLiteral("Home"), QStringLiteral("me@desk.example"), QStringLiteral("(default)"),
             QStringLiteral("MAPI"));
    ScriptedSmtpServer server({"220 hi\r\n"});
    usePort(server.port());
    FakeMailClient client;
    setRecipe(QStringLiteral("Fish & chips = 100% #1"), QStringLiteral("Fry.\nServe hot + salt"),
              {{"", "2", "C.", "flour"}});
    email_RecipeFRM* w = pressMail();
    QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
    send(w);
    EXPECT_FALSE(platform::forms::isLoaded<email_RecipeFRM>());
    // The leading "1" proves that the whole URL arrived as a single argument, in spite of the &,
    // =, %, # and line breaks in the recipe. The expected body has no line break after "flour",
    // though the window's text ends with one.
    EXPECT_EQ(client.arguments(),
              (QStringList{"1", MailtoUrl::build(QStringLiteral("friend@example.org"),
                                                 QStringLiteral("Recipe: Fish & chips = 100% #1"),
                                                 QStringLiteral("Fry.\nServe hot + salt\n\n2 C.\tflour"))}));
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(MailWindow, NoDesktopMailClientTakesTheFailurePath) {
    storeRow(1, QStringLiteral("Desk"), QStringLiteral("me@x"), QStringLiteral("(default)"),
             QStringLiteral("MAPI"));
    FakeMailClient none(false);
    email_RecipeFRM* w = pressMail();
    // The failure path opens the modal account list; this handler closes it at once without
    // changing an account, so trigger() can return.
    dialogs->onModal([](QDialog*) { return 0; });
    w->mnuSend->trigger();
    EXPECT_EQ(dialogs->lastMessageText(), setupFailure);
    EXPECT_TRUE(platform::forms::isLoaded<email_RecipeFRM>());
}

// A quick failure of the client must keep the window and its text, while a client still running
// when the wait is over counts as a successful hand-over. Each case gets its own script and a new
// window.
TEST_F(MailWindow, DesktopMailClientThatFailsKeepsTheMail) {
    storeRow(1, QStringLiteral("Desk"), QStringLiteral("me@x"), QStringLiteral("(default)"),
             QStringLiteral("MAPI"));
    // One second lies between the scripts that end at once and the one that sleeps for three, so
    // the sleeping one is still running when the wait ends.
    settings().setValue(QStringLiteral("Options/DesktopMailWaitSeconds"), 1);
    settings().sync();
    const struct {
        const char* what;
        QByteArray then;
        QString says;  // empty: handed over, the window closes without a word
    } cases[] = {
        {"no mail program set up", "exit 3", QStringLiteral("no mail program set up")},
        {"the action failed", "exit 4", QStringLiteral("xdg-email ended with code 4")},
        {"killed", "kill -9 $$", QStringLiteral("stopped unexpectedly")},
        {"a mail program left running", "sleep 3", QString()},
        {"longer than a command line takes", "", QStringLiteral("too long to be handed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMailClient client(true, c.then);
        setRecipe(QStringLiteral("Pie"), QStringLiteral("Bake."), {});
        email_RecipeFRM* w = pressMail();
        ASSERT_TRUE(w);
        QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
        const bool tooLong = c.says.contains(QStringLiteral("too long"));
        if (tooLong) {
            // 30,000 characters become 180,000 once encoded, more than the 131,072 bytes that
            // Linux commonly allows for one argument.
            w->Text4->appendPlainText(QString(30000, QChar(0xe9)));  // é, six characters once encoded
        }
        w->Text4->appendPlainText(QStringLiteral("My own words."));
        const size_t before = dialogs->messages().size();
        w->mnuSend->trigger();
        // The oversized mail is turned down before a process starts, so there is no running state
        // to look at; in the other cases Send is disabled as soon as trigger() returns.
        if (!tooLong) {
            EXPECT_FALSE(w->mnuSend->isEnabled());  // no second hand-off while one runs
            EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !platform::forms::isLoaded<email_RecipeFRM>() || dialogs->messages().size() > before;
            },
            5000));
        if (tooLong) {
            EXPECT_FALSE(QFile::exists(client.dir.filePath(QStringLiteral("args"))));  // never started
        } else {
            // Two lines, the count and one URL, show that the script really ran, so the message
            // comes from how it ended and not from a failed start.
            EXPECT_EQ(client.arguments().size(), 2);
        }
        if (c.says.isEmpty()) {
            EXPECT_EQ(dialogs->messages().size(), before);
            EXPECT_TRUE(QTest::qWaitFor([] { return !platform::forms::isLoaded<email_RecipeFRM>(); }, 2000));
            continue;
        }
        const auto box = dialogs->messages().back();
        EXPECT_TRUE(box.text.contains(c.says)) << box.text.toStdString();
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        ASSERT_EQ(platform::forms::loaded<email_RecipeFRM>(), w);
        EXPECT_EQ(w->Text2->text(), QStringLiteral("friend@example.org"));
        EXPECT_TRUE(w->Text4->toPlainText().endsWith(QStringLiteral("My own words.")));
        EXPECT_TRUE(w->mnuSend->isEnabled());
        EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
        // The next case needs an empty recipient box; in a window left open, the typed address
        // would be appended to this one.
        platform::forms::unload<email_RecipeFRM>();
    }
}

TEST_F(MailWindow, SendPicksTheChosenItemsAccount) {
    // Two accounts of one alias: the item's address picks the row. "mapi" in lower case is a server name.
    storeRow(1, QStringLiteral("Home"), QStringLiteral("one@x"), QStringLiteral("(default)"),
             QStringLiteral("MAPI"));
    storeRow(2, QStringLiteral("Home"), QStringLiteral("two@x"), QStringLiteral(" "),
             QStringLiteral("127.0.0.1"));
    storeRow(3, QStringLiteral("Low(2)"), QStringLiteral("three@x"), QStringLiteral(" "),
             QStringLiteral("mapi"));
    // The server greets and then leaves the first command unanswered, which holds the dialogue
    // open while the test looks at the sending state.
    ScriptedSmtpServer server({"220 hi\r\n", ScriptedSmtpServer::silent});
    usePort(server.port());
    FakeMailClient client;
    email_RecipeFRM* w = pressMail();
    QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
    w->Combo1->setCurrentIndex(1);
    w->mnuSend->trigger();
    (void)QTest::qWaitFor([&] { return !server.commands.isEmpty(); }, 5000);
    EXPECT_TRUE(w->sending());
    EXPECT_FALSE(w->mnuSend->isEnabled());
    w->mnuSend->trigger();  // a second Send starts no second dialogue
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 1);
    // Closing the window mid-send ends the dialogue without a word.
    platform::forms::unload<email_RecipeFRM>();
    QTest::qWait(100);
    EXPECT_TRUE(dialogs->messages().empty());

    w = pressMail();
    w->Combo1->setCurrentIndex(2);
    w->mnuSend->trigger();
    EXPECT_TRUE(w->sending());  // an SMTP dialogue with the host "mapi", not the desktop client
    // Unloaded straight away, so the result does not depend on how the name "mapi" resolves on the
    // test machine.
    platform::forms::unload<email_RecipeFRM>();
    EXPECT_FALSE(QFile::exists(client.dir.filePath(QStringLiteral("args"))));
}

// Line breaks in a title must be made harmless and the mail still sent, whereas a bad address
// stops the send before any connection. The flag `connects` separates the two outcomes.
TEST_F(MailWindow, InjectionIsRefusedOrDefused) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("(default)"),
             QStringLiteral("127.0.0.1"));
    const struct {
        const char* what;
        QString title;
        QString to;
        QString from;
        bool connects;
    } cases[] = {
        {"CR LF in the title", "Pie\r\nBcc: evil@example.org", "friend@example.org", "me@x", true},
        {"LF in the title", "Pie\nRCPT TO:<evil@example.org>", "friend@example.org", "me@x", true},
        {"CR LF in To", "Pie", "friend@example.org\r\nRCPT TO:<evil@example.org>", "me@x", false},
        {"angle bracket in To", "Pie", "friend@example.org> NOTIFY=NEVER", "me@x", false},
        {"CR LF in the account's address", "Pie", "friend@example.org", "me@x\r\nRCPT TO:<evil@example.org>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dbRoutines::recipeDB.execute(QStringLiteral("UPDATE email_Info SET rec_Email = ?"), {c.from});
        // One reply for each step of a full send: greeting, HELO, MAIL, RCPT, DATA, the end of the
        // message and QUIT.
        ScriptedSmtpServer server({"220 hi\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n",
                                   "250 queued\r\n", "221 bye\r\n"});
        usePort(server.port());
        // The address was changed directly in the table, so the old window has to go for the
        // chooser to read the new value.
        platform::forms::unload<email_RecipeFRM>();
        setRecipe(c.title, QStringLiteral("Bake."), {});
        email_RecipeFRM* w = pressMail();
        // setText hands over the line breaks as text; sent as key clicks they would act as key
        // presses.
        w->Text2->setText(c.to);
        dialogs->clear();
        send(w);
        EXPECT_EQ(server.connections > 0, c.connects);
        QStringList rcpts;
        for (const QString& command : server.commands) {
            if (command.startsWith(QStringLiteral("RCPT"))) {
                rcpts << command;
            }
        }
        if (c.connects) {
            EXPECT_EQ(rcpts, (QStringList{"RCPT TO:<friend@example.org>"}));
            const MailDecoding::Decoded mail = MailDecoding::decode(server.message);
            ASSERT_TRUE(mail.ok) << mail.error.toStdString();
            // The exact count catches any header smuggled in through the title, not just the Bcc
            // looked for next: it would be the ninth.
            EXPECT_EQ(mail.headers.size(), 8);
            EXPECT_FALSE(mail.header("Bcc").size());
            EXPECT_EQ(dialogs->lastMessageText(), SmtpDialogue::sentText());
        } else {
            EXPECT_TRUE(rcpts.isEmpty());
            EXPECT_TRUE(dialogs->lastMessageText().contains(QStringLiteral("cannot be used")));
            EXPECT_TRUE(platform::forms::isLoaded<email_RecipeFRM>());
        }
    }
}

TEST_F(MailWindow, AFailedSendKeepsEverythingTyped) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("(default)"),
             QStringLiteral("127.0.0.1"));
    // The fourth reply answers RCPT, so the server turns down the recipient after accepting the
    // sender. The dialogue must then skip DATA and still take its leave with QUIT.
    ScriptedSmtpServer server({"220 hi\r\n", "250 ok\r\n", "250 ok\r\n", "550 no such user\r\n"});
    usePort(server.port());
    setRecipe(QStringLiteral("Pie"), QStringLiteral("Bake."), {});
    email_RecipeFRM* w = pressMail();
    QTest::keyClicks(w->Text2, QStringLiteral("nobody@example.org"));
    w->Text4->appendPlainText(QStringLiteral("My own words."));
    send(w);
    ASSERT_EQ(platform::forms::loaded<email_RecipeFRM>(), w);
    const auto box = dialogs->messages().back();
    EXPECT_TRUE(box.text.contains(QStringLiteral("550 no such user")));
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_TRUE(w->Text4->toPlainText().endsWith(QStringLiteral("My own words.")));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("nobody@example.org"));
    EXPECT_TRUE(w->mnuSend->isEnabled());
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);  // the busy pointer is gone
    EXPECT_EQ(server.commands.last(), QStringLiteral("QUIT"));
    // HELO names this computer, not the server.
    EXPECT_TRUE(server.commands.first().startsWith(QStringLiteral("HELO ")));
    EXPECT_NE(server.commands.first(), QStringLiteral("HELO 127.0.0.1"));
}

// Sends text that plain SMTP would damage and compares what a real server received. The envelope,
// the decoded headers and the decoded body are checked separately, since the addresses in the
// commands need not match those in the headers.
TEST_F(MailWindow, ARecipeReachesARealSmtpServerIntact) {
    RecordingServer smtp;
    ASSERT_NE(smtp.port, 0) << "python3-aiosmtpd is needed";
    usePort(smtp.port);
    storeRow(1, QStringLiteral("Zoë's kitchen"), QStringLiteral("zoe@example.net"),
             QStringLiteral("(default)"), QStringLiteral("127.0.0.1"));
    // SMTP limits a line to 1,000 bytes with its line break, so 3,000 characters arrive whole only
    // if the message is encoded or folded reversibly.
    const QString longLine = QString(3000, QLatin1Char('x'));
    // A line holding a single dot would end the message early, and a leading dot would be lost if
    // it were not doubled on the way.
    const QString directions =
        QStringLiteral("Whisk the eggs.\n.\n.leading dot\n") + longLine + QStringLiteral("\nRest.");
    setRecipe(QStringLiteral("Crêpes Suzette"), directions,
              {{"", "2", "C.", "flour"}, {"", "1", "pinch", "sel de Guérande"}});
    email_RecipeFRM* w = pressMail();
    QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
    send(w);
    EXPECT_EQ(dialogs->lastMessageText(), QStringLiteral("Email Messages Sent!"));
    EXPECT_EQ(dialogs->messages().back().title, QStringLiteral("Kelbry's Ladlewise"));
    EXPECT_EQ(dialogs->messages().back().icon, MsgIcon::Information);
    (void)QTest::qWaitFor([] { return !platform::forms::isLoaded<email_RecipeFRM>(); }, 2000);
    EXPECT_FALSE(platform::forms::isLoaded<email_RecipeFRM>());

    const QJsonObject mail = smtp.nextMail();
    EXPECT_EQ(mail.value(QStringLiteral("mail_from")).toString(), QStringLiteral("zoe@example.net"));
    EXPECT_EQ(mail.value(QStringLiteral("rcpt_tos")).toVariant().toStringList(),
              (QStringList{"friend@example.org"}));
    const QByteArray data = QByteArray::fromBase64(mail.value(QStringLiteral("data")).toString().toLatin1());
    // The server has already undone the doubled dots and removed the closing one, while the
    // decoder is given the wire form elsewhere in these tests, so both are put back first.
    const MailDecoding::Decoded decoded = MailDecoding::decode(asSent(data));
    ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
    EXPECT_EQ(MailDecoding::headerText(decoded.header("Subject")), QStringLiteral("Recipe: Crêpes Suzette"));
    EXPECT_EQ(MailDecoding::displayName(decoded.header("From")), QStringLiteral("Zoë's kitchen"));
    EXPECT_EQ(decoded.body, SmtpMessage::withCrLf(
                                directions + QStringLiteral("\n\n2 C.\tflour\n1 pinch\tsel de Guérande")));
}

TEST_F(MailWindow, ClosingTheProgramMidSendEndsTheDialogueQuietly) {
    storeRow(1, QStringLiteral("Home"), QStringLiteral("me@x"), QStringLiteral("(default)"),
             QStringLiteral("127.0.0.1"));
    // Replaces the five seconds from SetUp, so a time-out left running would fire within the test.
    // The 400 ms pause at the end is twice this bound. usePort() syncs the settings afterwards.
    settings().setValue(QStringLiteral("Options/MailWaitSeconds"), 0.2);
    ScriptedSmtpServer server({"220 hi\r\n", ScriptedSmtpServer::silent});
    usePort(server.port());
    email_RecipeFRM* w = pressMail();
    QTest::keyClicks(w->Text2, QStringLiteral("friend@example.org"));
    w->mnuSend->trigger();
    // The main window must close during a dialogue that is really open; closed before the first
    // command, it would prove nothing about a send in progress.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.commands.isEmpty(); }, 5000));
    main->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !platform::forms::isLoaded<email_RecipeFRM>(); }, 2000));
    QTest::qWait(400);  // past the wait bound: no time-out message comes
    EXPECT_TRUE(dialogs->messages().empty());
}
