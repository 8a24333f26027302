#pragma once

// A calendar day as the planner stores and compares it: the number the date makes with the mask
// "yyyymmdd" (20261217), so that numeric order is calendar order for years of four digits.

#include <QDate>
#include <QtGlobal>

namespace DayKey {

// 0 for an invalid date.
qint32 of(const QDate& date);
// The date a key stands for; invalid when the key is no real day.
QDate toDate(qint32 key);

}  // namespace DayKey
