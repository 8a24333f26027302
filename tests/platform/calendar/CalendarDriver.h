#pragma once

// Drives a calendar control the way a user does: a click on a day of the month shown, keys to its grid of
// days.

#include <QAbstractItemView>
#include <QTest>

#include "calendar/CalendarControl.h"

namespace CalendarDriver {

inline QAbstractItemView* grid(platform::CalendarControl* calendar) {
    return calendar->findChild<QAbstractItemView*>();
}

// Shows the month of `date` and clicks its day. Days of the neighbouring months fill the first and last
// rows, so an early day is the first cell of its number and a late day the last.
inline void clickDay(platform::CalendarControl* calendar, const QDate& date) {
    calendar->setCurrentPage(date.year(), date.month());
    QAbstractItemView* days = grid(calendar);
    QAbstractItemModel* model = days->model();
    QModelIndex found;
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (model->data(cell).toInt() == date.day() && (!found.isValid() || date.day() >= 15)) {
                found = cell;
            }
        }
    }
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(found).center());
}

inline void pressKey(platform::CalendarControl* calendar, Qt::Key key) {
    QTest::keyClick(grid(calendar), key);
}

}  // namespace CalendarDriver
