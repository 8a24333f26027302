#pragma once

#include <QString>
#include <QTime>

namespace ladlewise::calculator {

// The 12-hour clock: two-digit hour, minutes and seconds, a blank and the locale's morning or afternoon
// designator ("02:05:09 PM").
QString twelveHourText(const QTime& time);

// The 24-hour clock without leading zeros ("14:5:9").
QString twentyFourHourText(const QTime& time);

}  // namespace ladlewise::calculator
