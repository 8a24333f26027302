/*
 * Decides what a single line, amount or unit of Meal-Master text is. The functions keep no state
 * and work on the text they are given, which must come without its line end. Line tests build on a
 * few helpers: blanks are trimmed or skipped, runs of marker characters are located, and the
 * program's name tells header lines from end lines. Unit names go through two tables, the cased
 * one first. Reader and writer depend on the same answers, so a change to a rule here affects both
 * directions.
 */
#include "interchange/MealMasterFormat.h"

#include <QString>
#include <iterator>

namespace ladlewise::MealMasterFormat {
namespace {

// Stops after "v8", so that it matches the headers of 8.02 and 8.05 alike.
constexpr QLatin1StringView kHeaderKey{"Recipe via Meal-Master (tm) v8"};
// Carries no version, so that a header line of another version is not taken for an end line
// either.
constexpr QLatin1StringView kProgramName{"Recipe via Meal-Master"};
constexpr QLatin1StringView kProgram{"Meal-Master"};
// The length of both end markers, kEndLine and kDashEndLine.
constexpr qsizetype kMarkerSize = 5;

// Meal-Master's unit codes, as cased. Other readers of Meal-Master take these and refuse any other unit
// (measured against one of them; real archives hold almost only these, and "C").
constexpr QLatin1StringView kUnitCodes[] = {
    QLatin1StringView("x"),  QLatin1StringView("sm"), QLatin1StringView("md"), QLatin1StringView("lg"),
    QLatin1StringView("cn"), QLatin1StringView("pk"), QLatin1StringView("pn"), QLatin1StringView("dr"),
    QLatin1StringView("ds"), QLatin1StringView("ct"), QLatin1StringView("bn"), QLatin1StringView("sl"),
    QLatin1StringView("ea"), QLatin1StringView("t"),  QLatin1StringView("ts"), QLatin1StringView("T"),
    QLatin1StringView("tb"), QLatin1StringView("fl"), QLatin1StringView("c"),  QLatin1StringView("pt"),
    QLatin1StringView("qt"), QLatin1StringView("ga"), QLatin1StringView("oz"), QLatin1StringView("lb"),
    QLatin1StringView("ml"), QLatin1StringView("cb"), QLatin1StringView("cl"), QLatin1StringView("dl"),
    QLatin1StringView("l"),  QLatin1StringView("mg"), QLatin1StringView("cg"), QLatin1StringView("dg"),
    QLatin1StringView("g"),  QLatin1StringView("kg")};

// Names must be entered without full stops and with single blanks: unitCodeOf cleans only the name
// it looks up, so an entry such as "fl. oz" would not be found.
struct MeasureName {
    QLatin1StringView name;
    QLatin1StringView code;
};

// The names of Meal-Master's measures and their codes. A name is looked up in small letters, without
// full stops and with single blanks; a plural ("cups", "pinches", "lbs") is found through its singular.
// Every code is also a name of itself, so "Tb", "LB" and "lbs" find theirs.
constexpr MeasureName kMeasureNames[] = {
    {QLatin1StringView("cup"), QLatin1StringView("c")},
    {QLatin1StringView("c"), QLatin1StringView("c")},
    {QLatin1StringView("teaspoon"), QLatin1StringView("ts")},
    {QLatin1StringView("tsp"), QLatin1StringView("ts")},
    {QLatin1StringView("tspn"), QLatin1StringView("ts")},
    {QLatin1StringView("ts"), QLatin1StringView("ts")},
    {QLatin1StringView("tablespoon"), QLatin1StringView("tb")},
    {QLatin1StringView("tbsp"), QLatin1StringView("tb")},
    {QLatin1StringView("tbs"), QLatin1StringView("tb")},
    {QLatin1StringView("tbl"), QLatin1StringView("tb")},
    {QLatin1StringView("tblsp"), QLatin1StringView("tb")},
    {QLatin1StringView("tb"), QLatin1StringView("tb")},
    {QLatin1StringView("fluid ounce"), QLatin1StringView("fl")},
    {QLatin1StringView("fluid oz"), QLatin1StringView("fl")},
    {QLatin1StringView("fl oz"), QLatin1StringView("fl")},
    {QLatin1StringView("fl"), QLatin1StringView("fl")},
    {QLatin1StringView("ounce"), QLatin1StringView("oz")},
    {QLatin1StringView("oz"), QLatin1StringView("oz")},
    {QLatin1StringView("pound"), QLatin1StringView("lb")},
    {QLatin1StringView("lb"), QLatin1StringView("lb")},
    {QLatin1StringView("pint"), QLatin1StringView("pt")},
    {QLatin1StringView("pt"), QLatin1StringView("pt")},
    {QLatin1StringView("quart"), QLatin1StringView("qt")},
    {QLatin1StringView("qt"), QLatin1StringView("qt")},
    {QLatin1StringView("gallon"), QLatin1StringView("ga")},
    {QLatin1StringView("gal"), QLatin1StringView("ga")},
    {QLatin1StringView("ga"), QLatin1StringView("ga")},
    {QLatin1StringView("pinch"), QLatin1StringView("pn")},
    {QLatin1StringView("pn"), QLatin1StringView("pn")},
    {QLatin1StringView("dash"), QLatin1StringView("ds")},
    {QLatin1StringView("ds"), QLatin1StringView("ds")},
    {QLatin1StringView("drop"), QLatin1StringView("dr")},
    {QLatin1StringView("dr"), QLatin1StringView("dr")},
    {QLatin1StringView("can"), QLatin1StringView("cn")},
    {QLatin1StringView("cn"), QLatin1StringView("cn")},
    {QLatin1StringView("package"), QLatin1StringView("pk")},
    {QLatin1StringView("pkg"), QLatin1StringView("pk")},
    {QLatin1StringView("pk"), QLatin1StringView("pk")},
    {QLatin1StringView("slice"), QLatin1StringView("sl")},
    {QLatin1StringView("sl"), QLatin1StringView("sl")},
    {QLatin1StringView("bunch"), QLatin1StringView("bn")},
    {QLatin1StringView("bn"), QLatin1StringView("bn")},
    {QLatin1StringView("carton"), QLatin1StringView("ct")},
    {QLatin1StringView("ct"), QLatin1StringView("ct")},
    {QLatin1StringView("each"), QLatin1StringView("ea")},
    {QLatin1StringView("ea"), QLatin1StringView("ea")},
    {QLatin1StringView("small"), QLatin1StringView("sm")},
    {QLatin1StringView("sm"), QLatin1StringView("sm")},
    {QLatin1StringView("medium"), QLatin1StringView("md")},
    {QLatin1StringView("med"), QLatin1StringView("md")},
    {QLatin1StringView("md"), QLatin1StringView("md")},
    {QLatin1StringView("large"), QLatin1StringView("lg")},
    {QLatin1StringView("lg"), QLatin1StringView("lg")},
    {QLatin1StringView("gram"), QLatin1StringView("g")},
    {QLatin1StringView("gramme"), QLatin1StringView("g")},
    {QLatin1StringView("gr"), QLatin1StringView("g")},
    {QLatin1StringView("g"), QLatin1StringView("g")},
    {QLatin1StringView("kilogram"), QLatin1StringView("kg")},
    {QLatin1StringView("kg"), QLatin1StringView("kg")},
    {QLatin1StringView("milligram"), QLatin1StringView("mg")},
    {QLatin1StringView("mg"), QLatin1StringView("mg")},
    {QLatin1StringView("centigram"), QLatin1StringView("cg")},
    {QLatin1StringView("cg"), QLatin1StringView("cg")},
    {QLatin1StringView("decigram"), QLatin1StringView("dg")},
    {QLatin1StringView("dg"), QLatin1StringView("dg")},
    {QLatin1StringView("milliliter"), QLatin1StringView("ml")},
    {QLatin1StringView("millilitre"), QLatin1StringView("ml")},
    {QLatin1StringView("ml"), QLatin1StringView("ml")},
    {QLatin1StringView("centiliter"), QLatin1StringView("cl")},
    {QLatin1StringView("centilitre"), QLatin1StringView("cl")},
    {QLatin1StringView("cl"), QLatin1StringView("cl")},
    {QLatin1StringView("deciliter"), QLatin1StringView("dl")},
    {QLatin1StringView("decilitre"), QLatin1StringView("dl")},
    {QLatin1StringView("dl"), QLatin1StringView("dl")},
    {QLatin1StringView("liter"), QLatin1StringView("l")},
    {QLatin1StringView("litre"), QLatin1StringView("l")},
    {QLatin1StringView("l"), QLatin1StringView("l")},
    {QLatin1StringView("x"), QLatin1StringView("x")},
    {QLatin1StringView("cb"), QLatin1StringView("cb")},
};

// The one-letter names that only their case tells apart, looked up as cased before the others.
constexpr MeasureName kCasedMeasureNames[] = {
    {QLatin1StringView("t"), QLatin1StringView("ts")},
    {QLatin1StringView("T"), QLatin1StringView("tb")},
};

// Returns the code of the first entry that matches. The view points to a literal of the table, so
// it outlives the name passed in.
std::optional<QLatin1StringView> findName(const QString& name, const MeasureName* begin,
                                          const MeasureName* end, Qt::CaseSensitivity cs) {
    for (const MeasureName* entry = begin; entry != end; ++entry) {
        if (QString::compare(name, entry->name, cs) == 0) {
            return entry->code;
        }
    }
    return std::nullopt;
}

// Takes only the digits 0 to 9, not those of other scripts. An empty text is no number, which is
// what makes isFraction refuse "1/" and isMealMasterAmount refuse "1.".
bool isDigits(QStringView text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return !text.isEmpty();
}

// The split is at the first slash, so "1/2/3" fails because "2/3" is not all digits, and "/2"
// fails because nothing stands before the slash.
bool isFraction(QStringView text) {
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    return slash > 0 && isDigits(text.left(slash)) && isDigits(text.mid(slash + 1));
}

// Where the first run of `length` characters that are `a` or `b` starts at or after `from`, or -1.
qsizetype firstRun(QStringView line, qsizetype from, qsizetype length, char16_t a, char16_t b) {
    // Length of the run that ends at the current character. Both marker characters count towards
    // the same run, so "MmMmM" is a run of five.
    qsizetype run = 0;
    for (qsizetype i = from; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        run = (c == a || c == b) ? run + 1 : 0;
        if (run == length) {
            // For "ab-----" and a length of 5, the run is full at index 6 and its start is 6 + 1 -
            // 5 = 2.
            return i + 1 - length;
        }
    }
    return -1;
}

// An end line has nothing but blanks after its first marker, and is not a header line.
std::optional<qsizetype> markerAtEnd(QStringView line, qsizetype at) {
    // Six dashes are no end line: the marker is found at 0, and the sixth dash behind it is not
    // blank. The name test is needed for a line such as "Recipe via Meal-Master MMMMM", which has
    // nothing after its marker.
    if (at < 0 || !isBlank(line.mid(at + kMarkerSize)) || line.contains(kProgramName, Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    return at;
}

}  // namespace

// A carriage return is not a blank here, so a line that still has one would not pass as blank or
// as an end line.
bool isBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

// Compares with case, since "t" and "T" are different codes; "Tb" is therefore refused here, while
// unitCodeOf turns it into "tb".
bool isUnitCode(QStringView unit) {
    for (const QLatin1StringView code : kUnitCodes) {
        if (unit == code) {
            return true;
        }
    }
    return false;
}

// Cleans the name and then tries the tables in a fixed order: the cased letters, the name as it
// stands, and the name without its plural ending. "Fl. Oz." becomes "Fl Oz" and gives "fl"; an
// empty measure gives nothing.
std::optional<QLatin1StringView> unitCodeOf(QStringView measure) {
    QString name = measure.toString();
    // Full stops go before the blanks are gathered, so that "fl . oz" also ends up with a single
    // blank.
    name.remove(QLatin1Char('.'));
    name = name.simplified();
    // Must come first: the main table ignores case and could not tell "t" from "T".
    if (const auto code =
            findName(name, std::begin(kCasedMeasureNames), std::end(kCasedMeasureNames), Qt::CaseSensitive)) {
        return code;
    }
    // The name as it stands, then as the singular of a plural in "s" or "es".
    for (const qsizetype ending : {0, 1, 2}) {
        // The right end of "es" is "s" for 1 and "es" for 2. The size test keeps at least one
        // character, so a lone "s" is not cut to an empty name.
        if (ending > 0 && (name.size() <= ending ||
                           !name.endsWith(QStringLiteral("es").right(ending), Qt::CaseInsensitive))) {
            continue;
        }
        const QString singular = name.left(name.size() - ending);
        if (const auto code =
                findName(singular, std::begin(kMeasureNames), std::end(kMeasureNames), Qt::CaseInsensitive)) {
            return code;
        }
    }
    return std::nullopt;
}

// Expects the amount without blanks around it. An empty text is not held, and neither is "10
// 11/12", which has eight characters.
bool isMealMasterAmount(QStringView amount) {
    if (amount.size() > kAmountWidth) {
        return false;
    }
    if (isDigits(amount) || isFraction(amount)) {
        return true;
    }
    // A text with a point is settled here as a decimal and never tried as a mixed number. ".5"
    // passes because the whole part may be empty; the part after the point may not.
    if (const qsizetype point = amount.indexOf(QLatin1Char('.')); point >= 0) {
        const QStringView whole = amount.left(point);
        return (whole.isEmpty() || isDigits(whole)) && isDigits(amount.mid(point + 1));
    }
    // Splits "1 1/2" into "1" and "1/2". With two blanks the second part would begin with one and
    // fail as a fraction.
    const qsizetype blank = amount.indexOf(QLatin1Char(' '));
    return blank > 0 && isDigits(amount.left(blank)) && isFraction(amount.mid(blank + 1));
}

// An empty line counts as blank.
bool isBlank(QStringView line) {
    for (const QChar c : line) {
        if (!isBlankChar(c)) {
            return false;
        }
    }
    return true;
}

// The result is a view into the same characters, valid only as long as the text behind it. A line
// of nothing but blanks becomes empty.
QStringView trimBlanks(QStringView line) {
    while (!line.isEmpty() && isBlankChar(line.front())) {
        line = line.mid(1);
    }
    while (!line.isEmpty() && isBlankChar(line.back())) {
        line.chop(1);
    }
    return line;
}

// The key may stand anywhere in the line and in any case, so it does not matter whether the rule
// in front is made of "M" or of dashes.
bool isHeaderLine(QStringView line) {
    return line.contains(QLatin1Char('-')) && line.contains(kHeaderKey, Qt::CaseInsensitive);
}

// For "---------- Recipe via Meal-Master (tm) v7.07" the run is 10 long, and the program's name is
// looked for behind it. Only a capital "M" counts in the run. The last test keeps this function
// and isHeaderLine from both accepting one line.
bool isOtherHeaderLine(QStringView line) {
    const QStringView text = trimBlanks(line);
    qsizetype run = 0;
    while (run < text.size() && (text[run] == QLatin1Char('M') || text[run] == QLatin1Char('-'))) {
        ++run;
    }
    return run >= kMarkerSize && text.mid(run).contains(kProgram, Qt::CaseInsensitive) && !isHeaderLine(line);
}

// With kRightColumn at 42, indexes 39 and 40 must be blank and index 41 must hold text. The size
// test comes first because it keeps these indexes inside the line.
bool hasRightColumnText(QStringView line) {
    // Column n is index n - 1.
    constexpr qsizetype rightAt = kRightColumn - 1;
    return line.size() > rightAt && isBlankChar(line[rightAt - 2]) && isBlankChar(line[rightAt - 1]) &&
           !isBlankChar(line[rightAt]);
}

// Column one is the stricter case: "-----FILLING-----" has five dashes and is refused there, but
// is a heading after blanks. What passes in column one also passes after blanks.
bool isHeadingText(QStringView text, HeadingColumn column) {
    if (column == HeadingColumn::One) {
        return text.startsWith(kHeadingMarker) ||
               text.startsWith(QString(kColumnOneHeadingDashes, QLatin1Char('-')));
    }
    return text.startsWith(QLatin1String("---")) || text.startsWith(kHeadingMarker, Qt::CaseInsensitive);
}

// Uses the rule for text after blanks wherever the line starts, so a heading in column 1 is
// recognised by it as well.
bool isHeadingLine(QStringView line) {
    return isHeadingText(trimBlanks(line));
}

// A heading text beside an amount or a unit does not make a heading row.
bool isHeadingRow(QStringView amount, QStringView unit, QStringView ingredient) {
    return isBlank(amount) && isBlank(unit) && isHeadingLine(ingredient);
}

// Wider than isHeadingText: two dashes are enough, and "MMMMM" needs no dash after it.
bool isRuleText(QStringView text) {
    return text.startsWith(QLatin1String("--")) || text.startsWith(kEndLine, Qt::CaseInsensitive);
}

// Three tests in order: a rule from column 12 on settles the line as no end line, then a dash
// marker is tried, then one of "M" in either case. Text may stand before the marker, which is why
// its position is returned. "-----FILLING-----" drops out at the first test through its closing
// dashes, which start at index 12.
std::optional<qsizetype> endMarkerPosition(QStringView line) {
    // Column 12 is index 11.
    if (firstRun(line, 11, 3, u'-', u'-') >= 0) {
        return std::nullopt;
    }
    if (auto at = markerAtEnd(line, firstRun(line, 0, kMarkerSize, u'-', u'-'))) {
        return at;
    }
    // Reached also when the line has a dash run that did not qualify. Without a run of "M",
    // firstRun gives -1 and markerAtEnd turns it into nothing.
    return markerAtEnd(line, firstRun(line, 0, kMarkerSize, u'M', u'm'));
}

}  // namespace ladlewise::MealMasterFormat
