/*
 * Turns the bytes of a file into a complete PuzzleGrid, or into a status and message telling why
 * there is none. The read step caps the size and passes the bytes to the parse step, which takes
 * the row count from the number of lines and the column count from the first line. Both counts are
 * checked before the grid is built, because its constructor clamps sizes instead of refusing them.
 */
#include "PuzzleFile.h"

#include <QFile>
#include <QStringList>

namespace {

PuzzleFile::Result refused(const QString& message) {
    return PuzzleFile::Result{PuzzleFile::Status::Refused, message, PuzzleGrid()};
}

QStringList splitLines(const QString& text) {
    QString normalised = text;
    // CR LF has to go before the lone CR; otherwise each CR LF would become two line ends with an
    // empty line between the rows.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace

PuzzleFile::Result PuzzleFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result{Status::CannotOpen, QString(), PuzzleGrid()};
    }
    // One byte beyond the limit is enough to tell an oversized file from one of exactly the limit.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        return refused(
            QStringLiteral("The file is too large to hold a puzzle of at most %1 rows and %1 columns.")
                .arg(PuzzleGrid::kMaxSide));
    }
    return parse(bytes);
}

PuzzleFile::Result PuzzleFile::parse(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in place would count as a letter and make the first row one column
    // too wide.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    const QStringList lines = splitLines(text);
    if (lines.isEmpty()) {
        return refused(QStringLiteral("The file holds no puzzle rows."));
    }
    if (lines.size() > PuzzleGrid::kMaxSide) {
        return refused(QStringLiteral("The puzzle in the file has %1 rows; at most %2 are possible.")
                           .arg(lines.size())
                           .arg(PuzzleGrid::kMaxSide));
    }
    const int columns = static_cast<int>(lines.first().size());
    if (columns == 0) {
        return refused(QStringLiteral("The first line of the file is empty."));
    }
    if (columns > PuzzleGrid::kMaxSide) {
        return refused(QStringLiteral("The puzzle in the file has %1 columns; at most %2 are possible.")
                           .arg(columns)
                           .arg(PuzzleGrid::kMaxSide));
    }
    PuzzleGrid grid(static_cast<int>(lines.size()), columns);
    for (int i = 0; i < lines.size(); ++i) {
        // The grid has as many rows as there are lines, so only a wrong length can be refused
        // here.
        if (grid.appendRow(lines.at(i)) != PuzzleGrid::RowResult::Accepted) {
            return refused(QStringLiteral("Line %1 of the file has %2 letters, but the first line has %3. "
                                          "Every row of the puzzle must have the same length.")
                               .arg(i + 1)
                               .arg(lines.at(i).size())
                               .arg(columns));
        }
    }
    return Result{Status::Loaded, QString(), grid};
}
