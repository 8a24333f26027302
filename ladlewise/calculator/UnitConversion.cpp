/*
 * Converts kitchen units by reading and writing the texts of numbered boxes, with no state of its
 * own. A calculation goes through the volume pairs, then the temperatures, then the two weights,
 * and fills the box that is still empty in a pair. These steps share the litre and gram boxes, so
 * a later step overwrites what an earlier one put there. The two cascades spread the litre or gram
 * value over the other metric boxes and are separate entry points that calculate does not call
 * itself.
 */
#include "UnitConversion.h"

#include <cmath>
#include <optional>

#include "NumberText.h"

namespace ladlewise::calculator {

namespace {

// A fluid ounce weighs as an eighth of the cup's 227 g, so 8 oz. and 1 cup give the same grams.
constexpr double GramsPerFluidOunce = 227.0 / 8.0;

// One direction of a volume row: the factor into the other box, and into grams and litres.
struct Direction {
    double other;
    double grams;
    double litres;
};

// A pair of boxes with the factors for each way: fromRight applies when the right box is given and
// the left one is to be filled, fromLeft for the reverse.
struct VolumeRow {
    int left;
    int right;
    Direction fromRight;
    Direction fromLeft;
};

// In the first row, 2 in box 2 writes 2 * 3 = 6 to box 1, 0.02957352 rounded to 0.03 to the litre
// box and 2 * 15 = 30 to the gram box.
constexpr std::array<VolumeRow, 6> volumeRows{{
    {1, 2, {3.0, 15.0, 0.01478676}, {1.0 / 3.0, 5.0, 0.004928922}},            // tsp. / tbsp.
    {3, 4, {2.0, GramsPerFluidOunce, 0.02957353}, {0.5, 15.0, 0.01478676}},    // tbsp. / oz.
    {6, 5, {8.0, 227.0, 0.2365882}, {0.125, GramsPerFluidOunce, 0.02957353}},  // oz. / cup
    {9, 10, {2.0, 454.0, 0.4731765}, {0.5, 227.0, 0.2365882}},                 // cup / pint
    {11, 12, {2.0, 907.0, 0.9463529}, {0.5, 454.0, 0.4731765}},                // pint / qt.
    {13, 14, {4.0, 3628.0, 3.785412}, {0.25, 907.0, 0.9463529}},               // qt. / gal.
}};

struct Factor {
    int box;
    double factor;
};

constexpr std::array<Factor, 5> litreReadouts{{{box::Decaliter, 0.1},
                                               {box::Deciliter, 10.0},
                                               {box::Centiliter, 100.0},
                                               {box::Milliliter, 1000.0},
                                               {box::Microliter, 1000000.0}}};

constexpr std::array<Factor, 4> gramReadouts{
    {{box::Kilogram, 0.001}, {box::Centigram, 100.0}, {box::Milligram, 1000.0}, {box::Microgram, 1000000.0}}};

bool filled(const ConversionBoxes& boxes, int b) {
    return !boxes.boxText(b).isEmpty();
}

// Writes a finite value; false for an overflowed one, which ends the step.
bool write(ConversionBoxes& boxes, int b, double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    boxes.setBoxText(b, numberText(value));
    return true;
}

bool convertRow(ConversionBoxes& boxes, int givenBox, int otherBox, const Direction& d) {
    const std::optional<double> x = readNumber(boxes.boxText(givenBox));
    if (!x) {
        return false;
    }
    // The chain stops at the first value that overflows, and the boxes written before it keep
    // their new texts.
    return write(boxes, otherBox, twoPlaceValue(*x * d.other)) &&
           write(boxes, box::Liter, threePlaceValue(*x * d.litres)) &&
           write(boxes, box::Gram, threePlaceValue(*x * d.grams));
}

// A row is converted only when exactly one of its boxes is filled; with both filled or both empty
// it is skipped. If several rows qualify, the last one determines the litre and gram boxes.
bool convertRows(ConversionBoxes& boxes) {
    for (const VolumeRow& row : volumeRows) {
        const bool left = filled(boxes, row.left);
        const bool right = filled(boxes, row.right);
        if (right && !left) {
            if (!convertRow(boxes, row.right, row.left, row.fromRight)) {
                return false;
            }
        } else if (left && !right) {
            if (!convertRow(boxes, row.left, row.right, row.fromLeft)) {
                return false;
            }
        }
    }
    return true;
}

// Two filled or two empty boxes count as success with nothing to do. For example, 212 Fahrenheit
// gives (212 - 32) * 5 / 9 = 100.
bool convertTemperature(ConversionBoxes& boxes) {
    const bool fahrenheit = filled(boxes, box::Fahrenheit);
    const bool celsius = filled(boxes, box::Celsius);
    if (fahrenheit && !celsius) {
        const std::optional<double> f = readNumber(boxes.boxText(box::Fahrenheit));
        return f && write(boxes, box::Celsius, threePlaceValue((*f - 32.0) * 5.0 / 9.0));
    }
    if (celsius && !fahrenheit) {
        const std::optional<double> c = readNumber(boxes.boxText(box::Celsius));
        return c && write(boxes, box::Fahrenheit, threePlaceValue(*c * 9.0 / 5.0 + 32.0));
    }
    return true;
}

// An empty box is no failure, so the calculation goes on; a box with unreadable text ends it. The
// product is not rounded to three places as the volume results are.
bool convertWeight(ConversionBoxes& boxes, int givenBox, double gramsPerUnit) {
    if (!filled(boxes, givenBox)) {
        return true;
    }
    const std::optional<double> x = readNumber(boxes.boxText(givenBox));
    return x && write(boxes, box::Gram, *x * gramsPerUnit);
}

// Writes nothing when the source box holds no number, so the readouts keep their earlier texts.
// From 1.5 litres the readouts become 0.15, 15, 150, 1500 and 1500000, in table order.
template <std::size_t N>
void cascade(ConversionBoxes& boxes, int source, const std::array<Factor, N>& readouts) {
    const std::optional<double> v = readNumber(boxes.boxText(source));
    if (!v) {
        return;
    }
    for (const Factor& r : readouts) {
        if (!write(boxes, r.box, *v * r.factor)) {
            return;
        }
    }
}

}  // namespace

// Lists the twelve boxes of volumeRows and boxes 24 to 27.
const std::array<int, 16>& inputBoxes() {
    static const std::array<int, 16> boxes{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 24, 25, 26, 27};
    return boxes;
}

// The order sets the priority for the gram box: ounces replace the result of a volume row, and
// pounds replace both. A step that fails keeps the later ones from running, but what was already
// written stays.
bool calculate(ConversionBoxes& boxes) {
    return convertRows(boxes) && convertTemperature(boxes) && convertWeight(boxes, box::Ounce, 28.0) &&
           convertWeight(boxes, box::Pounds, 450.0);
}

void litreCascade(ConversionBoxes& boxes) {
    cascade(boxes, box::Liter, litreReadouts);
}

void gramCascade(ConversionBoxes& boxes) {
    cascade(boxes, box::Gram, gramReadouts);
}

void clearBoxes(ConversionBoxes& boxes) {
    // Names each box from 1 to 27 once. If box::Count grows, the list must grow with it, since the
    // array would fill missing entries with 0.
    static const std::array<int, box::Count> order{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                   15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 24, 25};
    for (int b : order) {
        boxes.setBoxText(b, QString());
    }
}

}  // namespace ladlewise::calculator
