#pragma once

#include <QString>

// The numeric value of a text typed into a number box: its leading number ("12 pages" is 12, "2.5" is
// 2.5); a text that does not begin with a number, and an empty one, count as 0.
double leadingNumber(const QString& text);
