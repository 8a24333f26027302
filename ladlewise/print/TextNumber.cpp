/*
 * Captures the number at the start of a text and converts just that part, with a point as decimal
 * sign in every locale.
 */
#include "TextNumber.h"

#include <QRegularExpression>

double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}
