/*
 * Checks the text side and the picture side of the song writer. The description tests feed short
 * texts to ParseDescription and compare either the line carried by the thrown error or the fields
 * of the returned Song. The picture tests turn a chord string into BMP bytes, decode them with
 * QImage and measure pixels, so lines, strings and dots are located in the image itself.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "SongDescription.h"
#include "SongFileWriter.h"

using songwriter::DescriptionError;
using songwriter::ParseDescription;

TEST(SongDescriptionTest, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"title: A\nfrobnicate: 3", 2},
        {"frame 0", 1},
        {"section A\nstring 1: note 60", 2},
        {"section A\nframe 0\nstring 7: note 60", 3},
        {"section A\nframe 0\nstring 1: note 256", 3},
        {"section A\nframe 0\nstring 1: note", 3},
        {"section A\nframe 0\nstring 1: bend 12", 3},
        {"section A\nframe 0\nstring 1: wobble 2", 3},
        {"\n\n# comment\ntempo: fast", 4},
        {"picture 1: square 2x2", 1},
        {"section A\nframe 0\ntuning: 60", 3},
    };
    for (const Case& c : cases) {
        try {
            ParseDescription(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DescriptionError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text << ": " << error.what();
        }
    }
}

// Strings are numbered from 1 in the text and from 0 in the vector, so string 2 lands in
// strings[1]. Numbers may be hexadecimal: 0x50 gives a tempo of 80. Only the first colon of the
// title line separates, so the title keeps its own.
TEST(SongDescriptionTest, ReadsSongSectionFrameAndStringFields) {
    const songwriter::Song song = ParseDescription(R"(
title: Blue: Night
tempo: 0x50
section Verse one
meter: 6/8
tuning: 64 59 55 50
frame 12
bar: 4
rest
string 2: note 61 bend 3 technique slide-up no-attack from 59 to 61 time 5 duration 9
string 3: bend 13 technique 2048
)");
    EXPECT_EQ(song.title, "Blue: Night");
    EXPECT_EQ(song.beatsPerMinute, 80u);
    ASSERT_EQ(song.sections.size(), 1u);
    const songwriter::Section& section = song.sections[0];
    EXPECT_EQ(section.name, "Verse one");
    EXPECT_EQ(section.meter, (6u << 16) | 8u);
    ASSERT_EQ(section.frames.size(), 1u);
    const songwriter::Frame& frame = section.frames[0];
    EXPECT_EQ(frame.startTick, 12u);
    EXPECT_EQ(frame.barNumber, 4u);
    EXPECT_EQ(frame.restByte, 1);
    ASSERT_EQ(frame.strings.size(), 4u);
    EXPECT_EQ(frame.strings[1].bendByte, 4);
    // The words slide-up and no-attack combine into one value, while a technique given as a number
    // is stored as it stands.
    EXPECT_EQ(frame.strings[1].techniqueType, 0x80000020u);
    EXPECT_EQ(frame.strings[1].duration, 9u);
    EXPECT_EQ(frame.strings[2].bendByte, 13);
    EXPECT_EQ(frame.strings[2].techniqueType, 2048u);
    EXPECT_EQ(frame.strings[0].finger, 1);
}

TEST(SongFileWriterTest, PicturesAreWindowsBitmapsOfTheirSize) {
    songwriter::Picture chord;
    chord.chord = "x32010";
    const QByteArray bytes = songwriter::PictureBitmap(chord);
    // A BMP file header takes 14 bytes and the info header 40, so anything above 54 means there is
    // data after them.
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    const QImage image = QImage::fromData(bytes, "BMP");
    // Sized to read well in the Song Info bar, whose picture area is 179 x 169 when it floats.
    EXPECT_EQ(image.size(), QSize(160, 150));
    // Column 20 is where the first string runs, so a picture of plain background fails here.
    EXPECT_NE(image.pixel(0, 0), image.pixel(chord.width / 8, chord.height / 5));
}

// Finds the runs of dark pixels along a column from y0 to y1 and gives each run's first and last row.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, int x, int y0, int y1) {
    std::vector<std::pair<int, int>> runs;
    for (int y = y0; y <= y1; ++y) {
        if (qGray(image.pixel(x, y)) >= 128) {
            continue;
        }
        // A row joins the run only if the row above it was dark: dark rows 3, 4, 5 and 9 give {3,
        // 5} and {9, 9}.
        if (!runs.empty() && runs.back().second == y - 1) {
            runs.back().second = y;
        } else {
            runs.push_back({y, y});
        }
    }
    return runs;
}

TEST(SongFileWriterTest, ChordDotsSitOnTheirStringsBetweenTheFretLines) {
    for (const char* frets : {"x32010", "320003", "133211", "x02220", "xx0232"}) {
        SCOPED_TRACE(frets);
        songwriter::Picture chord;
        chord.chord = frets;
        const QImage image = QImage::fromData(songwriter::PictureBitmap(chord), "BMP");
        ASSERT_EQ(image.size(), QSize(chord.width, chord.height));

        // The nut and five fret lines cross the column halfway between the first two strings.
        const int left = chord.width / 8;
        const int spacing = (chord.width - 2 * left) / 5;
        const auto lines = DarkRuns(image, left + spacing / 2, 0, chord.height - 1);
        ASSERT_EQ(lines.size(), 6u);
        std::vector<double> lineY;
        for (const auto& run : lines) {
            lineY.push_back((run.first + run.second) / 2.0);
        }
        // The strings cross the fifth fret's row, where no dot is.
        const int fifth = static_cast<int>((lineY[4] + lineY[5]) / 2);
        std::vector<int> stringX;
        for (int x = 0; x < chord.width; ++x) {
            if (qGray(image.pixel(x, fifth)) < 128) {
                stringX.push_back(x);
            }
        }
        // Six hits also mean that each string is one pixel wide in this row; a thicker one would
        // add entries and shift the string indices used below.
        ASSERT_EQ(stringX.size(), 6u);
        for (int s = 0; s < 6; ++s) {
            // The letter x gives 72 and the digit 0 gives 0, so both fall outside 1 to 5 and are
            // skipped.
            const int fret = frets[s] - '0';
            if (fret < 1 || fret > 5) {
                continue;
            }
            // Just beside the string line: the dot is one run between its fret's lines, clear of both, and
            // centred between them; it is as dark on the other side of the string.
            for (int x : {stringX[s] - 2, stringX[s] + 2}) {
                const auto dot = DarkRuns(image, x, static_cast<int>(lineY[fret - 1]) + 2,
                                          static_cast<int>(lineY[fret]) - 2);
                ASSERT_EQ(dot.size(), 1u) << "string " << s;
                EXPECT_GT(dot[0].first, lines[fret - 1].second + 1) << "string " << s;
                EXPECT_LT(dot[0].second, lines[fret].first - 1) << "string " << s;
                const double centre = (dot[0].first + dot[0].second) / 2.0;
                EXPECT_NEAR(centre, (lineY[fret - 1] + lineY[fret]) / 2, 1.0) << "string " << s;
                // Both rows belong to the run, so a difference of 8 is a dot nine rows tall.
                EXPECT_GE(dot[0].second - dot[0].first, 8) << "a dot big enough to read";
            }
        }
    }
}
