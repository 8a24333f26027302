#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TwGuitarView.h"
#include "engine/base/FilePath.h"

// A guitar as its definition file describes it: names, frets, fret positions and its picture sets in file
// order.
class TwGuitarDef {
public:
    // The fretboard lays out at most this many frets (its grids end at fret 39, the string's far end after).
    static constexpr int32_t kMaxFrets = 38;

    TwGuitarDef();
    virtual ~TwGuitarDef();
    TwGuitarDef(const TwGuitarDef&) = delete;
    TwGuitarDef& operator=(const TwGuitarDef&) = delete;

    std::vector<std::unique_ptr<TwGuitarView>> views;
    std::string descriptiveName = "<No Name>";
    std::string suggestedPick;
    std::vector<double> fretPositions;
    double bridgeValue = 1.0;
    int32_t numFrets = 0;
    int32_t pickGuitar = 0;
};

// A loaded definition together with the file it came from.
struct GuitarDefEntry {
    FilePath path;
    TwGuitarDef def;
};
