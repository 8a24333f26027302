#pragma once

// How the calculator turns numbers into box texts and back. Values live only as the texts of the boxes,
// so every result goes through these rules before it is shown.

#include <QString>
#include <optional>

namespace ladlewise::calculator {

// The text of a number: at most 15 significant digits, no trailing zeros, so 0.1 * 3 shows as "0.3".
// Negative zero shows as "0".
QString numberText(double value);

// Reads a box text as a number, surrounding blanks ignored; nullopt for anything that is not a finite number.
std::optional<double> readNumber(const QString& text);

// A result in a US volume unit: at most two decimals. A result too small for two decimals is 0.
double twoPlaceValue(double value);

// A litre, gram or temperature result: at most three decimals.
double threePlaceValue(double value);

}  // namespace ladlewise::calculator
