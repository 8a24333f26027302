/*
 * Turns blocks of tablature text, one line per string, into timed frames of a song's last section.
 * ParseBlock reads the lines as four-character groups or as plain text and advances position, so
 * that the next block carries on in time. A note's length is unknown when it is met, so the buffer
 * remembers each string's last note and bend and fills in durations and technique times when a
 * later event comes. After the last block EndNotes closes what still rings, and FingerPlainNotes
 * then assigns fingers. Remembered frames are raw pointers, so the section has to keep its frames
 * until then.
 */
#include "TwTabBuffer.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "TwTabText.h"
#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"

namespace {

using tabtext::IsDigit;

int32_t FingerOf(char letter) {
    switch (letter) {
        case 'i':
            return 1;
        case 'm':
            return 2;
        case 'r':
            return 3;
        case 'p':
            return 4;
        default:
            return 0;
    }
}

uint32_t TechniqueOf(char letter) {
    switch (letter) {
        case 'h':
            return technique::HammerOn;
        case 'p':
            return technique::PullOff;
        case '^':
            return technique::BendUp;
        case 'b':
            return technique::PreBent;
        case 's':
            return technique::SlideUp;
        case 'v':
            return technique::BendRelease;
        default:
            return technique::Plain;
    }
}

// The notes, with the last repeated for strings beyond them.
std::vector<int32_t> ForEveryString(std::vector<int32_t> notes, int count) {
    if (notes.size() < static_cast<size_t>(std::max(count, 0))) {
        // Notes 64 and 59 for four strings become 64, 59, 59, 59; an empty list becomes zeros.
        // Later lookups by string number rely on this length.
        notes.resize(static_cast<size_t>(count), notes.empty() ? 0 : notes.back());
    }
    return notes;
}

}  // namespace

TwTabBuffer::TwTabBuffer(int count, std::vector<int32_t> standard)
    : standardTuning(ForEveryString(std::move(standard), count)), stringCount(count) {
    AllocLines();
}

TwTabBuffer::~TwTabBuffer() = default;

// Lines, last notes and bends are sized together, so one string number fits all three. Calling it
// again forgets the ringing notes, whose durations then stay as they are.
void TwTabBuffer::AllocLines() {
    lines.assign(static_cast<size_t>(std::max(stringCount, 0)), std::string());
    lastNotes_.assign(lines.size(), nullptr);
    bends_.assign(lines.size(), PlainBend());
}

char TwTabBuffer::At(int string, size_t column) const {
    const std::string& line = lines[static_cast<size_t>(string)];
    return column < line.size() ? line[column] : '-';
}

size_t TwTabBuffer::Width() const {
    size_t width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, line.size());
    }
    return width;
}

// Puts a struck note into the frame and closes the string's previous note: one at tick 0 followed
// by one at 96 gets duration 96. The frame needs a section, whose tuning turns the fret into a
// note.
void TwTabBuffer::AddNote(TwFrame& frame, int string, int fret) {
    const TwSection& section = *frame.section;
    const int32_t note = fret + section.tuning[static_cast<size_t>(string)];
    frame.SetNote(string, note);
    frame.SetVelocity(string, kVelocity);
    TwTechnique record = frame.String(string).technique;
    record.velocity1 = record.velocity2 = kVelocity;
    frame.SetTechnique(string, record);

    TwFrame*& previous = lastNotes_[static_cast<size_t>(string)];
    if (previous) {
        const uint32_t distance = frame.startTick - previous->startTick;
        previous->SetDuration(string, distance);
        if (bends_[static_cast<size_t>(string)].frame == previous) {
            // A bend or release keeps its notes and its own time.
            previous = &frame;
            return;
        }
        TwTechnique before = previous->String(string).technique;
        before.secondNote = frame.String(string).note;
        before.time = distance;
        // An "s" is stored as SlideUp before its goal is known; from note 71 to 69 it turns into
        // SlideDown here, keeping the no-attack bit.
        if (before.Type() == technique::SlideUp && before.firstNote > before.secondNote) {
            before.type = (before.type & technique::NoAttackBit) | technique::SlideDown;
        }
        previous->SetTechnique(string, before);
    }
    previous = &frame;
}

