#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <optional>

// The line rules of Meal-Master text that the reader and the writer share: the writer must never
// produce a content line that the reader would take for a header or an end line.
namespace ladlewise::MealMasterFormat {

inline constexpr QLatin1StringView kHeaderLine{"MMMMM----- Recipe via Meal-Master (tm) v8.05"};
inline constexpr QLatin1StringView kEndLine{"MMMMM"};
// The end line of the 8.02 form, which readers take as well.
inline constexpr QLatin1StringView kDashEndLine{"-----"};
inline constexpr QLatin1StringView kLineEnd{"\r\n"};
// The column (counted from 1) where the right column of a two-column ingredient list begins, and so the
// last column an ingredient text reaches is kRightColumn - 3 (the two columns in front of the right column
// are blank). This is a fact about files written by Meal-Master itself that the data at hand cannot
// confirm; it was measured on a public archive of about 30,000 real recipes (in 47,637 two-column lines
// the right amount field starts at column 42, in 2 at column 41). The reader splits lines by it; the
// writer ends its texts by kLastTextColumn, so no line it writes reaches the right column.
inline constexpr qsizetype kRightColumn = 42;
inline constexpr qsizetype kLastTextColumn = kRightColumn - 3;
// An ingredient line's columns: the amount right-aligned in 1-7, the unit code in 9-10, the text from 12;
// a continuation has its "-" in column 12 and its text from 13.
inline constexpr qsizetype kAmountWidth = 7;
inline constexpr qsizetype kUnitWidth = 2;
inline constexpr qsizetype kTextColumn = 12;

// Section headings of an ingredient list ("-----FILLING-----", "MMMMM-----SAUCE-----", "---CRUST---"):
// the one rule that the reader, the writer and the shopping list share. A heading's text starts with
// "---", or with kHeadingMarker in any case. Where its line starts matters to other readers: from column 1
// they take only a text starting with kHeadingMarker, exactly so cased, or with a run of at least
// kColumnOneHeadingDashes dashes, and read any other text starting there ("--- Topping ---") as an amount
// and refuse it. Known from one such reader; the data at hand cannot confirm it. Our reader takes every
// heading in column 1 too, as real archives hold "-----FILLING-----" there.
inline constexpr QLatin1StringView kHeadingMarker{"MMMMM-"};
inline constexpr qsizetype kColumnOneHeadingDashes = 6;
enum class HeadingColumn { One, AfterBlanks };

// Whether `text`, starting in `column`, is a section heading that every reader takes there.
bool isHeadingText(QStringView text, HeadingColumn column = HeadingColumn::AfterBlanks);

// Whether a line of the file is a section heading: its text after any blanks is one.
bool isHeadingLine(QStringView line);

// Whether a typed or stored row heads a section: no amount or unit, and a heading for its text, blanks
// around each field aside.
bool isHeadingRow(QStringView amount, QStringView unit, QStringView ingredient);

// A rule: a text that starts with "--", or with "MMMMM" in any case; every heading is one. A line whose
// text is a rule carries no amount or unit, and no reader joins a continuation line to a row that holds
// a rule alone ("-- quartered" takes none).
bool isRuleText(QStringView text);

// Whether a strict reader takes `line` for a line of two columns: the two columns in front of
// kRightColumn blank and text in kRightColumn itself. Our own reader asks more of a right column (see
// MealMasterReader), so the writer keeps its lines out of this shape too. Known from one such reader;
// the data at hand cannot confirm it.
bool hasRightColumnText(QStringView line);

// A blank inside a line: a space, a tab or a no-break space (text pasted from web pages uses it as a
// space; Meal-Master's own files never hold one).
bool isBlankChar(QChar c);

// Whether `unit` is one of Meal-Master's unit codes, exactly as cased (the codes other readers of
// Meal-Master take, measured against one of them; see kUnitCodes in MealMasterFormat.cpp).
bool isUnitCode(QStringView unit);

// The unit code a measure's name stands for: "cups", "C." and "cup" give "c", "Tbsp." and "T." give "tb",
// "fl. oz." gives "fl"; nothing for a name that is no Meal-Master measure ("cloves", "heaping tb"). Names
// match in any case, singular or plural, with or without full stops, except the one-letter "t." and
// "T.", which tell teaspoon and tablespoon apart by their case (kMeasureNames in MealMasterFormat.cpp).
std::optional<QLatin1StringView> unitCodeOf(QStringView measure);

// Whether Meal-Master's amount columns hold `amount`: a whole number ("2"), a decimal (".5", "1.5"), a
// fraction ("1/2") or a mixed number ("1 1/2") of at most seven characters. Ranges and words ("1-2",
// "1 to 2", "approx. 2") are not held.
bool isMealMasterAmount(QStringView amount);

// The line without its leading and trailing blanks.
QStringView trimBlanks(QStringView line);

// A line that holds nothing but blanks.
bool isBlank(QStringView line);

// A line that begins a recipe, in the 8.02 and the 8.05 form alike.
bool isHeaderLine(QStringView line);

// A header line that names the program but is not of the 8.x form the reader takes, such as
// "---------- Recipe via Meal-Master (tm) v7.07": a run of "M" or "-" and then text naming the program.
bool isOtherHeaderLine(QStringView line);

// Where the end marker ("-----" or "MMMMM") of an end line starts, or nothing when the line does not
// end a recipe. An end line has only blanks after its first marker; a line with "---" from column 12
// on (an ingredient section rule) never ends a recipe.
std::optional<qsizetype> endMarkerPosition(QStringView line);

}  // namespace ladlewise::MealMasterFormat
