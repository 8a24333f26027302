#pragma once

#include <string>
#include <vector>

#include "GuitarPicture.h"
#include "GuitarStyle.h"

namespace KorvaneXML {
class Node;
}

// Writes a guitar's pictures and its definition file into a folder, as the player's definition reader reads
// them: one definition file per guitar, and per picture set one picture in each of several sizes.
class GuitarDefWriter {
public:
    // Sizes of the neck pictures; the first is loaded at once and also serves as the background.
    static const std::vector<double> kNeckScales;
    static const std::vector<double> kPickScales;

    explicit GuitarDefWriter(std::string folder);

    bool WriteGuitar(const GuitarStyle& style);
    bool WritePickGuitar(const GuitarStyle& style);

    // What went wrong with the last write that failed.
    const std::string& Error() const { return error_; }

private:
    struct Candidate {
        std::string fileName;
        GuitarPicture picture;
    };
    struct View {
        std::string name;
        std::vector<Candidate> candidates;
    };

    bool Write(const GuitarStyle& style, bool pickGuitar, const std::vector<View>& views);
    static void AddCandidate(KorvaneXML::Node& list, const Candidate& candidate);
    static std::string PictureName(const GuitarStyle& style, const std::string& view, double scale);

    std::string folder_;
    std::string error_;
};
