/*
 * Checks how the calculator makes text from a double and reads it back, and how it rounds to two
 * and three places. Each test walks a table of cases and names the failing one in its message.
 */
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include <cmath>
#include <limits>

#include "calculator/NumberText.h"

using namespace ladlewise::calculator;

// Readable failures: gtest finds this through the argument's namespace.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// 0.1 * 3 is stored as 0.30000000000000004; fifteen digits drop that tail, and -0.0 must lose its
// sign.
TEST(NumberText, ShowsAtMostFifteenSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1 * 3, "0.3"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {30000000.0, "30000000"},
        {0.03 * 1000000, "30000"},
        {123456789012345.0, "123456789012345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.text;
    }
}

// An empty optional stands for refused text; 1e999 belongs there because it overflows a double.
TEST(NumberText, ReadsOnlyFiniteNumbers) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"5", 5.0},  {" 5 ", 5.0}, {"-17.778", -17.778},
        {"5.", 5.0}, {".5", 0.5},  {"1e3", 1000.0},
        {"", {}},    {" ", {}},    {"-", {}},
        {".", {}},   {"abc", {}},  {"1,5", {}},
        {"inf", {}}, {"nan", {}},  {"1e999", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST(NumberText, PlaceValuesRoundAndNeverVanish) {
    const struct {
        double value;
        double twoPlace;
        double threePlace;
    } cases[] = {
        {1.0 / 3.0, 0.33, 0.333},     {2.0 / 3.0, 0.67, 0.667}, {0.004928922, 0.0, 0.005},
        {0.001, 0.0, 0.001},          {0.0001, 0.0, 0.0},       {-0.001, 0.0, -0.001},
        {-17.77777, -17.78, -17.778}, {3.785412, 3.79, 3.785},  {98.6, 98.6, 98.6},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(twoPlaceValue(c.value), c.twoPlace) << c.value;
        EXPECT_DOUBLE_EQ(threePlaceValue(c.value), c.threePlace) << c.value;
        // EXPECT_DOUBLE_EQ holds -0.0 and 0.0 equal, so the sign needs its own check: -0.001 must
        // round to plain 0 at two places.
        EXPECT_FALSE(std::signbit(twoPlaceValue(c.value)) && twoPlaceValue(c.value) == 0.0) << c.value;
    }
}
