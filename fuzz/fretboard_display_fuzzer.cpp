// Loads arbitrary bytes as a song file into the player's engine and shows every event on an animated
// fretboard, as the main view does while playing: constellation and section from the song's frames, each
// event shown with a few timer ticks after it, in step mode or not, on an ordinary or a pick guitar, painted
// now and then. Song values (frets, fingers, techniques, notes, durations, bends) reach the layout's grids
// and the strings' frame counts unchecked by the reader, so none of them may lead outside a grid or overflow.
// Seeds: the fretboard lesson and the song loader's corpus.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSong.h"
#include "engine/TwEngine.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/base/FilePath.h"
#include "engine/fretboard/TwFretboard.h"
#include "engine/fretboard/UpdateRegion.h"
#include "engine/guitars/TwGuitarView.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 160;

// A neck picture wider than the window, so the fretboard scrolls.
TwGuitarView& View() {
    static TwGuitarView* view = [] {
        auto* made = new TwGuitarView;
        QImage picture(900, 140, QImage::Format_RGB32);
        picture.fill(QColor(60, 40, 30));
        const std::string path = fuzz::ScratchFolder() + "neck.bmp";
        picture.save(QString::fromStdString(path), "BMP");
        made->foreground.LoadFile(path);
        made->foreground.pegHigh = IntPoint(60, 50);
        made->foreground.pegLow = IntPoint(60, 90);
        made->foreground.fret12High = IntPoint(460, 45);
        made->foreground.fret12Low = IntPoint(460, 95);
        return made;
    }();
    return *view;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    View();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint8_t options = data[0];
    const std::string path = fuzz::WriteInput("song.tws", data + 1, size - 1);
    if (path.empty()) {
        return 0;
    }
    static TwEngine engine("", "*.tws", "", "*.xml", "", "*.*");
    if (engine.LoadSong(FilePath(path)) != 0) {
        return 0;
    }
    engine.stepMode = (options & 1) != 0;

    UpdateRegion region;
    region.SetClientSize(kWidth, kHeight);
    CTwWin32Platform context;
    context.width = kWidth;
    context.height = kHeight;
    TwFretboard fretboard(nullptr, nullptr, &region);
    const int32_t frets = (options >> 1) & 1 ? 12 : 24;
    const int32_t kind = (options >> 2) & 1 ? TwAnimation::kPickGuitar : TwAnimation::kOrdinaryGuitar;
    fretboard.Attach(&View(), &context, frets, kind);
    fretboard.SetStepLength((options >> 3) & 1 ? 1.5 : engine.GetStepLength());

    std::vector<TwFrame*> frames;
    engine.CollectFrames(frames, 0, 0);
    fretboard.SetConstellation(frames);
    if (!frames.empty()) {
        fretboard.SetSection(frames.front());
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const int32_t count = std::min(engine.EventCount(), 300);
    for (int32_t event = 0; event < count; ++event) {
        engine.LoadEvent(event);
        fretboard.ShowEvent(&engine.eventInfo);
        for (int tick = 0; tick < 4; ++tick) {
            fretboard.OnTimer(0);
        }
        if (event % 32 == 0 || event + 1 == count) {
            QPainter painter(&image);
            context.deviceContext = &painter;
            fretboard.Paint(&context);
            context.deviceContext = nullptr;
        }
    }
    fretboard.ShowEvent(nullptr);
    fretboard.Reset();
    return 0;
}
