#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BitmapImage.h"

// One picture set of a guitar: the background picture and several candidate foreground pictures of the same
// neck in different sizes, each with its four reference points. The candidates know only their file, size and
// points; the chosen one is loaded as the foreground.
class TwGuitarView {
public:
    // How `SelectImage` measures a candidate against the window.
    enum ZoomType : int32_t { PartialNeck = 0, FullNeck = 1, PictureSize = 2 };

    TwGuitarView();
    virtual ~TwGuitarView();
    TwGuitarView(const TwGuitarView&) = delete;
    TwGuitarView& operator=(const TwGuitarView&) = delete;

    // Loads the candidate that fits the window best as the foreground: 0 when a foreground is loaded
    // afterwards, 160 without candidates, 8 when no picture could be loaded.
    long SelectImage(int32_t windowWidth, int32_t windowHeight, int32_t zoomType);

    // The box a candidate needs in the window for a zoom type: the picture's size for `PictureSize`,
    // otherwise the rectangle spanned by its four points, grown by half for `FullNeck` and cut by a quarter
    // for `PartialNeck`.
    static void CandidateBox(const BitmapImage& candidate, int32_t zoomType, int64_t& width, int64_t& height);

    BitmapImage foreground;
    BitmapImage background;
    int32_t zoom = -1;
    std::string descriptiveName;
    std::vector<double> fretPositions;
    double bridgeValue = 1.0;
    std::vector<std::unique_ptr<BitmapImage>> candidates;
};
