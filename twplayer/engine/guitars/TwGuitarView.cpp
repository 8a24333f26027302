/*
 * Chooses the candidate picture with the largest box that still fits the window and loads it as
 * the foreground, falling back to the former picture when loading fails.
 */
#include "TwGuitarView.h"

#include "engine/base/IntRect.h"
#include "engine/base/TwErrors.h"

TwGuitarView::TwGuitarView() = default;

TwGuitarView::~TwGuitarView() = default;

void TwGuitarView::CandidateBox(const BitmapImage& candidate, int32_t zoomType, int64_t& width,
                                int64_t& height) {
    if (zoomType == PictureSize) {
        width = candidate.Width();
        height = candidate.Height();
        return;
    }
    IntRect box = IntRect::FromPoint(candidate.pegHigh);
    box.Include(candidate.pegLow);
    box.Include(candidate.fret12High);
    box.Include(candidate.fret12Low);
    width = box.width;
    height = box.height;
    if (zoomType == FullNeck) {
        // Multiplying before dividing limits rounding loss: a width of 201 becomes 301 here and
        // 150 for PartialNeck.
        width = width * 3 / 2;
        height = height * 3 / 2;
    } else if (zoomType == PartialNeck) {
        width = width * 3 / 4;
        height = height * 3 / 4;
    }
}

long TwGuitarView::SelectImage(int32_t windowWidth, int32_t windowHeight, int32_t zoomType) {
    if (candidates.empty()) {
        return twerr::BadArguments;
    }
    const BitmapImage* chosen = candidates.front().get();
    // Starting at -1 lets even a box of zero area win. On equal areas the earlier candidate stays,
    // and when none fits the first one is used.
    int64_t chosenArea = -1;
    for (const auto& candidate : candidates) {
        int64_t width = 0;
        int64_t height = 0;
        CandidateBox(*candidate, zoomType, width, height);
        if (width <= windowWidth && height <= windowHeight && width * height > chosenArea) {
            chosen = candidate.get();
            chosenArea = width * height;
        }
    }

    // The current picture is moved aside before loading, so it can be put back on failure.
    BitmapImage previous;
    foreground.MoveTo(previous);
    foreground.pegHigh = chosen->pegHigh;
    foreground.pegLow = chosen->pegLow;
    foreground.fret12High = chosen->fret12High;
    foreground.fret12Low = chosen->fret12Low;
    if (foreground.SetPathAndLoad(chosen->path) != twerr::Success) {
        if (previous.IsLoaded()) {
            previous.MoveTo(foreground);
        } else {
            foreground.SetPathAndLoad(chosen->path);
        }
    }
    // Success therefore also covers a failed load after which the former picture was restored.
    return foreground.IsLoaded() ? twerr::Success : twerr::NotEnoughMemory;
}
