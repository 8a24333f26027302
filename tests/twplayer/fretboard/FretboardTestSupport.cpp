/*
 * Supplies the fretboard tests with guitars, songs and a window to paint in. Guitars are generated
 * into a temporary folder and read back once per process, then shared; songs are written from a
 * text description or loaded from a fixture, and handed out event by event. The harness joins a
 * view, a region, a recording window and a fretboard, and lets a test advance time by calling the
 * timer method itself. Repaint requests reach the recorder as Qt events and are delivered when a
 * test asks for them. Small helpers compare colours and interpolate points.
 */
#include "FretboardTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "GuitarDefWriter.h"
#include "GuitarStyle.h"
#include "SongDescription.h"
#include "SongFileWriter.h"
#include "engine/base/PlayerFolders.h"
#include "engine/guitars/TwXMLParser.h"

GeneratedGuitars& GeneratedGuitars::Instance() {
    // Built on first use and kept until the process ends. Tests share the same guitar objects, so
    // a picture size chosen by one test is still selected in the next; each user has to call
    // SelectImage for itself.
    static GeneratedGuitars guitars;
    return guitars;
}

GeneratedGuitars::GeneratedGuitars() {
    const std::string folder = folder_.path().toStdString();
    GuitarDefWriter writer(folder);
    if (!writer.WritePickGuitar(ShippedPickGuitar())) {
        throw std::runtime_error(writer.Error());
    }
    std::vector<std::string> stems{ShippedPickGuitar().fileStem};
    for (const GuitarStyle& style : ShippedGuitars()) {
        if (!writer.WriteGuitar(style)) {
            throw std::runtime_error(writer.Error());
        }
        stems.push_back(style.fileStem);
    }
    TwXMLParser reader(folder);
    for (const std::string& stem : stems) {
        auto def = std::make_unique<TwGuitarDef>();
        if (reader.Load(FilePath(WithSeparator(folder) + stem + ".xml"), *def) != 0) {
            throw std::runtime_error("cannot read the generated guitar " + stem);
        }
        // The definition is held by pointer, so references returned by Guitar stay valid however
        // the list moves its entries.
        guitars_.emplace_back(stem, std::move(def));
    }
}

TwGuitarDef& GeneratedGuitars::Guitar(const std::string& stem) {
    for (auto& [name, def] : guitars_) {
        if (name == stem) {
            return *def;
        }
    }
    throw std::runtime_error("no generated guitar " + stem);
}

LoadedSong::LoadedSong(const std::string& description) {
    const QByteArray bytes = songwriter::WriteSongFile(songwriter::ParseDescription(description));
    const std::string path = dir_.filePath("song.tws").toStdString();
    QFile file(QString::fromStdString(path));
    // write returns the number of bytes written, or -1 on an error; both a failure and a short
    // write are refused here.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
    // Closing flushes the buffered bytes. The engine opens the file by its path and could
    // otherwise find it incomplete.
    file.close();
    Load(path);
}

std::unique_ptr<LoadedSong> LoadedSong::Fixture(const char* stem) {
    std::unique_ptr<LoadedSong> song(new LoadedSong());
    song->Load(std::string(FRETBOARD_SONG_DIR) + "/" + stem + ".tws");
    return song;
}

void LoadedSong::Load(const std::string& path) {
    const std::string folder = dir_.path().toStdString();
    // The engine's folders all point to this song's temporary directory, so it does not depend on
    // what is installed. A fixture is loaded by its full path and leaves that directory without a
    // song.
    engine_ = std::make_unique<TwEngine>(folder, "*.tws", folder, "*.xml", folder, "*.tws");
    if (engine_->LoadSong(FilePath(path)) != 0) {
        throw std::runtime_error("cannot load " + path);
    }
}

const EventInfo* LoadedSong::Event(int index) {
    // LoadEvent refills the engine's one eventInfo, so the pointer is the same for each index: a
    // later call changes what an earlier result shows, and the pointer ends with the song.
    engine_->LoadEvent(index);
    return &engine_->eventInfo;
}

std::vector<RepaintRecorder::Repaint> RepaintRecorder::Take() {
    // Delivers the waiting events to event below without an event loop. Qt requires this call on
    // the thread the recorder belongs to. The swap then leaves the list empty, so each repaint is
    // handed out once.
    QCoreApplication::sendPostedEvents(this);
    std::vector<Repaint> taken;
    taken.swap(repaints_);
    return taken;
}

