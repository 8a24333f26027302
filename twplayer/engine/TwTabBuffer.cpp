/*
 * Turns the text columns of tablature blocks into timed frames of notes. ParseBlock picks one of
 * two column readers; both build a frame for a column that holds digits, pass each note through
 * AddNote and hand the frame to the section. A note's length is unknown until the string's next
 * note arrives, so lastNotes_ keeps borrowed frame pointers across blocks, and those frames must
 * stay alive until EndNotes has closed the last notes.
 */
#include "TwTabBuffer.h"

#include <memory>

#include "TwSection.h"
#include "TwSong.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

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

}  // namespace

TwTabBuffer::TwTabBuffer(int count) : stringCount(count) {
    AllocLines();
}

TwTabBuffer::~TwTabBuffer() = default;

// Also forgets each string's latest note, so calling this between blocks would leave those notes
// without a duration.
void TwTabBuffer::AllocLines() {
    lines.assign(static_cast<size_t>(std::max(stringCount, 0)), std::string());
    lastNotes_.assign(lines.size(), nullptr);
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

// The frame's startTick must be set before this call, because the previous note's length is
// measured from it: a note at tick 4 followed by one at tick 10 on the same string lasts 6 ticks.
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
        TwTechnique before = previous->String(string).technique;
        before.secondNote = frame.String(string).note;
        before.time = distance;
        // The letter for a slide gives no direction, so it is read as upward and turned round here
        // once the next note proves lower. The no-attack bit is carried over.
        if (before.Type() == technique::SlideUp && before.firstNote > before.secondNote) {
            before.type = (before.type & technique::NoAttackBit) | technique::SlideDown;
        }
        previous->SetTechnique(string, before);
    }
    previous = &frame;
}

void TwTabBuffer::EndNotes() {
    for (int string = 0; string < static_cast<int>(lastNotes_.size()); ++string) {
        if (TwFrame* last = lastNotes_[static_cast<size_t>(string)]) {
            last->SetDuration(string, position - last->startTick);
        }
    }
}

uint32_t TwTabBuffer::ParseBlock(TwSong& song, bool fourCharColumns) {
    if (!song.lastSection || lines.empty()) {
        return 0;
    }
    const uint32_t advance =
        fourCharColumns ? ParseFourCharColumns(*song.lastSection) : ParsePlain(*song.lastSection);
    // Moved only after parsing, since both readers count their start ticks from the block's
    // beginning.
    position += advance;
    return advance;
}

// Column 0 holds the string name or bar line and is skipped. A group counts as soon as its fret
// digit's column exists: a width of 9 gives groups at columns 1 and 5, so the block lasts 4 ticks.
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
            // Created at the first digit found, so a silent group adds no frame but still takes
            // its time.
            if (!frame) {
                frame = std::make_unique<TwFrame>(stringCount, &section, section.stream);
                frame->startTick = position + offset;
            }
            const char prefix = At(string, column);
            // A prefix that is no digit counts as zero tens: "12" gives fret 12, "-5" gives fret
            // 5.
            const int fret = (IsDigit(prefix) ? (prefix - '0') * 10 : 0) + (digit - '0');
            AddNote(*frame, string, fret);
            if (const int32_t finger = FingerOf(At(string, column + 2))) {
                frame->SetFinger(string, finger);
            }
            if (const uint32_t type = TechniqueOf(At(string, column + 3))) {
                TwTechnique record = frame->String(string).technique;
                record.type = type;
                record.firstNote = frame->String(string).note;
                // Provisional: AddNote overwrites the second note when the string's next note is
                // read.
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

// Each column is first classified over all strings, then read. "|-0-|" has three columns that take
// time, so it lasts 6 ticks and its note starts 2 ticks in.
uint32_t TwTabBuffer::ParsePlain(TwSection& section) {
    const size_t width = Width();
    // A second fret digit belongs to the note before it, on that string only.
    std::vector<size_t> consumedUpTo(lines.size(), 0);
    uint32_t steps = 0;
    for (size_t column = 1; column < width; ++column) {
        bool digits = false;
        bool barLine = false;
        bool mark = false;
        for (int string = 0; string < stringCount; ++string) {
            const char c = At(string, column);
            digits = digits || (IsDigit(c) && column >= consumedUpTo[static_cast<size_t>(string)]);
            barLine = barLine || c == '|';
            mark = mark || c == '/' || c == 'h';
        }
        if (!digits && barLine) {
            // The number rises only when time has passed since the last bar line, so a double bar
            // "||" counts once, even when split between two blocks.
            if (barHasTime_) {
                ++barNumber_;
                barHasTime_ = false;
            }
            continue;
        }
        // A fret digit on another string in the same column outweighs the mark, and the column
        // then takes time.
        if (!digits && mark) {
            continue;
        }
        if (digits) {
            auto frame = std::make_unique<TwFrame>(stringCount, &section, section.stream);
            frame->startTick = position + steps * kColumnTicks;
            frame->barNumber = barNumber_;
            for (int string = 0; string < stringCount; ++string) {
                const char c = At(string, column);
                size_t& consumed = consumedUpTo[static_cast<size_t>(string)];
                if (!IsDigit(c) || column < consumed) {
                    continue;
                }
                int fret = c - '0';
                if (IsDigit(At(string, column + 1))) {
                    fret = fret * 10 + (At(string, column + 1) - '0');
                    // The second digit's column makes no new note on this string but still takes a
                    // step. A third digit in a row would start another note.
                    consumed = column + 2;
                }
                AddNote(*frame, string, fret);
            }
            section.AddFrame(std::move(frame));
        }
        ++steps;
        barHasTime_ = true;
    }
    return steps * kColumnTicks;
}
