/*
 * Checks how frames clamp, scale and copy their values, both on frames loaded from a written song
 * and on frames built directly. The loading tests go through LoadFrame, which turns a description
 * into song bytes, loads them and hands back the first frame. A frame built without a section has
 * no tuning to measure frets from.
 */
#include <gtest/gtest.h>

#include "SongTestSupport.h"
#include "engine/base/TwErrors.h"
#include "engine/song/TwSong.h"

namespace {

// Loads a one-section song whose first frame is described by the given string line and section fields.
TwFrame& LoadFrame(TwSong& song, SongFiles& files, const std::string& sectionFields,
                   const std::string& stringLine) {
    const std::string description =
        "section A\n" + sectionFields + "\nframe 0\nstring 1: " + stringLine + "\n";
    // A failed load is only noted here; at(0) then throws if no section or frame came of it. The
    // frame belongs to the song, so callers read it before the next load.
    EXPECT_EQ(song.Load(files.Write(SongBytes(description))), twerr::Success) << description;
    return *song.sections.at(0)->frames.at(0);
}

}  // namespace

TEST(TwFrameTest, StoredBendBytesLoadAsBends) {
    // Stored 2 and 12 load one lower, as 1 and 11, while 13 and 255 load as they are. Both 0 and 1
    // give 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {12, 11}, {13, 13}, {255, 255}};
    SongFiles files;
    TwSong song(6);
    for (const auto& [stored, bend] : cases) {
        EXPECT_EQ(LoadFrame(song, files, "", "note 60 bend-byte " + std::to_string(stored)).String(0).bend,
                  bend)
            << stored;
    }
}

TEST(TwFrameTest, BendsWithoutTimeTakeTheSectionDefault) {
    // With base 32 the meter 3/4 gives 10, which is 32 / 3 rounded down, and 4/4 gives 8. For 4/32
    // the result is 60 with base 32 and base 7 alike. Plain notes and slides get no default and
    // stay at 0.
    struct Case {
        const char* meter;
        int base;
        const char* techniqueName;
        uint32_t time;
    } cases[] = {
        {"4/4", 32, "bend-up", 8},   {"4/32", 32, "bend-up", 60},   {"4/32", 7, "release", 60},
        {"3/4", 32, "pre-bent", 10}, {"40/8", 32, "bend-held", 16}, {"4/64", 32, "bend-up", 8},
        {"0/0", 4, "bend-up", 1},    {"4/4", 32, "plain", 0},       {"4/4", 32, "slide-up", 0},
    };
    SongFiles files;
    TwSong song(6);
    for (const Case& c : cases) {
        TwFrame& frame = LoadFrame(
            song, files, std::string("meter: ") + c.meter + "\ndefault-length: " + std::to_string(c.base),
            std::string("note 60 technique ") + c.techniqueName + " no-attack");
        frame.ScaleTimes(1, 1);
        EXPECT_EQ(frame.String(0).technique.time, c.time)
            << c.meter << " " << c.base << " " << c.techniqueName;
        EXPECT_EQ(frame.String(0).duration, c.time) << c.meter << " " << c.base << " " << c.techniqueName;
    }
}

TEST(TwFrameTest, ScaleTimeKeepsNonZeroValuesAndNeverOverflows) {
    // 4000000000 * 3 does not fit 32 bits and ends at UINT32_MAX, a denominator of 0 leaves the
    // value alone, and the default 8 stands in for a 0 when asked for, giving 8 / 2 = 4.
    struct Case {
        uint32_t value, numerator, denominator;
        bool useDefault;
        uint32_t defaultValue, result;
    } cases[] = {
        {3, 1, 4, false, 0, 1},
        {0, 1, 4, false, 9, 0},
        {8, 1, 4, false, 0, 2},
        {0, 1, 2, true, 8, 4},
        {4000000000u, 3, 1, false, 0, UINT32_MAX},
        {10, 1, 0, false, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwFrame::ScaleTime(c.value, c.numerator, c.denominator, c.useDefault, c.defaultValue),
                  c.result)
            << c.value << "*" << c.numerator << "/" << c.denominator;
    }
    TwFrame frame(nullptr);
    frame.startTick = 3;
    frame.SetDuration(0, 6);
    // 6 / 4 is cut to 1. 3 / 4 would be cut to 0 but is raised to 1, so a start tick that was not
    // zero does not turn into zero.
    frame.ScaleTimes(1, 4);
    EXPECT_EQ(frame.startTick, 1u);
    EXPECT_EQ(frame.String(0).duration, 1u);
    EXPECT_EQ(frame.String(1).duration, 0u);
}

