#pragma once

#include <QImage>

#include <cstdint>

#include "FilePath.h"
#include "IntPoint.h"

class QByteArray;

// A picture loaded from a file, with its size and the four reference points a guitar picture carries.
// Results are the player's error codes (0 success).
class BitmapImage {
public:
    // Pictures larger than this on either side are refused, whatever the file claims.
    static constexpr int kMaxSide = 8192;
    // Files larger than this are refused before they are read.
    static constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

    BitmapImage() = default;
    ~BitmapImage() = default;
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    // Loads the file of the current path (folder and name): 161 for an empty path, 2 when the file is not a
    // picture that can be loaded.
    long Load();
    long LoadFile(const std::string& fullPath);
    long SetPathAndLoad(const FilePath& path);
    // Loads to learn the size, then lets the picture go.
    long Assign(const FilePath& path);
    // Takes a Windows bitmap from memory (as stored in a song) and records the path it was written to.
    long LoadBmpData(const QByteArray& data, const FilePath& path);
    // Lets the picture go; false when there was none.
    bool Release();
    // The other image lets its own picture go and takes over this one's picture, path, sizes and points.
    void MoveTo(BitmapImage& other);

    bool IsLoaded() const { return !image_.isNull(); }
    const QImage& Image() const { return image_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t BytesPerRow() const { return bytesPerRow_; }
    int32_t Planes() const { return planes_; }
    int32_t BitsPerPixel() const { return bitsPerPixel_; }

    FilePath path;
    IntPoint pegHigh;
    IntPoint pegLow;
    IntPoint fret12High;
    IntPoint fret12Low;

private:
    long TakeImage(const QImage& image);

    QImage image_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bytesPerRow_ = 0;
    int32_t planes_ = 0;
    int32_t bitsPerPixel_ = 0;
};
