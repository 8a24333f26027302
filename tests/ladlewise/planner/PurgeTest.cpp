/*
 * Checks the purge window against a menu file that holds one dish a day over the turn of a year,
 * and one favourite. Each test opens the window through the planner, picks the range or leaves it
 * as it is, queues the answer to the confirmation and presses the purge button. It then compares
 * the messages shown, the rows left in the tables and the windows still open. Once the
 * confirmation is answered the planner is closed, whatever the answer, so openPurge shows it
 * afresh when it is called again.
 */
#include <QFile>
#include <QPushButton>

#include "PlannerFixture.h"
#include "core/LadlewiseSettings.h"
#include "planner/DayKey.h"
#include "planner/purgeFRM.h"
#include "platform/calendar/CalendarDriver.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using platform::MsgResult;

struct Purge : PlannerFixture {
    platform::ScriptedDialogs dialogs;

    // One dish a day from 15 December 2024 to 15 January 2025, and a favourite.
    void SetUp() override {
        PlannerFixture::SetUp();
        // 17 days of December and 15 of January make 32 rows, the number the tests below count on.
        // Each title is its own date, so no two rows are alike.
        for (QDate day(2024, 12, 15); day <= QDate(2025, 1, 15); day = day.addDays(1)) {
            storeMenuRow(DayKey::of(day), "1", "Misc", day.toString(Qt::ISODate), "dinner");
        }
        menuFile().execute("INSERT INTO Fav_Menus VALUES ('Sunday', '1', 'Misc', 'Toast', 'breakfast')");
    }

    // Showing the planner first also brings it back after an earlier purge has closed it.
    purgeFRM* openPurge() {
        platform::forms::show<menuFRM>()->mnuPurge->trigger();
        purgeFRM* purge = platform::forms::loaded<purgeFRM>();
        EXPECT_TRUE(purge && purge->isVisible());
        return purge;
    }

    qint64 count(const char* table) {
        qint64 n = 0;
        // A table name cannot be bound as an SQL parameter, so it is put into the text itself;
        // pass only fixed names. The query gives a single row, which sets n.
        menuFile().readRows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {},
                            [&](const platform::dao::RowReader& row) {
                                n = row.value(0).toLongLong();
                                return true;
                            });
        return n;
    }
};

}  // namespace

