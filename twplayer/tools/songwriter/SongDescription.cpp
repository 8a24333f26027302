/*
 * Turns a line-based text description into a Song in one pass from top to bottom. Run sorts each
 * line into a block line, which mostly opens a section or frame, or a "key: value" field. There is
 * no nesting syntax: section and frame fields go to the section or frame opened last, so the order
 * of lines carries the structure. Bad input stops the parse with a DescriptionError that holds the
 * line number, and no partly built song is returned.
 */
#include "SongDescription.h"

#include <map>
#include <sstream>

namespace songwriter {

namespace {

// Set on a technique type: the note sounds without a new attack.
constexpr uint32_t kNoAttackBit = 0x80000000u;

// The values a technique name stands for in a string line. A type without a name here can still be
// written as a number, as can a combination: hammer-on with slide-up is 1 + 32 = 33.
const std::map<std::string, uint32_t> kTechniques = {
    {"plain", 0},        {"hammer-on", 1},      {"pull-off", 2},       {"bend-up", 4},
    {"pre-bent", 8},     {"release", 16},       {"slide-up", 32},      {"slide-down", 64},
    {"slide-up-2", 128}, {"slide-down-2", 256}, {"repeat-1", 1024},    {"repeat-2", 2048},
    {"repeat-3", 4096},  {"repeat-4", 8192},    {"bend-held", 0x4000}, {"restrike", 0x8000},
};

// Stripping the carriage return lets text with Windows line ends parse the same way. Text of
// nothing but blanks gives an empty string, which Run skips.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

class Parser {
public:
    explicit Parser(const std::string& text) : input_(text) {}

    Song Run() {
        std::string raw;
        while (std::getline(input_, raw)) {
            // Counted before blank and comment lines are skipped, so that a reported number
            // matches the line in the text, starting at 1.
            ++line_;
            const std::string text = Trim(raw);
            if (text.empty() || text[0] == '#') {
                continue;
            }
            const auto colon = text.find(':');
            const auto space = text.find_first_of(" \t");
            // A line is a field if its colon comes before its first blank. So "title: My Song" is
            // a field, while "section Verse: loud" opens a section whose name contains a colon.
            // The numbered keys have a blank before their colon and need the extra test. Only the
            // first colon splits, so values may contain more of them.
            if (colon != std::string::npos &&
                (space == std::string::npos || colon < space || IsNumbered(text))) {
                Field(Trim(text.substr(0, colon)), Trim(text.substr(colon + 1)));
            } else {
                const std::string word = text.substr(0, space);
                const std::string rest =
                    space == std::string::npos ? std::string() : Trim(text.substr(space));
                Block(word, rest);
            }
        }
        return song_;
    }

private:
    // "picture 3: ..." and "string 2: ..." carry a number before their colon.
    static bool IsNumbered(const std::string& text) {
        return text.rfind("picture ", 0) == 0 || text.rfind("string ", 0) == 0;
    }

    // Does not return, which lets Number end in a call to it and the callers carry on without an
    // else.
    [[noreturn]] void Fail(const std::string& message) const { throw DescriptionError(line_, message); }

    uint64_t Number(const std::string& text, uint64_t max) const {
        try {
            size_t used = 0;
            // Base 0 accepts decimal, hexadecimal with 0x and octal with a leading zero, so "010"
            // is 8. The checks below cover what stoull lets through: it stops quietly at trailing
            // characters, as in "12x", and wraps a negative number round to a large positive one.
            const unsigned long long value = std::stoull(text, &used, 0);
            if (used != text.size() || value > max || text[0] == '-') {
                Fail("number out of range: " + text);
            }
            return value;
        } catch (const std::logic_error&) {
            Fail("not a number: " + text);
        }
    }
    uint8_t Byte(const std::string& text) const { return static_cast<uint8_t>(Number(text, 255)); }
    uint16_t Word16(const std::string& text) const { return static_cast<uint16_t>(Number(text, 65535)); }
    uint32_t Word32(const std::string& text) const {
        return static_cast<uint32_t>(Number(text, 0xffffffffu));
    }

    // Gives the section opened last and fails if there is none. Callers use the reference only
    // while handling the current line.
    Section& CurrentSection() {
        if (song_.sections.empty()) {
            Fail("no section yet");
        }
        return song_.sections.back();
    }

    Frame& CurrentFrame() {
        Section& section = CurrentSection();
        if (section.frames.empty()) {
            Fail("no frame yet");
        }
        return section.frames.back();
    }

    void Block(const std::string& word, const std::string& rest) {
        if (word == "section") {
            song_.sections.emplace_back();
            song_.sections.back().name = rest;
        } else if (word == "frame") {
            Section& section = CurrentSection();
            Frame frame;
            frame.startTick = Word32(rest);
            // The number of strings is fixed here from the tuning known so far, which is why the
            // tuning has to come before the first frame.
            frame.strings.resize(section.tuning.size());
            section.frames.push_back(frame);
        } else if (word == "rest") {
            // Opens nothing, unlike the other two words: it marks the frame opened last, and the
            // field "rest-byte" can set the same byte to another value.
            CurrentFrame().restByte = 1;
        } else {
            Fail("unknown line: " + word);
        }
    }

