#include "interchange/MealMasterFormat.h"

namespace ladlewise::MealMasterFormat {
namespace {

constexpr QLatin1StringView kHeaderKey{"Recipe via Meal-Master (tm) v8"};
constexpr QLatin1StringView kProgramName{"Recipe via Meal-Master"};

bool isBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

std::optional<qsizetype> markerAtEnd(QStringView line, QLatin1StringView marker, Qt::CaseSensitivity cs) {
    const qsizetype at = line.indexOf(marker, 0, cs);
    if (at < 0 || line.contains(kProgramName, Qt::CaseInsensitive) ||
        !isBlank(line.mid(at + marker.size()))) {
        return std::nullopt;
    }
    return at;
}

}  // namespace

bool isBlank(QStringView line) {
    for (const QChar c : line) {
        if (!isBlankChar(c)) {
            return false;
        }
    }
    return true;
}

bool isHeaderLine(QStringView line) {
    return line.contains(kHeaderKey, Qt::CaseInsensitive);
}

std::optional<qsizetype> endMarkerPosition(QStringView line) {
    if (line.indexOf(QLatin1StringView("---"), 11) >= 0) {
        return std::nullopt;
    }
    if (auto at = markerAtEnd(line, QLatin1StringView("-----"), Qt::CaseSensitive)) {
        return at;
    }
    return markerAtEnd(line, kEndLine, Qt::CaseInsensitive);
}

}  // namespace ladlewise::MealMasterFormat