TEST_F(Purge, ARangeConfirmedIsDeletedWholeAndNothingElse) {
    const struct {
        QDate first, last;
        // The second range crosses the year: 12 days from 20 to 31 December and 10 in January make
        // 22. It leaves out 14 January, which the first case has already deleted, so its count
        // stays whole.
        qint64 deleted;
    } cases[] = {{QDate(2025, 1, 14), QDate(2025, 1, 14), 1}, {QDate(2024, 12, 20), QDate(2025, 1, 10), 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        const qint64 before = count("rec_Menus");
        purgeFRM* purge = openPurge();
        CalendarDriver::clickDay(purge->Calendar1, c.first);
        CalendarDriver::clickDay(purge->Calendar2, c.last);
        EXPECT_EQ(purge->purgeBegin, DayKey::of(c.first));
        EXPECT_EQ(purge->purgeEnd, DayKey::of(c.last));
        // Clearing drops the records of the case before, so that the count of two below is the
        // question and the closing message of this purge alone.
        dialogs.clear();
        dialogs.answerMessage(MsgResult::Yes);
        QTest::mouseClick(purge->Command1, Qt::LeftButton);
        // The planner is gone as soon as the click returns, while the purge window is checked
        // after events have run.
        EXPECT_FALSE(platform::forms::isLoaded<menuFRM>());
        ASSERT_EQ(dialogs.messages().size(), 2u);
        const auto question = dialogs.messages().front();
        EXPECT_EQ(question.title, "Warning! Purge in Process.");
        EXPECT_EQ(question.text, QStringLiteral("You are about to delete a range of menus - \n%1 to %2\n"
                                                "Do you wish to continue?")
                                     .arg(DayKey::of(c.first))
                                     .arg(DayKey::of(c.last)));
        EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(question.icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(dialogs.messages().back().title, "Purge Complete");
        EXPECT_EQ(dialogs.lastMessageText(), "The selected range of menus have been purged.");
        EXPECT_EQ(count("rec_Menus"), before - c.deleted);
        QCoreApplication::processEvents();
        EXPECT_FALSE(platform::forms::isLoaded<purgeFRM>());
    }
    EXPECT_EQ(count("Fav_Menus"), 1);
}

// A reversed range is stopped before the question: one message appears, nothing is deleted and the
// planner stays open. Answering No also deletes nothing, but by then the planner has been closed.
TEST_F(Purge, AReversedRangeIsRefusedAndNoKeepsEverything) {
    purgeFRM* purge = openPurge();
    CalendarDriver::clickDay(purge->Calendar1, QDate(2025, 1, 10));
    CalendarDriver::clickDay(purge->Calendar2, QDate(2024, 12, 20));
    QTest::mouseClick(purge->Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains("comes after its last day"));
    EXPECT_EQ(count("rec_Menus"), 32);
    EXPECT_TRUE(platform::forms::isLoaded<menuFRM>());

    // Only the last day changes, so the range is now 10 to 12 January and valid.
    CalendarDriver::clickDay(purge->Calendar2, QDate(2025, 1, 12));
    dialogs.clear();
    dialogs.answerMessage(MsgResult::No);
    QTest::mouseClick(purge->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().back().title, "Purge Cancelled");
    EXPECT_EQ(dialogs.lastMessageText(), "You have cancelled the purge operation.");
    EXPECT_EQ(count("rec_Menus"), 32);
    EXPECT_EQ(count("Fav_Menus"), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform::forms::isLoaded<purgeFRM>());
    EXPECT_FALSE(platform::forms::isLoaded<menuFRM>());
}

TEST_F(Purge, WithoutPicksTheRangeIsToday) {
    // Today's row brings the count to 33; a purge without any pick must remove that one and leave
    // 32.
    storeMenuRow(DayKey::of(QDate::currentDate()), "2", "Misc", "Today's", "lunch");
    purgeFRM* purge = openPurge();
    EXPECT_EQ(purge->purgeBegin, DayKey::of(QDate::currentDate()));
    EXPECT_EQ(purge->purgeEnd, purge->purgeBegin);
    dialogs.answerMessage(MsgResult::Yes);
    purge->Command1_Click();
    EXPECT_EQ(count("rec_Menus"), 32);
}

TEST_F(Purge, AFileThatCannotBeOpenedOrAFailedDeleteIsToldAndTheWindowStays) {
    // The trigger aborts each delete on this table while reading still works, so the failure comes
    // after the question has been answered.
    menuFile().execute(
        "CREATE TRIGGER keep BEFORE DELETE ON rec_Menus BEGIN SELECT RAISE(ABORT, 'kept'); END");
    purgeFRM* purge = openPurge();
    CalendarDriver::clickDay(purge->Calendar1, QDate(2024, 12, 31));
    CalendarDriver::clickDay(purge->Calendar2, QDate(2024, 12, 31));
    dialogs.answerMessage(MsgResult::Yes);
    purge->Command1_Click();
    EXPECT_TRUE(dialogs.lastMessageText().contains("could not be purged"));
    EXPECT_EQ(count("rec_Menus"), 32);
    QCoreApplication::processEvents();
    ASSERT_TRUE(platform::forms::isLoaded<purgeFRM>());

    // The test's own connection is closed before the file is replaced, since some systems refuse
    // to remove an open file. The new file has the same tables but another password.
    menuFile().close();
    QFile::remove(menuPath());
    platform::dao::Database::create(menuPath(), "another password", MenuFile::createTables).close();
    dialogs.clear();
    // No answer is queued and one message is expected: the file is opened before the user is asked
    // to confirm.
    purge->Command1_Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains("could not be opened"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform::forms::isLoaded<purgeFRM>());
}
