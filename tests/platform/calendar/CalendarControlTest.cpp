/*
 * Checks which actions on the calendar control count as a pick, which dates it accepts and whether
 * its weekday names fit. The fixture shows one calendar and records its DateSelected signals, and
 * CalendarDriver supplies the clicks and keys, so a test compares the signal count with the
 * selected date after each action. The look test builds its own calendars instead, one for each
 * size and font.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <cmath>

#include "CalendarDriver.h"

using platform::CalendarControl;

namespace {

struct Calendar : ::testing::Test {
    CalendarControl calendar;
    // Declared after the calendar because it is built from the calendar's address; members are
    // initialised in the order of declaration.
    QSignalSpy picks{&calendar, &CalendarControl::DateSelected};

    // Clicks are aimed at the rectangles of cells, so the grid needs a real size and must be shown
    // before a test begins.
    void SetUp() override {
        calendar.resize(300, 220);
        calendar.show();
    }
};

}  // namespace

TEST_F(Calendar, ResetPicksTodayAndCodeRaisesNoPick) {
    calendar.selectDate(QDate(2024, 3, 5));
    EXPECT_EQ(calendar.SelectedDate(), QDate(2024, 3, 5));
    calendar.ResetCalendar();
    EXPECT_EQ(calendar.SelectedDate(), QDate::currentDate());
    EXPECT_EQ(calendar.yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar.monthShown(), QDate::currentDate().month());
    EXPECT_EQ(picks.count(), 0);
}

TEST_F(Calendar, EveryClickOnADayIsOnePickAlsoOnTheDayAlreadyPicked) {
    calendar.selectDate(QDate(2024, 2, 10));
    // 29 February comes twice to show that a repeated click still signals. The 3rd and the 31st
    // take both branches of the driver's search: the first cell of that number for an early day,
    // the last for a late one.
    for (const QDate& day :
         {QDate(2024, 2, 29), QDate(2024, 2, 29), QDate(2024, 2, 3), QDate(2023, 12, 31)}) {
        const int before = picks.count();
        CalendarDriver::clickDay(&calendar, day);
        EXPECT_EQ(picks.count(), before + 1) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(calendar.SelectedDate(), day);
    }
}

TEST_F(Calendar, KeysMoveThePickOneDayAtATimeAndEnterPicksTheDayAgain) {
    // Starting on 30 December makes the second step cross into a new month and year.
    calendar.selectDate(QDate(2024, 12, 30));
    CalendarDriver::pressKey(&calendar, Qt::Key_Right);
    EXPECT_EQ(picks.count(), 1);
    EXPECT_EQ(calendar.SelectedDate(), QDate(2024, 12, 31));
    CalendarDriver::pressKey(&calendar, Qt::Key_Right);
    EXPECT_EQ(picks.count(), 2);
    EXPECT_EQ(calendar.SelectedDate(), QDate(2025, 1, 1));
    CalendarDriver::pressKey(&calendar, Qt::Key_Return);
    EXPECT_EQ(picks.count(), 3);
    EXPECT_EQ(calendar.SelectedDate(), QDate(2025, 1, 1));
}

TEST_F(Calendar, AClickThenAKeyAreTwoPicks) {
    calendar.selectDate(QDate(2024, 6, 10));
    CalendarDriver::clickDay(&calendar, QDate(2024, 6, 12));
    // Down moves one row, which is a week: from the 12th to the 19th.
    CalendarDriver::pressKey(&calendar, Qt::Key_Down);
    EXPECT_EQ(picks.count(), 2);
    EXPECT_EQ(calendar.SelectedDate(), QDate(2024, 6, 19));
}

TEST_F(Calendar, OffersYearsOfFourDigitsOnly) {
    EXPECT_EQ(calendar.minimumDate(), QDate(1000, 1, 1));
    EXPECT_EQ(calendar.maximumDate(), QDate(9999, 12, 31));
    // Year 99 lies below the minimum, so the pick lands in year 1000 instead of being ignored.
    calendar.selectDate(QDate(99, 1, 1));
    EXPECT_EQ(calendar.SelectedDate().year(), 1000);
}

// The weekday names in the grid's header row that do not show whole in their cells.
static QStringList cutDayNames(platform::CalendarControl& calendar) {
    QAbstractItemView* days = CalendarDriver::grid(&calendar);
    const QFontMetricsF metrics(days->font());
    // Item text is drawn with the focus frame margin plus one pixel on either side. With a metric
    // of 2, that is 2 * (2 + 1) = 6 pixels.
    const int margins = 2 * (days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1);
    QStringList cut;
    for (int column = 0; column < days->model()->columnCount(); ++column) {
        const QModelIndex cell = days->model()->index(0, column);
        const QString name = cell.data().toString();
        // Widths are rounded up before comparing: a name 20.3 pixels wide with margins of 6 needs
        // a cell of at least 27.
        if (std::ceil(metrics.horizontalAdvance(name)) + margins > days->visualRect(cell).width()) {
            cut << name;
        }
    }
    return cut;
}

TEST(CalendarLook, EveryWeekdayNameShowsWholeAtTheWindowsSizesAndFonts) {
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSize(8);
    const struct {
        int width, height;
        QFont font;
    } cases[] = {{205, 161, small}, {205, 161, QFont()}, {160, 140, small}, {400, 260, small}};
    for (const auto& c : cases) {
        CalendarControl calendar;
        calendar.setFont(c.font);
        calendar.resize(c.width, c.height);
        calendar.show();
        // Lets the resize and font change reach the grid before its cells are measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(cutDayNames(calendar), QStringList())
            << c.width << " px, " << c.font.family().toStdString() << " " << c.font.pointSize();
    }
    // Where they fit, the days keep their short names.
    CalendarControl wide;
    wide.setFont(small);
    wide.resize(400, 260);
    wide.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(wide.horizontalHeaderFormat(), QCalendarWidget::ShortDayNames);
}
