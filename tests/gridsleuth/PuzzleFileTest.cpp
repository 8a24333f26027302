/*
 * Checks how puzzle text becomes a grid: which line ends, encodings and trailing blanks are
 * accepted, which shapes are refused and with what message, and how reading from disk reports its
 * failures. Most cases are byte strings in tables handed straight to the parser; the last test
 * writes real files into a temporary folder. A result's status is checked before its grid is used.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PuzzleFile.h"

namespace {

// The end follows the last line too, so lines(12, twenty letters, CR LF) gives 12 * 22 = 264 bytes
// and no unfinished last line.
QByteArray lines(int count, const QByteArray& line, const QByteArray& end) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += line + end;
    }
    return text;
}

}  // namespace

TEST(PuzzleFile, ReadsRowsWhateverTheLineEnds) {
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList rows;
    } cases[] = {
        {"CR LF", "CAT\r\nXOX\r\nTAC\r\n", {"CAT", "XOX", "TAC"}},
        {"LF", "CAT\nXOX\nTAC\n", {"CAT", "XOX", "TAC"}},
        {"CR", "CAT\rXOX\rTAC", {"CAT", "XOX", "TAC"}},
        {"no final line end", "CAT\r\nXOX\r\nTAC", {"CAT", "XOX", "TAC"}},
        {"blank lines at the end", "CAT\nXOX\nTAC\n\n  \r\n", {"CAT", "XOX", "TAC"}},
        {"lower case", "cat\r\nxox\r\ntac\r\n", {"CAT", "XOX", "TAC"}},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "ab\ncd\n",
         {"AB", "CD"}},
        {"UTF-8 letters", "\xC3\xA4\xC3\xB6\n\xC3\xBC\xC3\x9F\n", {"ÄÖ", "Üß"}},
    };
    for (const auto& c : cases) {
        const PuzzleFile::Result result = PuzzleFile::parse(c.bytes);
        ASSERT_EQ(result.status, PuzzleFile::Status::Loaded)
            << c.name << ": " << result.message.toStdString();
        // The row count must match before the loop below, which takes its range from the expected
        // rows and would otherwise ask the grid for rows it lacks.
        ASSERT_EQ(result.grid.rows(), c.rows.size()) << c.name;
        EXPECT_TRUE(result.grid.isComplete()) << c.name;
        for (int row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(result.grid.rowText(row), c.rows.at(row)) << c.name;
        }
    }
}

// The two sides differ on purpose: a square puzzle would pass even with rows and columns swapped.
TEST(PuzzleFile, TwelveLinesOfTwentyLettersGiveTwentyColumnsAndTwelveRows) {
    const PuzzleFile::Result result = PuzzleFile::parse(lines(12, "ABCDEFGHIJKLMNOPQRST", "\r\n"));
    ASSERT_EQ(result.status, PuzzleFile::Status::Loaded);
    EXPECT_EQ(result.grid.columns(), 20);
    EXPECT_EQ(result.grid.rows(), 12);
}

TEST(PuzzleFile, RefusesWhatDoesNotFitTheGrid) {
    const QByteArray hundred(100, 'A');
    const struct {
        const char* name;
        QByteArray bytes;
        const char* messagePart;
    } cases[] = {
        {"empty", "", "no puzzle rows"},
        {"only line ends", "\r\n\r\n\n", "no puzzle rows"},
        {"101 rows", lines(101, "ABC", "\r\n"), "101 rows"},
        {"101 columns", lines(3, hundred + "A", "\r\n"), "101 columns"},
        {"shorter row", "ABCD\r\nABC\r\nABCD\r\n",
         "Line 2 of the file has 3 letters, but the first line has 4"},
        {"longer row", "ABC\nABCD\n", "Line 2 of the file has 4 letters"},
        {"blank line inside", "ABC\n\nABC\n", "Line 2 of the file has 0 letters"},
        {"first line empty", "\nABC\n", "first line of the file is empty"},
    };
    for (const auto& c : cases) {
        const PuzzleFile::Result result = PuzzleFile::parse(c.bytes);
        EXPECT_EQ(result.status, PuzzleFile::Status::Refused) << c.name;
        // Matching a part of the message leaves the rest of its wording free to change without
        // breaking the test.
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.messagePart)))
            << c.name << ": " << result.message.toStdString();
    }
    // Exactly 100 by 100 must still load, which shows that the limit is inclusive on both sides.
    const PuzzleFile::Result largest = PuzzleFile::parse(lines(100, hundred, "\r\n"));
    ASSERT_EQ(largest.status, PuzzleFile::Status::Loaded);
    EXPECT_EQ(largest.grid.rows(), 100);
    EXPECT_EQ(largest.grid.columns(), 100);
}

TEST(PuzzleFile, ReadsFromDiskAndBoundsTheSize) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.txt");
    const QString huge = dir.filePath("huge.txt");
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly));
    goodFile.write("dog\r\nabc\r\nxyz\r\n");
    // QFile buffers what is written; closing puts the bytes on disk before the file is read back
    // by its path.
    goodFile.close();
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest file that the size bound has to refuse.
    hugeFile.write(QByteArray(PuzzleFile::kMaxFileBytes + 1, 'A'));
    hugeFile.close();

    const PuzzleFile::Result loaded = PuzzleFile::read(good);
    ASSERT_EQ(loaded.status, PuzzleFile::Status::Loaded);
    EXPECT_EQ(loaded.grid.rowText(0), "DOG");
    EXPECT_EQ(PuzzleFile::read(huge).status, PuzzleFile::Status::Refused);
    EXPECT_EQ(PuzzleFile::read(dir.filePath("missing.txt")).status, PuzzleFile::Status::CannotOpen);
    // The folder exists but cannot be read as a file, so it gives the same status as a missing
    // file.
    EXPECT_EQ(PuzzleFile::read(dir.path()).status, PuzzleFile::Status::CannotOpen);
}
