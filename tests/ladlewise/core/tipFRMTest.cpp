/*
 * Checks the tip window and the tips file behind it: whether a tip appears at start-up, how the
 * check box stores that choice, what a missing or unreadable file leads to, and how text is turned
 * into tips. The window tests that need a valid file write it with makeTips before the main window
 * is loaded, because start-up already reads its switch. The results are taken both from the window
 * and from the file, which storedSwitch reads over its own connection. restartProgram lets one
 * test play several starts in a row.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <optional>
#include <ostream>

#include "ProgramFixture.h"
#include "core/LadlewiseSettings.h"
#include "core/ProgramFolder.h"
#include "core/TipsDatabase.h"
#include "core/dbRoutines.h"
#include "core/mainBookFRM.h"
#include "core/tipFRM.h"
#include "forms/Forms.h"
#include "testsupport/ScriptedDialogs.h"

// GoogleTest finds this overload through the namespace of QString, so it must stay in the global
// namespace and not move into the unnamed one below. With it a failed comparison prints readable
// text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QStringList threeTips{QStringLiteral("Tip one"), QStringLiteral("Tip two"),
                            QStringLiteral("Tip three")};

const QString missingTipsMessage = QStringLiteral(
    "The tips database could not be found.  Please download an updated one from\n"
    "https://ladlewise.example.org/");

class TipOfTheDay : public ProgramFixture {
protected:
    // The windows and tipsDB are globals that would outlast the test, so they are released before
    // the base class finishes.
    void TearDown() override {
        restartProgram();
        dbRoutines::tipsDB = {};
        ProgramFixture::TearDown();
    }

    static QString tipsPath() { return ProgramFolder::file(QStringLiteral("tips.dat")); }

    // A tips file with the given switch row (none: the table has no row).
    static void makeTips(const std::optional<QString>& switchValue) {
        TipsDatabase::create(tipsPath(), LadlewiseSettings::databasePassword(), threeTips);
        platform::dao::Database db = TipsDatabase::open(tipsPath());
        if (switchValue) {
            // Relies on create() having stored a switch row, since an UPDATE adds none.
            db.execute(QStringLiteral("UPDATE showTips SET Show_Tips = ?"), {*switchValue});
        } else {
            db.execute(QStringLiteral("DELETE FROM showTips"));
        }
        db.close();
    }

    // The rows of showTips as stored.
    static QStringList storedSwitch() {
        // Opened anew, so the result is what was really written. Returning a list lets a test
        // notice a missing row or a second one.
        platform::dao::Database db = TipsDatabase::open(tipsPath());
        platform::dao::Recordset rs = db.openTable(QStringLiteral("showTips"));
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            rows << rs.text(0);
        }
        db.close();
        return rows;
    }

    static mainBookFRM* startProgram() { return platform::forms::instance<mainBookFRM>(); }

    static bool tipShown() {
        // loaded() does not create the window, unlike instance(), so asking has no influence on
        // the answer.
        tipFRM* tips = platform::forms::loaded<tipFRM>();
        return tips && tips->isVisible();
    }

    static tipFRM* showTipsFromTheToolbar(mainBookFRM* main) {
        main->mnuTips->trigger();
        tipFRM* tips = platform::forms::loaded<tipFRM>();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(tips && tips->isVisible());
        return tips;
    }

    static void restartProgram() {
        platform::forms::unloadAll();
        // Objects given to deleteLater() are destroyed only when this event is delivered. No event
        // loop runs between the steps of a test, so it is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dbRoutines::recipeDB.close();
    }

    static void clickCheckBox(tipFRM* tips) {
        // Aims at the box near the left edge. By default QTest clicks the centre of the widget,
        // which can miss the part that reacts when the widget is wider than its text.
        QTest::mouseClick(tips->Check1, Qt::LeftButton, {}, QPoint(6, 6));
    }
};

}  // namespace

TEST_F(TipOfTheDay, StartUpFollowsTheStoredSwitchWithoutWritingIt) {
    const struct {
        const char* what;
        std::optional<QString> stored;
        bool tipAtStart;
        // Not simply the opposite of tipAtStart: with the stored text "yes" no tip is shown, and
        // yet the box is not ticked.
        bool boxTicked;
    } cases[] = {
        {"0 shows a tip", QStringLiteral("0"), true, false},
        {"1 shows none", QStringLiteral("1"), false, true},
        {"no row shows a tip", std::nullopt, true, false},
        {"other text shows none", QStringLiteral("yes"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScriptedDialogs dialogs;
        makeTips(c.stored);
        // Compared after the start and again after the window is opened, since setting the tick
        // from the stored value must not write anything back.
        const QStringList before = storedSwitch();

        mainBookFRM* main = startProgram();
        EXPECT_EQ(tipShown(), c.tipAtStart);
        EXPECT_EQ(storedSwitch(), before);

        tipFRM* tips = showTipsFromTheToolbar(main);
        EXPECT_EQ(tips->Check1->isChecked(), c.boxTicked);
        EXPECT_TRUE(threeTips.contains(tips->Text1->toPlainText()));
        EXPECT_EQ(storedSwitch(), before);
        EXPECT_TRUE(dialogs.messages().empty());

        // The program is ended before the file is removed, because some platforms refuse to delete
        // a file that is open.
        restartProgram();
        QFile::remove(tipsPath());
    }
}

TEST_F(TipOfTheDay, TheCheckBoxStoresTheSwitchForTheNextStart) {
    makeTips(QStringLiteral("0"));
    startProgram();
    tipFRM* tips = platform::forms::loaded<tipFRM>();
    ASSERT_TRUE(tips && tips->isVisible());
    clickCheckBox(tips);
    // Read while the window is still open: the choice is stored by the click, not on closing.
    EXPECT_EQ(storedSwitch(), QStringList{QStringLiteral("1")});

    restartProgram();
    mainBookFRM* main = startProgram();
    EXPECT_FALSE(tipShown());
    tips = showTipsFromTheToolbar(main);
    EXPECT_TRUE(tips->Check1->isChecked());
    clickCheckBox(tips);
    EXPECT_EQ(storedSwitch(), QStringList{QStringLiteral("0")});

    restartProgram();
    startProgram();
    EXPECT_TRUE(tipShown());
}

TEST_F(TipOfTheDay, TickingWithoutASwitchRowAddsOne) {
    // The table starts empty, so changing an existing row would have no effect. One new row with
    // "1" is expected.
    makeTips(std::nullopt);
    tipFRM* tips = showTipsFromTheToolbar(startProgram());
    clickCheckBox(tips);
    EXPECT_EQ(storedSwitch(), QStringList{QStringLiteral("1")});
}

TEST_F(TipOfTheDay, AMissingOrUnreadableFileIsReportedWhenTipsAreAskedFor) {
    const struct {
        const char* what;
        QByteArray content;  // empty: no file
    } cases[] = {
        {"missing", QByteArray()},
        {"not a database", QByteArray("these are no tips at all, just text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tipsPath());
        if (!c.content.isEmpty()) {
            // The file is closed when this block ends, which also writes out its buffer before the
            // program opens it.
            QFile file(tipsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        platform::ScriptedDialogs dialogs;
        mainBookFRM* main = startProgram();
        // Start-up stays silent about a bad file. The message comes only when the user asks for
        // tips, and the window then opens with no text.
        EXPECT_FALSE(platform::forms::isLoaded<tipFRM>());
        EXPECT_TRUE(dialogs.messages().empty());

        tipFRM* tips = showTipsFromTheToolbar(main);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages().front().title, QStringLiteral("Ladlewise"));
        EXPECT_EQ(dialogs.lastMessageText(), missingTipsMessage);
        EXPECT_EQ(tips->Text1->toPlainText(), QString());

        // A direct call reports the failure twice over, by its result and by one more message.
        EXPECT_FALSE(tips->openTipsFile(tipsPath()));
        EXPECT_EQ(dialogs.messages().size(), 2u);
        restartProgram();
    }
}

TEST_F(TipOfTheDay, EveryNumberedTipIsDrawnAndNothingElse) {
    makeTips(QStringLiteral("0"));
    platform::dao::Database db = TipsDatabase::open(tipsPath());
    // A fixed seed: the same draws on every run.
    QRandomGenerator random(20261217);
    QSet<QString> drawn;
    // If the draws are even, the chance that a given tip is missing after 200 of them is two
    // thirds to the power of 200, far below one in a billion. Comparing sets also catches a text
    // that is not among the three.
    for (int i = 0; i < 200; ++i) {
        const std::optional<QString> tip = TipsDatabase::randomTip(db, random);
        ASSERT_TRUE(tip);
        drawn << *tip;
    }
    db.close();
    EXPECT_EQ(drawn, QSet<QString>(threeTips.begin(), threeTips.end()));
}

TEST_F(TipOfTheDay, CloseOrEscapeUnloadsTheWindowAndClosesTheTipsFile) {
    makeTips(QStringLiteral("0"));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        startProgram();
        ASSERT_TRUE(tipShown());
        tipFRM* tips = platform::forms::loaded<tipFRM>();
        if (escape) {
            // Wherever the focus is in the window: on the check box after ticking it, or nowhere.
            clickCheckBox(tips);
            // The second click takes the switch from "1" back to "0", as the check below expects,
            // and leaves the focus on the check box.
            clickCheckBox(tips);
            // The key goes to the check box, so the window has to react to Escape even when a
            // child has the focus.
            QTest::keyClick(tips->Check1, Qt::Key_Escape);
        } else {
            QTest::mouseClick(tips->Command1, Qt::LeftButton);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(platform::forms::isLoaded<tipFRM>());
        EXPECT_FALSE(dbRoutines::tipsDB.isOpen());
        EXPECT_EQ(storedSwitch(), QStringList{QStringLiteral("0")});
        restartProgram();
    }
}

TEST(TipsFile, TextGivesOneTipPerLine) {
    // In the second case the comment and the blank lines drop out, and the padded line loses its
    // spaces and the carriage return at both ends, which leaves one tip.
    const struct {
        const char* text;
        QStringList tips;
    } cases[] = {
        {"First tip.\nSecond tip.\n", {"First tip.", "Second tip."}},
        {"# a comment\n\n  Padded tip.  \r\n\n", {"Padded tip."}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TipsDatabase::tipsFromText(QString::fromUtf8(c.text)), c.tips) << c.text;
    }
}

TEST(TipsFile, TheShippedFileHoldsTheTipsTextEncrypted) {
    QFile text(QStringLiteral(LADLEWISE_TIPS_TEXT));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList expected = TipsDatabase::tipsFromText(QString::fromUtf8(text.readAll()));
    // Without this an empty text and an empty table would count as a match.
    ASSERT_FALSE(expected.isEmpty());

    platform::dao::Database db = platform::dao::Database::open(QStringLiteral(LADLEWISE_BUILT_TIPS),
                                                               LadlewiseSettings::databasePassword(), true);
    platform::dao::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM progTips ORDER BY rec_Number"));
    QStringList stored;
    int number = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // The numbers must run 1, 2, 3 and so on. A gap or a repeated number fails here, even if
        // the texts agree.
        EXPECT_EQ(rs.value(0).toInt(), ++number);
        stored << rs.text(1);
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(TipsDatabase::readSwitch(db), TipsDatabase::StartupSwitch::Show);
    db.close();

    // Any other key must make opening throw. A file stored as plain data would not depend on the
    // key in this way.
    for (const QString& key : {QString(), QStringLiteral("not the password")}) {
        EXPECT_THROW(platform::dao::Database::open(QStringLiteral(LADLEWISE_BUILT_TIPS), key, true),
                     platform::VbError);
    }
}
