// The Pick View as the running player shows it: the strings lie on the pick guitar's picture and end where
// the picture ends, whichever way the guitar is held and whichever picture the zoom picks.

#include <gtest/gtest.h>

#include "BarsFixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>

#include "CTwAnimationWnd.h"
#include "CTwMainFrame.h"
#include "CTwPickBar.h"
#include "PlayerFixture.h"
#include "engine/fretboard/GuitarString.h"
#include "engine/fretboard/TwFretboard.h"
#include "engine/guitars/TwGuitarDef.h"
#include "engine/guitars/TwGuitarView.h"

namespace {

bool IsStringGrey(QRgb pixel) {
    return std::abs(qRed(pixel) - 102) <= 12 && std::abs(qGreen(pixel) - 102) <= 12 &&
           std::abs(qBlue(pixel) - 102) <= 12;
}

// The green of a sounding open string, also a few fade steps on.
bool IsSoundingGreen(QRgb pixel) {
    return qGreen(pixel) - std::max(qRed(pixel), qBlue(pixel)) > 60;
}

// The pick guitar seen from the other side: every picture mirrored left to right, with its points.
std::unique_ptr<TwGuitarView> Mirrored(const TwGuitarView& view, const QString& folder) {
    auto mirrored = std::make_unique<TwGuitarView>();
    mirrored->bridgeValue = view.bridgeValue;
    mirrored->fretPositions = view.fretPositions;
    int index = 0;
    for (const auto& candidate : view.candidates) {
        const QImage picture(QString::fromStdString(candidate->path.Joined()));
        if (picture.isNull()) {
            return nullptr;
        }
        const QString file = folder + QStringLiteral("/Left_%1.bmp").arg(index++);
        picture.mirrored(true, false).save(file, "BMP");
        auto left = std::make_unique<BitmapImage>();
        if (left->Assign(FilePath(file.toStdString())) != 0) {
            return nullptr;
        }
        const auto mirror = [&picture](IntPoint p) { return IntPoint(picture.width() - 1 - p.x, p.y); };
        left->pegHigh = mirror(candidate->pegHigh);
        left->pegLow = mirror(candidate->pegLow);
        left->fret12High = mirror(candidate->fret12High);
        left->fret12Low = mirror(candidate->fret12Low);
        mirrored->candidates.push_back(std::move(left));
    }
    return mirrored;
}

}  // namespace

TEST_F(PlayerTest, PickViewStringsEndWhereTheGuitarPictureEnds) {
    ASSERT_TRUE(Start({installation.WriteSong("even.tws", EvenSong(4))}));
    Frame()->show();
    auto* pickView = qobject_cast<CTwPickBar*>(Frame()->PickViewBar());
    ASSERT_NE(pickView, nullptr);
    CTwAnimationWnd* wnd = pickView->AnimationWnd();
    auto* fretboard = dynamic_cast<TwFretboard*>(wnd->Animation());
    ASSERT_NE(fretboard, nullptr);
    const TwGuitarDef* guitar = wnd->GuitarDef();
    TwGuitarView* rightHanded = wnd->GuitarView();
    ASSERT_NE(guitar, nullptr);
    ASSERT_NE(rightHanded, nullptr);
    QTemporaryDir folder;
    const std::unique_ptr<TwGuitarView> leftHanded = Mirrored(*rightHanded, folder.path());
    ASSERT_NE(leftHanded, nullptr);
    // The window goes back to the shipped pictures before the mirrored ones go.
    struct Restore {
        CTwAnimationWnd* wnd;
        const TwGuitarDef* guitar;
        TwGuitarView* view;
        ~Restore() { wnd->SetGuitarView(guitar, view); }
    } restore{wnd, guitar, rightHanded};

    const struct {
        const char* hand;
        TwGuitarView* view;
    } hands[] = {{"right-handed", rightHanded}, {"left-handed", leftHanded.get()}};
    // Larger than the picture on every side, larger than a smaller picture, and smaller than the picture.
    const QSize sizes[] = {{560, 300}, {400, 220}, {200, 100}};
    const int zooms[] = {TwGuitarView::PictureSize, TwGuitarView::PartialNeck, TwGuitarView::FullNeck};
    for (const auto& hand : hands) {
        for (const QSize& size : sizes) {
            for (int zoom : zooms) {
                const std::string where = std::string(hand.hand) + " " + std::to_string(size.width()) + "x" +
                                          std::to_string(size.height()) + " zoom " + std::to_string(zoom);
                // Sized as a user drags the floating bar's edge, until its layout gives the window the size.
                const auto sized = [&] {
                    if (wnd->size() != size) {
                        pickView->resize(pickView->size() + size - wnd->size());
                    }
                    return wnd->size() == size;
                };
                WAIT_UNTIL(sized(), 2000);
                ASSERT_EQ(hand.view->SelectImage(size.width(), size.height(), zoom), 0) << where;
                wnd->SetGuitarView(guitar, hand.view);
                // Open strings 0, 2 and 4 sound green; the others lie grey.
                for (int s = 0; s < TwFretboard::kStringCount; s += 2) {
                    fretboard->String(s).Strike(fretboard->FretPoint(s, 0), true);
                }
                const QImage shown = wnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(shown.size(), size) << where;

                const IntRect area = fretboard->PictureArea();
                const QRect picture(area.x, area.y, area.width, area.height);
                ASSERT_FALSE(picture.isEmpty()) << where;
                int stray = 0;
                for (int y = 0; y < shown.height(); ++y) {
                    for (int x = 0; x < shown.width(); ++x) {
                        const QRgb pixel = shown.pixel(x, y);
                        if (!picture.contains(x, y) && pixel != qRgb(255, 255, 255) &&
                            pixel != qRgb(0, 0, 0)) {
                            ++stray;
                        }
                    }
                }
                EXPECT_EQ(stray, 0) << "drawn outside the guitar picture " << where;

                // Where a string crosses the window within the picture, it is drawn all along.
                const IntPoint origin = fretboard->DrawingOrigin();
                int checked = 0;
                for (int s = 0; s < TwFretboard::kStringCount; ++s) {
                    const IntPoint nut = fretboard->FretPoint(s, 0);
                    const IntPoint end = fretboard->FretPoint(s, guitar->numFrets + 1);
                    const auto drawn = s % 2 == 0 ? IsSoundingGreen : IsStringGrey;
                    int missing = 0;
                    for (int x = picture.left() + 2; x < picture.right() - 2; x += 7) {
                        const double along = static_cast<double>(x - origin.x - nut.x) / (end.x - nut.x);
                        const int y = static_cast<int>(origin.y + nut.y + along * (end.y - nut.y));
                        if (y < picture.top() + 3 || y > picture.bottom() - 3) {
                            continue;
                        }
                        bool found = false;
                        for (int dy = -3; dy <= 3 && !found; ++dy) {
                            found = drawn(shown.pixel(x, y + dy));
                        }
                        missing += found ? 0 : 1;
                        ++checked;
                    }
                    EXPECT_EQ(missing, 0) << "string " << s << " has gaps " << where;
                }
                EXPECT_GT(checked, 4 * 20) << where;
            }
        }
    }
}
