/*
 * Builds small checkerboard pictures, passes them to BitmapImage as files or as bytes in memory,
 * and compares the sizes, path parts and error codes that come back. The last test draws such a
 * picture with one colour left out and works out every target pixel independently. Files live in
 * temporary folders, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>

#include "engine/base/BitmapImage.h"
#include "engine/base/DrawTransparentBitmap.h"
#include "engine/base/TwErrors.h"

namespace {

// Green where x + y is even, magenta where it is odd: (0, 0) is green and (1, 0) is magenta.
// Magenta later serves as the transparent colour.
QImage Checker(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 255) : qRgb(0, 128, 0));
        }
    }
    return image;
}

}  // namespace

TEST(BitmapImageTest, LoadsFromFolderAndNameWithOneSeparator) {
    QTemporaryDir dir;
    ASSERT_TRUE(Checker(6, 4).save(dir.filePath("pick.bmp"), "BMP"));
    const std::string folder = dir.path().toStdString();
    // The same folder without and with a closing slash must lead to the same file.
    for (const std::string& withEnd : {folder, folder + "/"}) {
        BitmapImage image;
        FilePath path;
        path.Set(withEnd, "pick.bmp");
        ASSERT_EQ(image.SetPathAndLoad(path), twerr::Success) << withEnd;
        EXPECT_EQ(image.Width(), 6);
        EXPECT_EQ(image.Height(), 4);
        EXPECT_EQ(image.path.stem, "pick");
        EXPECT_GT(image.BytesPerRow(), 0);
    }

    BitmapImage image;
    // One image goes through both failures and must stay unloaded. Release() then reports false,
    // as there is nothing to free.
    EXPECT_EQ(image.LoadFile(""), twerr::BadPathName);
    EXPECT_EQ(image.LoadFile(folder + "/missing.bmp"), twerr::FileNotFound);
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_FALSE(image.Release());

    FilePath path(folder + "/pick.bmp");
    // Assign() takes over the path and reads the picture's size, but keeps no pixels: the width is
    // known while IsLoaded() stays false.
    EXPECT_EQ(image.Assign(path), twerr::Success);
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.Width(), 6);
}

TEST(BitmapImageTest, RefusesMalformedAndOversizedBitmapData) {
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        Checker(3, 3).save(&buffer, "BMP");
    }
    BitmapImage image;
    EXPECT_EQ(image.LoadBmpData(bmp, FilePath("/p/1.bmp")), twerr::Success);
    EXPECT_EQ(image.path.name, "1.bmp");

    // The copy gets its own bytes at the first data() call, so the good data stays intact for the
    // truncated case below.
    QByteArray huge = bmp;
    const int32_t side = 100000;
    // A bitmap's width lies at byte 18, after the 14-byte file header and a 4-byte size, and its
    // height at byte 22. The header now claims 100000 x 100000 pixels over the data of a 3 x 3
    // picture.
    std::memcpy(huge.data() + 18, &side, 4);
    std::memcpy(huge.data() + 22, &side, 4);
    EXPECT_EQ(image.LoadBmpData(huge, FilePath()), twerr::FileNotFound);
    // Twenty bytes end in the middle of the width field.
    EXPECT_EQ(image.LoadBmpData(bmp.left(20), FilePath()), twerr::FileNotFound);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Checker(3, 3).save(&buffer, "PNG");
    }
    // A valid picture in another format is refused too, with the same code.
    EXPECT_EQ(image.LoadBmpData(png, FilePath()), twerr::FileNotFound);
}

TEST(BitmapImageTest, MoveToHandsOverPictureSizesAndPoints) {
    QTemporaryDir dir;
    ASSERT_TRUE(Checker(5, 2).save(dir.filePath("a.bmp"), "BMP"));
    BitmapImage from;
    ASSERT_EQ(from.LoadFile(dir.filePath("a.bmp").toStdString()), twerr::Success);
    from.pegHigh = {1, 2};
    from.fret12Low = {3, 4};
    BitmapImage to;
    from.MoveTo(to);
    // The source gives up its picture, so two images never hold it at once.
    EXPECT_FALSE(from.IsLoaded());
    EXPECT_TRUE(to.IsLoaded());
    EXPECT_EQ(to.Width(), 5);
    EXPECT_EQ(to.pegHigh, IntPoint(1, 2));
    EXPECT_EQ(to.fret12Low, IntPoint(3, 4));
    EXPECT_EQ(to.path.name, "a.bmp");
}

TEST(DrawTransparentBitmapTest, KeyColouredPixelsLeaveTheTargetUnchanged) {
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(qRgb(10, 20, 30));
    const QImage bitmap = Checker(8, 8);
    {
        QPainter painter(&target);
        // The 4 x 4 area at (2, 3) is filled from bitmap position (1, 0). Target (2, 3) thus takes
        // the magenta (1, 0) and keeps its old colour, while (3, 3) takes the green (2, 0).
        DrawTransparentBitmap(painter, 2, 3, 4, 4, bitmap, 1, 0, qRgb(255, 0, 255));
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
            // Maps the target pixel back into the bitmap and applies the odd-sum rule of
            // Checker().
            const bool key = inside && ((x - 2 + 1) + (y - 3)) % 2 == 1;
            const QRgb expected = inside && !key ? qRgb(0, 128, 0) : qRgb(10, 20, 30);
            EXPECT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
    }
}