TEST(TwFrameTest, SettersStayWithinTheStringsAndMidiRange) {
    TwFrame frame(3, nullptr, nullptr);
    frame.SetNote(0, 300);
    frame.SetVelocity(1, -4);
    // With three strings the valid indexes are 0 to 2, so both calls do nothing, and String(3) can
    // still be read below, with a note of 0.
    frame.SetNote(3, 60);
    frame.SetNote(-1, 60);
    frame.SetFinger(2, 4);
    TwTechnique slide;
    slide.type = technique::SlideUp;
    slide.firstNote = 200;
    slide.secondNote = 62;
    frame.SetTechnique(2, slide);
    EXPECT_EQ(frame.String(0).note, 127);
    EXPECT_EQ(frame.String(1).velocity, 0);
    EXPECT_EQ(frame.String(3).note, 0);
    EXPECT_EQ(frame.String(2).finger, 4);
    EXPECT_EQ(frame.String(2).technique.firstNote, 127);
    EXPECT_EQ(frame.String(2).technique.secondNote, 62);
    EXPECT_EQ(frame.StringCount(), 3);
    EXPECT_EQ(TwFrame(9, nullptr, nullptr).StringCount(), TwFrame::kMaxStrings);
    EXPECT_EQ(frame.RelativeFret(0, 64), -1);

    TwFrame empty(0, nullptr, nullptr);
    empty.SetNote(0, 60);
    EXPECT_TRUE(empty.IsSilent());
    EXPECT_FALSE(empty.HasActiveString());
    EXPECT_EQ(empty.LongestDuration(), 0u);
}

TEST(TwFrameTest, AssignTakesTheOtherFramesStringsButKeepsTextAndSpareBytes) {
    TwSection section(6, nullptr);
    section.tuning[1] = 57;
    section.pitch = 70;
    TwFrame wide(6, &section, nullptr);
    wide.startTick = 40;
    wide.barNumber = 3;
    wide.rest = 1;
    wide.SetNote(5, 45);
    wide.SetDuration(5, 9);
    TwTechnique marked;
    marked.byte14 = 7;
    wide.SetTechnique(0, marked);
    std::snprintf(wide.text.data(), wide.text.size(), "wide");

    TwFrame narrow(2, nullptr, nullptr);
    narrow.Assign(wide);
    EXPECT_EQ(narrow.StringCount(), 6);
    EXPECT_EQ(narrow.String(5).note, 45);
    EXPECT_EQ(narrow.LongestDuration(), 9u);
    // byte14 and the text stay those of the target: 0 and empty here, and byte14 is still 7 in
    // wide after the second Assign.
    EXPECT_EQ(narrow.String(0).technique.byte14, 0);
    EXPECT_STREQ(narrow.text.data(), "");
    EXPECT_EQ(narrow.startTick, 40u);
    EXPECT_EQ(narrow.barNumber, 3);
    EXPECT_EQ(narrow.rest, 1);
    EXPECT_EQ(narrow.section, &section);
    EXPECT_EQ(narrow.RelativeFret(1, 60), 3);
    EXPECT_EQ(narrow.RelativeFret(6, 60), -1);
    EXPECT_EQ(narrow.SectionPitchBase(), 70);
    EXPECT_TRUE(narrow.HasActiveString());

    TwFrame three(3, nullptr, nullptr);
    wide.Assign(three);
    EXPECT_EQ(wide.StringCount(), 3);
    EXPECT_EQ(wide.String(0).technique.byte14, 7);
    EXPECT_EQ(wide.String(5).note, 0);
}
