// What reading a tablature file costs, for each shape of file named below: the time, and the peak of the heap
// the reader holds above what was in use before it began (peak_heap_MB). The files: ten million empty lines
// (far beyond any tab), a million and the largest file the reader takes (1 MiB) of empty lines, as many
// one-letter lines, rows of one-note blocks drawn side by side, a long tab of six-line blocks as people write
// them (about 150 KB), 1 MiB of long lines of dashes, and as much of long lines drawn with "~": dashes and
// named strings holding a note, and vibrato marks alone; and as much of long runs of one technique letter
// ("x", "h", "p", "b", "r") between dashes, on named strings and on bare ones. The reader is meant to take
// every shape within a small factor of the time of the same-sized file of dashes. Every allocation through
// operator new is counted, so the figure is exact whatever the build's allocator.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

namespace {

std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* Allocate(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    const size_t live = gLive += malloc_usable_size(block);
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void Release(void* block) {
    if (block) {
        gLive -= malloc_usable_size(block);
        std::free(block);
    }
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, size_t) noexcept {
    Release(block);
}

namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

std::string Written(const char* name, const std::string& text) {
    const std::string path = Scratch().filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Copies of the block, as many as the largest file the reader takes holds.
std::string FileOf(const std::string& block) {
    std::string text;
    while (text.size() + block.size() <= static_cast<size_t>(TwTabReader::kMaxFileBytes)) {
        text += block;
    }
    return text;
}

// Six-line blocks of sixteenth notes, with a chord name and a blank line between them, up to the size.
std::string LongTab(size_t bytes) {
    std::string text = "A long made-up tab\n\n";
    static const char* const kNames[] = {"e", "B", "G", "D", "A", "E"};
    for (int block = 0; text.size() < bytes; ++block) {
        text += block % 2 ? "Am\n" : "C\n";
        for (int s = 0; s < 6; ++s) {
            std::string line = std::string(kNames[s]) + "|";
            for (int column = 0; column < 16; ++column) {
                line += (column + s + block) % 5 == 0 ? std::to_string((column + block) % 13) + "-" : "--";
            }
            text += line + "|\n";
        }
        text += "\n";
    }
    return text;
}

// Rows of six-line blocks of one note each, drawn side by side, a blank line between the rows.
std::string BlocksSideBySide(int rows, int blocks) {
    static const char* const kNames[] = {"e", "B", "G", "D", "A", "E"};
    std::string text;
    for (int row = 0; row < rows; ++row) {
        for (int s = 0; s < 6; ++s) {
            for (int block = 0; block < blocks; ++block) {
                text += std::string(kNames[s]) + "|" + (s == block % 6 ? "3" : "-") + "| ";
            }
            text += "\n";
        }
        text += "\n";
    }
    return text;
}

void ReadPeak(benchmark::State& state, const std::string& path) {
    long result = 0;
    size_t peak = 0;
    for (auto _ : state) {
        TwSong song(6);
        const size_t before = gLive.load();
        gPeak = before;
        TwTabReader reader;
        result = reader.ReadFile(song, path);
        peak = gPeak.load() - before;
        benchmark::DoNotOptimize(song);
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["result"] = static_cast<double>(result);
}

void BM_TenMillionEmptyLines(benchmark::State& state) {
    static const std::string path = Written("empty-10MB.tab", std::string(10'000'000, '\n'));
    ReadPeak(state, path);
}
BENCHMARK(BM_TenMillionEmptyLines)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OneMillionEmptyLines(benchmark::State& state) {
    static const std::string path = Written("empty-1MB.tab", std::string(1'000'000, '\n'));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMillionEmptyLines)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OneMiBOfLineEnds(benchmark::State& state) {
    static const std::string path =
        Written("line-ends-1MiB.tab", std::string(static_cast<size_t>(TwTabReader::kMaxFileBytes), '\n'));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfLineEnds)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OneMiBOfOneLetterLines(benchmark::State& state) {
    static const std::string path = Written("letters-1MiB.tab", FileOf("x\n"));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfOneLetterLines)->Iterations(1)->Unit(benchmark::kMillisecond);

// 28 rows of 680 blocks: about 670 KB.
void BM_BlocksSideBySide(benchmark::State& state) {
    static const std::string path = Written("side-by-side.tab", BlocksSideBySide(28, 680));
    ReadPeak(state, path);
}
BENCHMARK(BM_BlocksSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LongTab(benchmark::State& state) {
    static const std::string path = Written("long.tab", LongTab(150'000));
    ReadPeak(state, path);
}
BENCHMARK(BM_LongTab)->Iterations(3)->Unit(benchmark::kMillisecond);

// What the lines below are measured against: a dash and a thousand more.
void BM_OneMiBOfDashes(benchmark::State& state) {
    static const std::string path = Written("dashes-1MiB.tab", FileOf(std::string(1001, '-') + "\n"));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfDashes)->Iterations(1)->Unit(benchmark::kMillisecond);

// A dash held by a thousand "~".
void BM_OneMiBOfHeldDashes(benchmark::State& state) {
    static const std::string path =
        Written("held-dashes-1MiB.tab", FileOf("-" + std::string(1000, '~') + "\n"));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfHeldDashes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same held to the longest line the reader keeps.
void BM_OneMiBOfLongestHeldDashes(benchmark::State& state) {
    static const std::string path =
        Written("longest-held-dashes-1MiB.tab",
                FileOf("-" + std::string(TwTabReader::kMaxLineLength - 1, '~') + "\n"));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfLongestHeldDashes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Lines of vibrato marks alone, as long as the reader keeps: no "~" holds a note.
void BM_OneMiBOfVibratoLines(benchmark::State& state) {
    static const std::string path =
        Written("vibrato-1MiB.tab", FileOf(std::string(TwTabReader::kMaxLineLength, '~') + "\n"));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfVibratoLines)->Iterations(1)->Unit(benchmark::kMillisecond);

// Six named strings, each holding a note with 4,000 "~" up to its closing bar line, a blank line between
// the blocks.
void BM_OneMiBOfHeldNotes(benchmark::State& state) {
    std::string block;
    for (const char* name : {"e", "B", "G", "D", "A", "E"}) {
        block += std::string(name) + "|5" + std::string(4000, '~') + "|\n";
    }
    static const std::string path = Written("held-notes-1MiB.tab", FileOf(block + "\n"));
    ReadPeak(state, path);
}
BENCHMARK(BM_OneMiBOfHeldNotes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Strings drawn with a run of 4,000 of one technique letter between dashes, named ("e|-xxxx…-|") or bare
// ("|-hhhh…-|"), a blank line between the blocks; and the same strings drawn with dashes alone, which each is
// measured against.
void BM_OneMiBOfLetterRuns(benchmark::State& state, char letter, bool named) {
    std::string block;
    for (const char* name : {"e", "B", "G", "D", "A", "E"}) {
        block += (named ? std::string(name) : std::string()) + "|-" + std::string(4000, letter) + "-|\n";
    }
    const std::string path =
        Written((std::string("letters-") + (letter == '-' ? std::string("dash") : std::string(1, letter)) +
                 (named ? "-named" : "-bare") + ".tab")
                    .c_str(),
                FileOf(block + "\n"));
    ReadPeak(state, path);
}
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, named_dashes, '-', true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, bare_dashes, '-', false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, named_x, 'x', true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, bare_x, 'x', false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, named_h, 'h', true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, bare_h, 'h', false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, named_p, 'p', true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, bare_p, 'p', false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, named_b, 'b', true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, bare_b, 'b', false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, named_r, 'r', true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneMiBOfLetterRuns, bare_r, 'r', false)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