int TwTabBuffer::FretAt(int string, size_t column, size_t& end) const {
    const char first = At(string, column);
    if (!IsDigit(first)) {
        end = column;
        return -1;
    }
    const char second = At(string, column + 1);
    if (IsDigit(second)) {
        // Two digits alone are one fret ("12", "00", "05"); a longer run is read from its left, two digits
        // where they make a fret from 10 up, else one: "109" is 10 and 9, "777" three 7s, "121212" three 12s.
        const int fret = (first - '0') * 10 + (second - '0');
        // Digits on either side rule out standing alone, so "005" gives 0, 0 and 5, while "05"
        // gives 5.
        const bool alone =
            (column == 0 || !IsDigit(At(string, column - 1))) && !IsDigit(At(string, column + 2));
        if (fret <= kHighestFret && (alone || fret >= 10)) {
            end = column + 2;
            return fret;
        }
    }
    end = column + 1;
    return first - '0';
}

size_t TwTabBuffer::PastBracket(int string, size_t column) const {
    return At(string, column) == ')' ? column + 1 : column;
}

// Recognises the bent pitch written once more before its release: in "7b9--9r7" the second 9 is
// still the held bend, not a stroke. bent is tested first because bend.frame is only followed
// while a bend is held.
bool TwTabBuffer::IsHeldBendFret(int string, int fret, size_t end) const {
    const PlainBend& bend = bends_[static_cast<size_t>(string)];
    if (bend.bent == 0 || fret + bend.frame->section->tuning[static_cast<size_t>(string)] != bend.bent) {
        return false;
    }
    const size_t letter = PastBracket(string, end);
    return At(string, letter) == 'r' && (IsDigit(At(string, letter + 1)) ||
                                         (At(string, letter + 1) == '(' && IsDigit(At(string, letter + 2))));
}

// After "7b9" on a string tuned to 64, struck is 71 and bent 73, so "r7" or "r8" is a release,
// while "r9" or "r6" is an ordinary note.
bool TwTabBuffer::IsRelease(int string, size_t column, int fret) const {
    const PlainBend& bend = bends_[static_cast<size_t>(string)];
    if (bend.bent == 0 || column < 1) {
        return false;
    }
    const bool afterLetter = At(string, column - 1) == 'r' ||
                             (column >= 2 && At(string, column - 1) == '(' && At(string, column - 2) == 'r');
    const int32_t note = fret + bend.frame->section->tuning[static_cast<size_t>(string)];
    return afterLetter && note >= bend.struck && note < bend.bent;
}

