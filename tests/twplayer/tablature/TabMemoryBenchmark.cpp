// What reading a tablature file costs at its peak in memory, and in time: the heap the reader holds above
// what was in use before it began. The files: ten million empty lines (far beyond any tab), a million and
// the largest file the reader takes (1 MiB) of empty lines, as many one-letter lines, rows of one-note
// blocks drawn side by side, and a long tab of six-line blocks as people write them (about 150 KB). Every
// file the reader takes should read in well under a second and under 64 MB. Every allocation through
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
    std::string text;
    while (text.size() + 2 <= static_cast<size_t>(TwTabReader::kMaxFileBytes)) {
        text += "x\n";
    }
    static const std::string path = Written("letters-1MiB.tab", text);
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

}  // namespace

BENCHMARK_MAIN();
