#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <optional>

// The line rules of Meal-Master text that the reader and the writer share: the writer must never
// produce a content line that the reader would take for a header or an end line.
namespace ladlewise::MealMasterFormat {

inline constexpr QLatin1StringView kHeaderLine{"MMMMM----- Recipe via Meal-Master (tm) v8.05"};
inline constexpr QLatin1StringView kEndLine{"MMMMM"};
inline constexpr QLatin1StringView kLineEnd{"\r\n"};
// The no-break space (byte 0xA0 in Windows-1252) that marks the writer's own form of an ingredient row
// whose amount or unit does not fit Meal-Master's columns (see MealMasterReader).
inline constexpr char16_t kNoBreakSpace = 0x00A0;
// In that form the next character stands for itself (byte 0x81, which Windows-1252 leaves unassigned).
inline constexpr char16_t kOwnFormEscape = 0x0081;

// The line without its leading and trailing blanks (spaces and tabs only: a no-break space stays).
QStringView trimBlanks(QStringView line);

// A line that holds nothing but blanks (spaces or tabs).
bool isBlank(QStringView line);

// A line that begins a recipe, in the 8.02 and the 8.05 form alike.
bool isHeaderLine(QStringView line);

// A header line that names the program but is not of the 8.x form the reader takes, such as
// "---------- Recipe via Meal-Master (tm) v7.07": a run of "M" or "-" and then text naming the program.
bool isOtherHeaderLine(QStringView line);

// An ingredient section heading: a line whose text starts with "---" or "MMMMM-".
bool isSectionHeading(QStringView line);

// Where the end marker ("-----" or "MMMMM") of an end line starts, or nothing when the line does not
// end a recipe. An end line has only blanks after its first marker; a line with "---" from column 12
// on (an ingredient section rule) never ends a recipe.
std::optional<qsizetype> endMarkerPosition(QStringView line);

}  // namespace ladlewise::MealMasterFormat