void TwTabBuffer::AddPlainNote(TwFrame& frame, int string, size_t column, int fret, size_t& consumed) {
    PlainBend& bend = bends_[static_cast<size_t>(string)];
    const bool release = IsRelease(string, column, fret);
    // What the string holds before this note: a note written in brackets and bent on is not struck again.
    int32_t held = 0;
    if (const TwFrame* before = lastNotes_[static_cast<size_t>(string)]) {
        // After a bend the string holds the pitch bent to, after a release the pitch come back to;
        // both lie in secondNote.
        held =
            bend.frame == before ? before->String(string).technique.secondNote : before->String(string).note;
    }
    // Runs while bends_ still describes the previous event; AddNote needs that to spare a bend's
    // notes and time.
    AddNote(frame, string, fret);
    const int32_t note = frame.String(string).note;
    TwTechnique record = frame.String(string).technique;
    if (release) {
        // "9r7": back down from the bend without a new stroke.
        record.type = technique::BendRelease | technique::NoAttackBit;
        record.firstNote = bend.bent;
        record.secondNote = note;
        record.velocity1 = record.velocity2 = 0;
        frame.SetTechnique(string, record);
        frame.SetVelocity(string, 0);
        // Counted from the struck note: "7b9r7" ends at 0, "7b9r8" one semitone above.
        frame.SetBend(string, (note - bend.struck) * kBendUnitsPerSemitone);
        bend.frame = &frame;
        // Ends the held bend, so a further "r" is no release, while frame stays set to keep
        // AddNote off this release's notes.
        bend.bent = 0;
        openTimes_.push_back({&frame, string});
        return;
    }
    bend = PlainBend();
    // "7b9", "7B9": the note bent up to the pitch of the second fret; that fret is no note of its own.
    const size_t letter = PastBracket(string, consumed);
    if (!IsBendLetter(string, letter)) {
        return;
    }
    size_t end = 0;
    const int target = FretAt(string, letter + 1, end);
    if (target <= fret || target - fret > kWidestBend) {
        return;
    }
    // In "7-(7b9)" the bracketed 7 has the pitch the string already holds, so it bends without a
    // new attack; in "5-(7b9)" it is struck.
    const bool tied = column >= 1 && At(string, column - 1) == '(' && held == note;
    record.type = technique::BendUp | (tied ? technique::NoAttackBit : 0);
    record.firstNote = note;
    record.secondNote = note + (target - fret);
    if (tied) {
        record.velocity1 = record.velocity2 = 0;
        frame.SetVelocity(string, 0);
    }
    frame.SetTechnique(string, record);
    frame.SetBend(string, (target - fret) * kBendUnitsPerSemitone);
    bend = PlainBend{&frame, note, record.secondNote};
    openTimes_.push_back({&frame, string});
    // ParsePlain skips up to here, so the goal fret of the bend is not read as a note.
    consumed = end;
}

// A bend at tick 96 closed at 192 gets time 96. A tick at or before the start gives 0 rather than
// an unsigned wrap.
void TwTabBuffer::EndTechniqueTimes(uint32_t tick) {
    for (const OpenTime& open : openTimes_) {
        TwTechnique record = open.frame->String(open.string).technique;
        record.time = tick > open.frame->startTick ? tick - open.frame->startTick : 0;
        open.frame->SetTechnique(open.string, record);
    }
    openTimes_.clear();
}

// Belongs after the last block, when position is the end of the text: a last note at 480 with
// position 576 gets duration 96. Strings without a note hold null and are passed over.
void TwTabBuffer::EndNotes() {
    EndTechniqueTimes(position);
    for (int string = 0; string < static_cast<int>(lastNotes_.size()); ++string) {
        if (TwFrame* last = lastNotes_[static_cast<size_t>(string)]) {
            last->SetDuration(string, position - last->startTick);
        }
    }
}

// Works through one hand place at a time: frets 5 and 7 in one place get fingers 1 and 3, and a 12
// after them opens a new place. Durations must be final by now, since a later EndNotes would undo
// the shortening.
void TwTabBuffer::FingerPlainNotes() {
    // The hand stays where it is while the fretted notes span at most five frets (the little finger
    // stretching one further), one finger a fret from the lowest; when it moves, the fretted notes still
    // ringing from the old place end there, so that no finger seems to hold two frets at once.
    size_t first = 0;
    while (first < plainNotes_.size()) {
        int32_t lowest = kNoFret;
        int32_t highest = 0;
        size_t end = first;
        for (; end < plainNotes_.size(); ++end) {
            const PlainNote& note = plainNotes_[end];
            // Open strings need no finger, so they fit into every place and do not move its lowest
            // fret.
            if (note.fret == 0) {
                continue;
            }
            const int32_t low = std::min(lowest, note.fret);
            const int32_t high = std::max(highest, note.fret);
            // Notes of one event stay together whatever their span.
            const bool sameEvent = end > first && plainNotes_[end - 1].frame == note.frame;
            if (high - low > kWidestStretch && lowest != kNoFret && !sameEvent) {
                break;
            }
            lowest = low;
            highest = high;
        }
        // The notes of the event where the hand moves all belong to the next place.
        while (end > first && end < plainNotes_.size() &&
               plainNotes_[end - 1].frame == plainNotes_[end].frame) {
            --end;
        }
        if (end == first) {
            end = first + 1;
        }
        for (size_t i = first; i < end; ++i) {
            const PlainNote& note = plainNotes_[i];
            if (note.fret > 0 && lowest != kNoFret) {
                note.frame->SetFinger(note.string, std::clamp(1 + note.fret - lowest, 1, kFingers));
            }
        }
        if (end < plainNotes_.size()) {
            const uint32_t moved = plainNotes_[end].frame->startTick;
            for (size_t i = first; i < end; ++i) {
                const PlainNote& note = plainNotes_[i];
                const TwStringEvent& sound = note.frame->String(note.string);
                // A note at 0 lasting 192 is cut to 96 when the hand moves at 96; one that has
                // already ended is left alone.
                if (note.fret > 0 && note.frame->startTick < moved &&
                    note.frame->startTick + sound.duration > moved) {
                    note.frame->SetDuration(note.string, moved - note.frame->startTick);
                }
            }
        }
        first = end;
    }
    plainNotes_.clear();
}

