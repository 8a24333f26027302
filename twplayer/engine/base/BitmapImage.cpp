/*
 * Decodes pictures from a file or from bytes in memory and keeps the image with its size, depth
 * and row length. The file calls all end in Load; both sources pass through ReadBounded and then
 * TakeImage, which fills the fields from the decoded image. Release drops the image alone, so path
 * and sizes stay readable after it, and Assign depends on that.
 */
#include "BitmapImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QtDebug>

#include "TwErrors.h"

namespace {

// Reads a picture only after its header showed a size within bounds.
QImage ReadBounded(QImageReader& reader) {
    const QSize size = reader.size();
    // A reader that cannot tell the size from the header gives an invalid one, refused like a side
    // of 8193. The null image returned here becomes an error code in TakeImage.
    if (!size.isValid() || size.width() > BitmapImage::kMaxSide || size.height() > BitmapImage::kMaxSide) {
        return QImage();
    }
    return reader.read();
}

}  // namespace

long BitmapImage::TakeImage(const QImage& image) {
    if (image.isNull()) {
        return twerr::FileNotFound;
    }
    image_ = image;
    width_ = image.width();
    height_ = image.height();
    bytesPerRow_ = static_cast<int32_t>(image.bytesPerLine());
    planes_ = 1;
    bitsPerPixel_ = image.depth();
    return twerr::Success;
}

long BitmapImage::Load() {
    Release();
    const std::string full = path.Joined();
    if (full.empty()) {
        return twerr::BadPathName;
    }
    QFile file(QFile::decodeName(full.c_str()));
    QImage image;
    // A file that is too large or cannot be opened leaves the image null, so it ends in the same
    // error as one that cannot be decoded.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxFileBytes) {
        QImageReader reader(&file);
        image = ReadBounded(reader);
    }
    const long result = TakeImage(image);
    if (result != twerr::Success) {
        qDebug() << "LoadImage failed" << twerr::ErrorText(result);
    }
    return result;
}

long BitmapImage::LoadFile(const std::string& fullPath) {
    path.SetPath(fullPath);
    return Load();
}

long BitmapImage::SetPathAndLoad(const FilePath& newPath) {
    path = newPath;
    return Load();
}

long BitmapImage::Assign(const FilePath& newPath) {
    const long result = SetPathAndLoad(newPath);
    Release();
    return result;
}

long BitmapImage::LoadBmpData(const QByteArray& data, const FilePath& newPath) {
    Release();
    path = newPath;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return TakeImage(ReadBounded(reader));
}

bool BitmapImage::Release() {
    const bool had = !image_.isNull();
    image_ = QImage();
    return had;
}

void BitmapImage::MoveTo(BitmapImage& other) {
    other.Release();
    // Only the image leaves this object; path, sizes and points are copied and stay here too.
    other.image_ = std::move(image_);
    image_ = QImage();
    other.path = path;
    other.width_ = width_;
    other.height_ = height_;
    other.bytesPerRow_ = bytesPerRow_;
    other.planes_ = planes_;
    other.bitsPerPixel_ = bitsPerPixel_;
    other.pegHigh = pegHigh;
    other.pegLow = pegLow;
    other.fret12High = fret12High;
    other.fret12Low = fret12Low;
}
