/*
 * Checks both ends of making a song file: a text description parsed into a Song, and a chord
 * picture turned into bitmap bytes. A bad description must throw a DescriptionError that carries
 * the line of the mistake; a good one is read back field by field, including values that are
 * stored differently from how they are written.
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
    // The beat count goes into the high 16 bits and the beat unit into the low ones, so 6/8 is
    // 0x60008.
    EXPECT_EQ(section.meter, (6u << 16) | 8u);
    ASSERT_EQ(section.frames.size(), 1u);
    const songwriter::Frame& frame = section.frames[0];
    EXPECT_EQ(frame.startTick, 12u);
    EXPECT_EQ(frame.barNumber, 4u);
    EXPECT_EQ(frame.restByte, 1);
    ASSERT_EQ(frame.strings.size(), 4u);
    // String n of the text is strings[n - 1]. The stored bend can differ from the written one: 3
    // becomes 4, but 13 stays 13.
    EXPECT_EQ(frame.strings[1].bendByte, 4);
    EXPECT_EQ(frame.strings[1].techniqueType, 0x80000020u);
    EXPECT_EQ(frame.strings[1].duration, 9u);
    EXPECT_EQ(frame.strings[2].bendByte, 13);
    EXPECT_EQ(frame.strings[2].techniqueType, 2048u);
    // The frame does not mention string 1, so this is the finger value of a string left unset.
    EXPECT_EQ(frame.strings[0].finger, 1);
}

TEST(SongFileWriterTest, PicturesAreWindowsBitmapsOfTheirSize) {
    songwriter::Picture chord;
    chord.chord = "x32010";
    const QByteArray bytes = songwriter::PictureBitmap(chord);
    // A bitmap's file header takes 14 bytes and its info header 40; more than 54 means that pixel
    // data follows.
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    const QImage image = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(image.size(), QSize(64, 80));
    // Compares the corner with pixel (8, 16) of the 64 by 80 picture, so a picture of one flat
    // colour fails.
    EXPECT_NE(image.pixel(0, 0), image.pixel(chord.width / 8, chord.height / 5));
}