uint32_t TwTabBuffer::ParseBlock(TwSong& song, bool fourCharColumns) {
    if (!song.lastSection || lines.empty()) {
        return 0;
    }
    const uint32_t advance =
        fourCharColumns ? ParseFourCharColumns(*song.lastSection) : ParsePlain(*song.lastSection);
    position += advance;
    return advance;
}

// The first character of each line is skipped; then come groups of four: two for the fret, one for
// the finger, one for the technique. "12ih" is fret 12, finger 1, hammer-on. A group without a
// fret digit makes no frame but still takes its time.
uint32_t TwTabBuffer::ParseFourCharColumns(TwSection& section) {
    const size_t width = Width();
    uint32_t groups = 0;
    for (size_t column = 1; column + 1 < width; column += 4, ++groups) {
        const uint32_t offset = groups * kColumnTicks;
        std::unique_ptr<TwFrame> frame;
        for (int string = 0; string < stringCount; ++string) {
            const char digit = At(string, column + 1);
            if (!IsDigit(digit)) {
                continue;
            }
            if (!frame) {
                frame = std::make_unique<TwFrame>(stringCount, &section, section.stream);
                frame->startTick = position + offset;
            }
            const char prefix = At(string, column);
            const int fret = (IsDigit(prefix) ? (prefix - '0') * 10 : 0) + (digit - '0');
            AddNote(*frame, string, fret);
            if (const int32_t finger = FingerOf(At(string, column + 2))) {
                frame->SetFinger(string, finger);
            }
            if (const uint32_t type = TechniqueOf(At(string, column + 3))) {
                TwTechnique record = frame->String(string).technique;
                record.type = type;
                record.firstNote = frame->String(string).note;
                // This value lasts only when no later note follows on the string, as AddNote then
                // writes the next note over it.
                record.secondNote =
                    type == technique::HammerOn || type == technique::PullOff ? 0 : record.firstNote;
                record.time = offset;
                frame->SetTechnique(string, record);
            }
        }
        if (frame) {
            section.AddFrame(std::move(frame));
        }
    }
    return groups * kColumnTicks;
}

void TwTabBuffer::ReadStringNames(TwSection& section) {
    for (int string = 0; string < stringCount; ++string) {
        const int semitone =
            static_cast<size_t>(string) < stringNames.size() ? stringNames[static_cast<size_t>(string)] : -1;
        if (semitone < 0) {
            continue;
        }
        // The named note nearest the string's standard pitch: "D" on the lowest string is drop D.
        const int32_t standard = standardTuning[static_cast<size_t>(string)];
        // For standard 40, D (2) lies 2 below and gives 38; F (5) lies 11 below, so the nearer one
        // above, 41, is taken. Adding 12 before the second remainder keeps the result from being
        // negative.
        const int32_t below = ((standard - semitone) % 12 + 12) % 12;
        section.tuning[static_cast<size_t>(string)] = below <= 6 ? standard - below : standard + 12 - below;
    }
}

bool TwTabBuffer::IsBendLetter(int string, size_t column) const {
    return At(string, column) == 'b' || tabtext::IsCapitalBendAt(lines[static_cast<size_t>(string)], column);
}

