/*
 * Packs year, month and day into one decimal number and splits it again.
 */
#include "DayKey.h"

namespace DayKey {

qint32 of(const QDate& date) {
    if (!date.isValid()) {
        return 0;
    }
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// 20260305 gives 2026, 202603 % 100 = 3 and 5; key 0 gives an invalid date.
QDate toDate(qint32 key) {
    return QDate(key / 10000, key / 100 % 100, key % 100);
}

}  // namespace DayKey
