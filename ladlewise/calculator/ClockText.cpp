/*
 * Builds both clock texts from a QTime; only the 12-hour one consults the system locale, for its
 * designator.
 */
#include "ClockText.h"

#include <QLocale>

namespace ladlewise::calculator {

QString twelveHourText(const QTime& time) {
    // Hours 0 and 12 both leave remainder 0 and show as 12, while 13 shows as 01.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QLocale locale = QLocale::system();
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(designator);
}

QString twentyFourHourText(const QTime& time) {
    return QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

}  // namespace ladlewise::calculator