bool TwTabBuffer::TakesNoTime(int string, size_t column) const {
    // Technique letters between two notes ("5h7", "7p5", "5/7", "7\\5", "5b7r5", "5B7") join the notes; "~"
    // and "x" draw time like dashes.
    switch (At(string, column)) {
        case '/':
        case '\\':
        case 'h':
        case 'H':
        case 'p':
        case 'P':
        case 's':
        case 'r':
        case '#':
            return true;
        default:
            return IsBendLetter(string, column);
    }
}

// Goes over the strings twice per column: the first pass finds out what the column is, the second,
// for columns with fresh digits, builds its frame. Tuning is settled first since every note is
// worked out from it.
uint32_t TwTabBuffer::ParsePlain(TwSection& section) {
    ReadStringNames(section);
    const size_t width = Width();
    // A second fret digit belongs to the note before it, on that string only.
    std::vector<size_t> consumedUpTo(lines.size(), 0);
    // The event of the column before, when a two-digit fret in it runs into this column: a single digit
    // written under the fret's second digit sounds with it.
    TwFrame* twoDigitFrame = nullptr;
    uint32_t steps = 0;
    for (size_t column = 1; column < width; ++column) {
        TwFrame* const spanned = twoDigitFrame;
        twoDigitFrame = nullptr;
        bool digits = false;
        bool barLine = false;
        bool mark = false;
        for (int string = 0; string < stringCount; ++string) {
            const char c = At(string, column);
            size_t& consumed = consumedUpTo[static_cast<size_t>(string)];
            bool fresh = IsDigit(c) && column >= consumed;
            if (fresh) {
                size_t end = 0;
                const int fret = FretAt(string, column, end);
                if (IsHeldBendFret(string, fret, end)) {
                    // Its columns pass like dashes.
                    consumed = end;
                    fresh = false;
                } else if (spanned && !IsDigit(At(string, column - 1))) {
                    // With "12" on one string and a 7 below the "2", the 7 joins the 12's frame
                    // and opens no event. consumed is set first because AddPlainNote looks for a
                    // bend letter there.
                    consumed = end;
                    AddPlainNote(*spanned, string, column, fret, consumed);
                    plainNotes_.push_back({spanned, string, fret});
                    continue;
                }
            }
            digits = digits || fresh;
            barLine = barLine || c == '|';
            mark = mark || TakesNoTime(string, column);
        }
        // Bar lines take no time; barHasTime_ makes "||", or a line closing one block and another
        // opening the next, count as a single bar end.
        if (!digits && barLine) {
            if (barHasTime_) {
                ++barNumber_;
                barHasTime_ = false;
            }
            continue;
        }
        // In "5h7" the 7 comes one step after the 5, in "5-7" two. A fresh digit on another string
        // makes the column count all the same.
        if (!digits && mark) {
            continue;
        }
        if (digits) {
            auto frame = std::make_unique<TwFrame>(stringCount, &section, section.stream);
            frame->startTick = position + steps * kColumnTicks;
            frame->barNumber = barNumber_;
            // Comes before this event's own notes, whose bends would otherwise be closed here with
            // time 0.
            EndTechniqueTimes(frame->startTick);
            for (int string = 0; string < stringCount; ++string) {
                const char c = At(string, column);
                size_t& consumed = consumedUpTo[static_cast<size_t>(string)];
                if (!IsDigit(c) || column < consumed) {
                    continue;
                }
                size_t end = 0;
                const int fret = FretAt(string, column, end);
                if (end == column + 2) {
                    twoDigitFrame = frame.get();
                }
                consumed = end;
                AddPlainNote(*frame, string, column, fret, consumed);
                plainNotes_.push_back({frame.get(), string, fret});
            }
            // Only ownership moves; the pointers kept in lastNotes_, bends_, openTimes_ and
            // plainNotes_ still reach the frame.
            section.AddFrame(std::move(frame));
        }
        ++steps;
        barHasTime_ = true;
    }
    return steps * kColumnTicks;
}