    void Field(const std::string& key, const std::string& value) {
        if (key.rfind("picture ", 0) == 0) {
            PictureLine(Trim(key.substr(8)), value);
        } else if (key.rfind("string ", 0) == 0) {
            StringLine(Trim(key.substr(7)), value);
        } else {
            // The open frame and section are asked first, then the song, so song fields such as
            // "tempo" may also stand after a section. A section field before the first section, or
            // a frame field before the section's first frame, is reported as unknown.
            const bool taken = (!song_.sections.empty() && SectionField(key, value)) || SongField(key, value);
            if (!taken) {
                Fail("unknown field: " + key);
            }
        }
    }

    // Returns false for a key it does not know, so that Field can report it; a repeated key
    // overwrites the earlier value. The lengths and counts are stored as written and not compared
    // with the title or the lists built here.
    bool SongField(const std::string& key, const std::string& value) {
        if (key == "title") {
            song_.title = value;
        } else if (key == "song-version") {
            song_.songVersion = Word16(value);
        } else if (key == "file-format") {
            song_.fileFormat = Word16(value);
        } else if (key == "tempo") {
            song_.beatsPerMinute = Word32(value);
        } else if (key == "ticks-per-beat") {
            song_.ticksPerBeat = Word32(value);
        } else if (key == "header-a") {
            song_.headerByteA = Byte(value);
        } else if (key == "header-b") {
            song_.headerByteB = Byte(value);
        } else if (key == "header-length") {
            song_.headerLength = Word32(value);
        } else if (key == "content-size") {
            song_.contentSize = static_cast<int64_t>(Word32(value));
        } else if (key == "container-type") {
            song_.contentType = Word32(value);
        } else if (key == "magic") {
            song_.magic = value;
        } else if (key == "title-length") {
            song_.titleLength = Word32(value);
        } else if (key == "picture-count") {
            song_.pictureCount = Word32(value);
        } else if (key == "section-count") {
            song_.sectionCount = Word32(value);
        } else {
            return false;
        }
        return true;
    }

    // Fields of the current frame come first, then those of the current section.
    bool SectionField(const std::string& key, const std::string& value) {
        Section& section = song_.sections.back();
        if (!section.frames.empty() && FrameField(section.frames.back(), key, value)) {
            return true;
        }
        if (key == "default-length") {
            section.defaultLengthBase = Word32(value);
        } else if (key == "values") {
            std::istringstream words(value);
            std::string c, d;
            words >> c >> d;
            // Both numbers are required: a missing one leaves an empty word, which Number refuses.
            section.valueC = Word32(c);
            section.valueD = Word32(d);
        } else if (key == "meter") {
            const auto slash = value.find('/');
            // Without a slash the number is stored as it stands. With one, the left part goes into
            // the upper 16 bits: "3/4" becomes 3 * 65536 + 4 = 196612.
            if (slash == std::string::npos) {
                section.meter = Word32(value);
            } else {
                section.meter =
                    (Word32(Trim(value.substr(0, slash))) << 16) | Word32(Trim(value.substr(slash + 1)));
            }
        } else if (key == "tuning") {
            // Frames already opened have sized their string lists from the old tuning and would no
            // longer match a new one.
            if (!section.frames.empty()) {
                Fail("tuning after the first frame");
            }
            // A tuning line replaces the whole tuning and does not add to it.
            section.tuning.clear();
            std::istringstream words(value);
            for (std::string word; words >> word;) {
                section.tuning.push_back(Byte(word));
            }
        } else if (key == "pitch") {
            section.pitch = Byte(value);
        } else if (key == "name-length") {
            section.nameLength = Word32(value);
        } else if (key == "frame-count") {
            section.frameCount = Word32(value);
        } else {
            return false;
        }
        return true;
    }

    bool FrameField(Frame& frame, const std::string& key, const std::string& value) {
        if (key == "bar") {
            frame.barNumber = Word32(value);
        } else if (key == "value3") {
            frame.value3 = Word32(value);
        } else if (key == "sustain") {
            frame.sustainMode = Word32(value);
        } else if (key == "picture") {
            frame.pictureNumber = Byte(value);
        } else if (key == "header-byte") {
            frame.headerByte = Byte(value);
        } else if (key == "rest-byte") {
            frame.restByte = Byte(value);
        } else if (key == "text") {
            frame.text = value;
        } else {
            return false;
        }
        return true;
    }

