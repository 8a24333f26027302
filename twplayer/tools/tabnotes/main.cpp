// tabnotes: prints the notes the tablature reader strikes in each file.
//   tabnotes [--summary] [--out DIR] PATH...
// A PATH that is a folder stands for the files in it, in the order of their names.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/song/TwFrame.h"
#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

namespace fs = std::filesystem;

namespace {

// The pitch names line stops here; the event lines below it hold every note.
constexpr size_t kNamedPitches = 48;

// What one file yielded. When opened is false the other fields keep their defaults, so the
// printing functions work on it unchanged and show zero counts.
struct FileNotes {
    std::string name;
    bool opened = false;
    bool complete = false;
    int skipped = 0;
    // One line per event with notes: "tick: string=note ...", strings counted from 1 (the highest).
    std::vector<std::string> events;
    // The same notes as in events, in the same order but without ticks or strings; its size is the
    // note count.
    std::vector<int32_t> pitches;
};

// Needs a note of 0 or more, since the remainder is an array index. Note 64 gives 64 % 12 = 4 and
// 64 / 12 - 1 = 4, so "E4"; 60 is "C4".
std::string PitchName(int32_t note) {
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return kNames[note % 12] + std::to_string(note / 12 - 1);
}

// Reads a file through TwTabReader and flattens its sections and frames in stored order. An
// incomplete read isn't discarded: the notes found in the song by then are still listed.
FileNotes ReadNotes(const fs::path& path) {
    FileNotes result;
    result.name = path.filename().string();
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file) {
        return result;
    }
    result.opened = true;
    auto song = std::make_unique<TwSong>(6);
    TwTabReader reader;
    result.complete = reader.Read(*song, file);
    result.skipped = reader.SkippedBlocks();
    std::fclose(file);
    for (const auto& section : song->sections) {
        for (const auto& frame : section->frames) {
            std::string line;
            for (int s = 0; s < frame->StringCount(); ++s) {
                // A note of 0 means nothing is struck on that string, so it is left out. A frame
                // at tick 8 with 64 on the first string and 55 on the third becomes "8: 1=64
                // 3=55".
                if (const int32_t note = frame->String(s).note) {
                    line += " " + std::to_string(s + 1) + "=" + std::to_string(note);
                    result.pitches.push_back(note);
                }
            }
            // A frame without notes makes no event, so the event count can be lower than the frame
            // count.
            if (!line.empty()) {
                result.events.push_back(std::to_string(frame->startTick) + ":" + line);
            }
        }
    }
    return result;
}

// A short fingerprint of the event lines, so that two runs can be told apart at a glance.
std::string EventsHash(const std::vector<std::string>& events) {
    uint32_t hash = 2166136261u;  // 32-bit FNV-1a
    for (const auto& line : events) {
        // The line break is hashed too, so moving text from one line to the next changes the
        // result. With no events the hash stays at its start value, 811c9dc5.
        for (const char c : line + "\n") {
            // The cast keeps a byte above 127 from being sign-extended where char is signed, which
            // would change the hash between platforms.
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
    }
    // Eight hex digits and the closing zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

// An unopened file has no read result, so its state is one word without a skipped count.
std::string ReadState(const FileNotes& notes) {
    if (!notes.opened) {
        return "unreadable";
    }
    return std::string(notes.complete ? "complete" : "incomplete") +
           " skipped=" + std::to_string(notes.skipped);
}

std::string SummaryLine(const FileNotes& notes) {
    return notes.name + " " + ReadState(notes) + " events=" + std::to_string(notes.events.size()) +
           " notes=" + std::to_string(notes.pitches.size()) + " hash=" + EventsHash(notes.events);
}

// The full report for one file. It takes any stream, so main uses it for standard output and for
// the files of --out alike.
void WriteBlock(std::ostream& out, const FileNotes& notes) {
    out << "file: " << notes.name << "\n";
    out << "read: " << ReadState(notes) << "\n";
    out << "events: " << notes.events.size() << " notes: " << notes.pitches.size()
        << " hash: " << EventsHash(notes.events) << "\n";
    out << "pitches:";
    for (size_t i = 0; i < std::min(notes.pitches.size(), kNamedPitches); ++i) {
        out << " " << PitchName(notes.pitches[i]);
    }
    out << (notes.pitches.size() > kNamedPitches ? " ...\n" : "\n");
    for (const auto& line : notes.events) {
        out << line << "\n";
    }
}

// Replaces each folder by its regular files, at the folder's place among the arguments; subfolders
// are not entered. A path that doesn't exist is kept, so that main reports it when opening fails.
std::vector<fs::path> TabPaths(const std::vector<std::string>& arguments) {
    std::vector<fs::path> paths;
    for (const auto& argument : arguments) {
        if (!fs::is_directory(argument)) {
            paths.emplace_back(argument);
            continue;
        }
        std::vector<fs::path> inFolder;
        for (const auto& entry : fs::directory_iterator(argument)) {
            if (entry.is_regular_file()) {
                inFolder.push_back(entry.path());
            }
        }
        // directory_iterator gives no fixed order; sorting keeps the output of two runs
        // comparable.
        std::sort(inFolder.begin(), inFolder.end());
        paths.insert(paths.end(), inFolder.begin(), inFolder.end());
    }
    return paths;
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--summary] [--out DIR] PATH...\n"
                 "  prints each tab's notes; --summary one line per tab; --out DIR writes each tab's\n"
                 "  notes to DIR/NAME.txt and prints the summary lines\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool summary = false;
    std::string outDir;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--summary") {
            summary = true;
        } else if (argument == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return Usage(argv[0]);
        } else {
            arguments.push_back(argument);
        }
    }
    if (arguments.empty()) {
        return Usage(argv[0]);
    }
    if (!outDir.empty()) {
        fs::create_directories(outDir);
    }
    int failures = 0;
    for (const auto& path : TabPaths(arguments)) {
        const FileNotes notes = ReadNotes(path);
        // Counted as a failure, but the loop goes on: the file still gets its report or summary
        // line, marked unreadable.
        if (!notes.opened) {
            std::fprintf(stderr, "%s: cannot be opened\n", path.string().c_str());
            ++failures;
        }
        if (!outDir.empty()) {
            std::ofstream out(fs::path(outDir) / (notes.name + ".txt"));
            WriteBlock(out, notes);
            // Also true when the stream could not be opened, since the writes to it then fail.
            if (!out) {
                std::fprintf(stderr, "%s: cannot be written in %s\n", notes.name.c_str(), outDir.c_str());
                ++failures;
            }
        }
        if (summary || !outDir.empty()) {
            std::cout << SummaryLine(notes) << "\n";
        } else {
            WriteBlock(std::cout, notes);
            std::cout << "\n";
        }
    }
    // Incomplete reads and skipped blocks show only in the text; the exit code reflects files that
    // could not be opened or written.
    return failures ? 1 : 0;
}
