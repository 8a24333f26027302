/*
 * Converts between doubles and box texts, and rounds by way of decimal text as well.
 */
#include "NumberText.h"

#include <cmath>

namespace ladlewise::calculator {

namespace {

double roundedTo(double value, int decimals) {
    // Rounding the decimal text rather than value * 10^n keeps 1.005-style values from drifting.
    const double rounded = QString::number(value, 'f', decimals).toDouble();
    // Negative zero also equals 0.0, so -0.001 rounded to two places comes out as plain 0.
    return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace

QString numberText(double value) {
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    return QString::number(value, 'g', 15);
}

std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The conversion can succeed for texts such as "inf" or "nan", hence the separate test for a
    // finite value.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double twoPlaceValue(double value) {
    return roundedTo(value, 2);
}

double threePlaceValue(double value) {
    return roundedTo(value, 3);
}

}  // namespace ladlewise::calculator