    // Reads "chord FRETS" or "block WIDTHxHEIGHT COLOUR", either one optionally followed by "size
    // N". The name is the text between "picture" and the colon, kept as a string and not checked
    // for being a number or for duplicates.
    void PictureLine(const std::string& name, const std::string& value) {
        Picture picture;
        picture.name = name;
        std::istringstream words(value);
        std::string kind;
        words >> kind;
        if (kind == "chord") {
            words >> picture.chord;
            if (picture.chord.empty()) {
                Fail("chord without frets");
            }
        } else if (kind == "block") {
            std::string size, colour;
            words >> size >> colour;
            const auto x = size.find('x');
            if (x == std::string::npos) {
                Fail("block size must be WIDTHxHEIGHT");
            }
            picture.width = static_cast<int>(Number(size.substr(0, x), 4096));
            picture.height = static_cast<int>(Number(size.substr(x + 1), 4096));
            // The colour is written as bare hex digits: "ff8000" is read as 0xff8000.
            picture.colour = static_cast<uint32_t>(Number("0x" + colour, 0xffffff));
        } else {
            Fail("picture must be a chord or a block");
        }
        std::string word;
        if (words >> word) {
            if (word != "size" || !(words >> word)) {
                Fail("after the picture only a stored size may follow");
            }
            picture.size = Word32(word);
        }
        song_.pictures.push_back(picture);
    }

    void StringLine(const std::string& number, const std::string& value) {
        Frame& frame = CurrentFrame();
        const uint64_t index = Number(number, 255);
        // Strings are numbered from 1 in the text but from 0 in the list. Ruling out 0 here keeps
        // the index - 1 below from wrapping round.
        if (index < 1 || index > frame.strings.size()) {
            Fail("no string " + number + " in this section");
        }
        StringRecord& s = frame.strings[index - 1];
        std::istringstream words(value);
        // Takes the value from the same stream as the loop below, so the loop goes on with the
        // word after it. In "note 5 to 7" the loop itself sees only "note" and "to".
        const auto next = [&words, this](const std::string& after) {
            std::string word;
            if (!(words >> word)) {
                Fail(after + " needs a value");
            }
            return word;
        };
        // Words may come in any order, and several lines for one string add to the same record, a
        // later value replacing an earlier one.
        for (std::string word; words >> word;) {
            if (word == "note") {
                s.note = Byte(next(word));
            } else if (word == "vibrato") {
                s.vibrato = Byte(next(word));
            } else if (word == "bend") {
                // Converts the bend to its stored form, whereas "bend-byte" below stores the given
                // byte unchanged.
                s.bendByte = BendByte(Number(next(word), 255));
            } else if (word == "bend-byte") {
                s.bendByte = Byte(next(word));
            } else if (word == "finger") {
                s.finger = Byte(next(word));
            } else if (word == "let-ring") {
                s.letRing = 1;
            } else if (word == "velocity") {
                s.velocity = Byte(next(word));
            } else if (word == "attr6") {
                s.attribute6 = Byte(next(word));
            } else if (word == "attr7") {
                s.attribute7 = Byte(next(word));
            } else if (word == "technique") {
                const std::string name = next(word);
                const auto known = kTechniques.find(name);
                // Keeps the no-attack bit, so "no-attack technique hammer-on" and "technique
                // hammer-on no-attack" both give 0x80000001. The rest of the type is replaced, so
                // two technique words do not combine. A word that is neither a known name nor a
                // number fails in Word32.
                s.techniqueType = (s.techniqueType & kNoAttackBit) |
                                  (known != kTechniques.end() ? known->second : Word32(name));
            } else if (word == "no-attack") {
                s.techniqueType |= kNoAttackBit;
            } else if (word == "from") {
                s.firstNote = Byte(next(word));
            } else if (word == "to") {
                s.secondNote = Byte(next(word));
            } else if (word == "byte14") {
                s.byte14 = Byte(next(word));
            } else if (word == "byte15") {
                s.byte15 = Byte(next(word));
            } else if (word == "time") {
                s.techniqueTime = Word32(next(word));
            } else if (word == "duration") {
                s.duration = Word32(next(word));
            } else {
                Fail("unknown string field: " + word);
            }
        }
    }

    // The stored byte of a bend: 0 stays 0, 1 to 11 are stored one higher, from 13 on as they are.
    uint8_t BendByte(uint64_t bend) const {
        // 12 is refused because a bend of 11 already takes the stored byte 12, and the two could
        // not be told apart. A bend of 2 is stored as 3, one of 14 as 14.
        if (bend == 12 || bend > 255) {
            Fail("a bend of " + std::to_string(bend) + " cannot be stored");
        }
        return static_cast<uint8_t>(bend >= 1 && bend <= 11 ? bend + 1 : bend);
    }

    std::istringstream input_;
    int line_ = 0;
    Song song_;
};

}  // namespace

// Uses a new Parser for each call, since its stream, line count and song carry over from line to
// line. Empty text yields a Song with its default values.
Song ParseDescription(const std::string& text) {
    return Parser(text).Run();
}

}  // namespace songwriter
