#include "interchange/MealMasterFormat.h"

namespace ladlewise::MealMasterFormat {
namespace {

constexpr QLatin1StringView kHeaderKey{"Recipe via Meal-Master (tm) v8"};
constexpr QLatin1StringView kProgramName{"Recipe via Meal-Master"};
constexpr QLatin1StringView kProgram{"Meal-Master"};
constexpr qsizetype kMarkerSize = 5;

bool isBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Where the first run of `length` characters that are `a` or `b` starts at or after `from`, or -1.
qsizetype firstRun(QStringView line, qsizetype from, qsizetype length, char16_t a, char16_t b) {
    qsizetype run = 0;
    for (qsizetype i = from; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        run = (c == a || c == b) ? run + 1 : 0;
        if (run == length) {
            return i + 1 - length;
        }
    }
    return -1;
}

// An end line has nothing but blanks after its first marker, and is not a header line.
std::optional<qsizetype> markerAtEnd(QStringView line, qsizetype at) {
    if (at < 0 || !isBlank(line.mid(at + kMarkerSize)) || line.contains(kProgramName, Qt::CaseInsensitive)) {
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

QStringView trimBlanks(QStringView line) {
    while (!line.isEmpty() && isBlankChar(line.front())) {
        line = line.mid(1);
    }
    while (!line.isEmpty() && isBlankChar(line.back())) {
        line.chop(1);
    }
    return line;
}

bool isHeaderLine(QStringView line) {
    return line.contains(QLatin1Char('-')) && line.contains(kHeaderKey, Qt::CaseInsensitive);
}

bool isOtherHeaderLine(QStringView line) {
    const QStringView text = trimBlanks(line);
    qsizetype run = 0;
    while (run < text.size() && (text[run] == QLatin1Char('M') || text[run] == QLatin1Char('-'))) {
        ++run;
    }
    return run >= kMarkerSize && text.mid(run).contains(kProgram, Qt::CaseInsensitive) && !isHeaderLine(line);
}

bool isSectionHeading(QStringView line) {
    const QStringView text = trimBlanks(line);
    return text.startsWith(QLatin1String("---")) ||
           text.startsWith(QLatin1String("MMMMM-"), Qt::CaseInsensitive);
}

std::optional<qsizetype> endMarkerPosition(QStringView line) {
    // Column 12 is index 11.
    if (firstRun(line, 11, 3, u'-', u'-') >= 0) {
        return std::nullopt;
    }
    if (auto at = markerAtEnd(line, firstRun(line, 0, kMarkerSize, u'-', u'-'))) {
        return at;
    }
    return markerAtEnd(line, firstRun(line, 0, kMarkerSize, u'M', u'm'));
}

}  // namespace ladlewise::MealMasterFormat
