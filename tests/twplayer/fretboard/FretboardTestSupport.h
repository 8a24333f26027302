#pragma once

// Helpers of the fretboard tests and benchmark: the shipped guitars generated into a private folder, songs
// loaded into a real engine, and a fretboard attached to a recording window and painted into images.

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "engine/TwEngine.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/fretboard/TwFretboard.h"
#include "engine/fretboard/UpdateRegion.h"
#include "engine/guitars/TwGuitarDef.h"

// The guitars the generator ships, read back through the player's definition reader.
class GeneratedGuitars {
public:
    static GeneratedGuitars& Instance();
    // "SunburstAcoustic", "CherrySolidBody" or "AcousticPickingHand".
    TwGuitarDef& Guitar(const std::string& stem);

private:
    GeneratedGuitars();
    QTemporaryDir folder_;
    std::vector<std::pair<std::string, std::unique_ptr<TwGuitarDef>>> guitars_;
};

// A song file written from a description (or a fixture), loaded into an engine.
class LoadedSong {
public:
    explicit LoadedSong(const std::string& description);
    static std::unique_ptr<LoadedSong> Fixture(const char* stem);

    int32_t EventCount() const { return engine_->EventCount(); }
    // The engine's record for the event, in steps.
    const EventInfo* Event(int index);
    TwEngine& Engine() { return *engine_; }

private:
    LoadedSong() = default;
    void Load(const std::string& path);

    QTemporaryDir dir_;
    std::unique_ptr<TwEngine> engine_;
};

// Keeps the repaint events posted to it.
class RepaintRecorder : public QObject {
public:
    struct Repaint {
        QEvent::Type type;
        QRect rect;
        bool erase;
        bool wholeWindow;
        QObject* window;
    };

    // Delivers what was posted and hands it over.
    std::vector<Repaint> Take();

protected:
    bool event(QEvent* event) override;

private:
    std::vector<Repaint> repaints_;
};

// A fretboard in a window of its own size, without a timer: tests tick it by hand.
class FretboardHarness {
public:
    // Picks the guitar's first picture set's candidate for the window with the zoom type and attaches.
    FretboardHarness(TwGuitarDef& guitar, int width, int height, int zoomType = TwGuitarView::PictureSize,
                     size_t view = 0, MultimediaTimer* timer = nullptr);
    ~FretboardHarness();

    // A full paint into a new image.
    QImage Render();
    // Paints only the area into the image, as the window does for a dirty rectangle.
    void PaintArea(QImage& image, const QRect& area);
    void Tick(int count = 1);
    // Flushes and gives the areas posted since the last call.
    std::vector<QRect> Flushed();

    // Window coordinates of a picture point.
    QPoint Window(IntPoint picturePoint) const;
    QPoint FingerPixel(int string, int fret) const { return Window(fretboard->FingerPoint(string, fret)); }

    TwGuitarDef& guitar;
    TwGuitarView& view;
    UpdateRegion region;
    RepaintRecorder window;
    CTwWin32Platform context;
    std::unique_ptr<TwFretboard> fretboard;
};

// True when the pixel lies within `tolerance` of the colour in every channel.
bool Near(QRgb pixel, const QColor& colour, int tolerance = 12);
// True when some pixel within `radius` of the point is near the colour.
bool NearAround(const QImage& image, QPoint point, const QColor& colour, int radius = 1, int tolerance = 12);
// The point a fraction of the way from a to b.
QPoint Between(QPoint a, QPoint b, double fraction);
