#pragma once

// The conversion grid of the kitchen calculator: US kitchen volumes into each other and into litres and
// grams, Fahrenheit and Celsius, ounces and pounds into grams, and the read-outs of the litre and gram
// results in the other metric units. The boxes are numbered as the window's text boxes (Text1 to Text27).

#include <QString>
#include <array>

namespace ladlewise::calculator {

namespace box {
constexpr int Decaliter = 7;
constexpr int Liter = 8;
constexpr int Deciliter = 15;
constexpr int Centiliter = 16;
constexpr int Milliliter = 17;
constexpr int Microliter = 18;
constexpr int Microgram = 19;
constexpr int Milligram = 20;
constexpr int Centigram = 21;
constexpr int Gram = 22;
constexpr int Kilogram = 23;
constexpr int Fahrenheit = 24;
constexpr int Celsius = 25;
constexpr int Ounce = 26;
constexpr int Pounds = 27;
constexpr int Count = 27;
}  // namespace box

// The texts of the numbered boxes. Writing the Liter or Gram box must run its cascade (the window does so
// through the boxes' change events).
class ConversionBoxes {
public:
    virtual ~ConversionBoxes() = default;
    virtual QString boxText(int box) const = 0;
    virtual void setBoxText(int box, const QString& text) = 0;
};

// The sixteen boxes the user types into.
const std::array<int, 16>& inputBoxes();

// Runs every conversion whose input is given, in the grid's order: the six volume rows, the temperature,
// the ounces, the pounds. Stops at the first box that does not read as a number or result that overflows,
// keeping what was written before; true when it ran to the end.
bool calculate(ConversionBoxes& boxes);

// Writes the Liter box's value in decalitres, decilitres, centilitres, millilitres and microlitres;
// stops quietly when the box holds no number.
void litreCascade(ConversionBoxes& boxes);

// Writes the Gram box's value in kilograms, centigrams, milligrams and micrograms; stops quietly when the
// box holds no number.
void gramCascade(ConversionBoxes& boxes);

// Empties every box.
void clearBoxes(ConversionBoxes& boxes);

}  // namespace ladlewise::calculator