bool RepaintRecorder::event(QEvent* event) {
    if (auto* repaint = dynamic_cast<RegionRepaintEvent*>(event)) {
        repaints_.push_back(
            {repaint->type(), repaint->Rect(), repaint->Erase(), repaint->WholeWindow(), repaint->Window()});
        return true;
    }
    return QObject::event(event);
}

FretboardHarness::FretboardHarness(TwGuitarDef& guitarDef, int width, int height, int zoomType,
                                   size_t viewIndex, MultimediaTimer* timer)
    : guitar(guitarDef), view(*guitarDef.views.at(viewIndex)) {
    // The view needs its picture before Attach, as the fretboard's geometry is taken from it. The
    // region is tied to the window before the fretboard gets it, so requests made during Attach
    // already have a receiver.
    view.SelectImage(width, height, zoomType);
    region.Attach(&window, nullptr, 0);
    region.SetClientSize(width, height);
    context.width = width;
    context.height = height;
    context.window = &window;
    fretboard = std::make_unique<TwFretboard>(nullptr, timer, &region);
    fretboard->SetStepLength(100);
    fretboard->Attach(&view, &context, guitar.numFrets,
                      guitar.pickGuitar ? TwAnimation::kPickGuitar : TwAnimation::kOrdinaryGuitar);
}

FretboardHarness::~FretboardHarness() {
    // The fretboard goes first because it holds a pointer to the region; the region is cleared
    // next, while the window it reports to still exists.
    fretboard.reset();
    region.Clear();
}

QImage FretboardHarness::Render() {
    QImage image(context.width, context.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The whole image is given as the dirty area, so this is the full repaint that partial
    // painting is measured against.
    PaintArea(image, image.rect());
    return image;
}

// Paints over the image without clearing it, so pixels outside the area keep their earlier state.
// Tests build up a picture this way from single repaints.
void FretboardHarness::PaintArea(QImage& image, const QRect& area) {
    QPainter painter(&image);
    context.deviceContext = &painter;
    context.dirtyRect = IntRect(area.x(), area.y(), area.width(), area.height());
    fretboard->Paint(&context);
    // The painter lives only in this method, so the context must not keep its address.
    context.deviceContext = nullptr;
    context.dirtyRect.reset();
}

void FretboardHarness::Tick(int count) {
    for (int i = 0; i < count; ++i) {
        // Runs on the calling thread and without waiting. A tick counts as one 40 ms frame,
        // however fast the calls follow each other.
        fretboard->OnTimer(0);
    }
}

std::vector<QRect> FretboardHarness::Flushed() {
    // Makes the region post what it has gathered so far; Take then delivers these requests
    // together with any that were already waiting.
    region.Flush(false);
    std::vector<QRect> rects;
    for (const RepaintRecorder::Repaint& repaint : window.Take()) {
        rects.push_back(repaint.rect);
    }
    return rects;
}

QPoint FretboardHarness::Window(IntPoint picturePoint) const {
    // The origin is the window position of picture point (0, 0) and is negative when the picture
    // is scrolled: origin (-50, 50) takes (100, 100) to (50, 150).
    const IntPoint origin = fretboard->DrawingOrigin();
    return QPoint(picturePoint.x + origin.x, picturePoint.y + origin.y);
}

bool Near(QRgb pixel, const QColor& colour, int tolerance) {
    // Each channel is checked by itself and alpha is ignored. With tolerance 20, grey 102 matches
    // 122 but not 123.
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

bool NearAround(const QImage& image, QPoint point, const QColor& colour, int radius, int tolerance) {
    // Searches a square of 2 * radius + 1 pixels a side, 9 pixels for radius 1, to allow for
    // rounding of a thin line. Points off the image are skipped, so a search wholly outside gives
    // false.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint at = point + QPoint(dx, dy);
            if (image.rect().contains(at) && Near(image.pixel(at), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

QPoint Between(QPoint a, QPoint b, double fraction) {
    // Rounds to the nearest pixel, halves away from zero: from 10 to 15 at 0.5 gives 12.5 and so
    // 13.
    return QPoint(static_cast<int>(std::lround(a.x() + (b.x() - a.x()) * fraction)),
                  static_cast<int>(std::lround(a.y() + (b.y() - a.y()) * fraction)));
}
