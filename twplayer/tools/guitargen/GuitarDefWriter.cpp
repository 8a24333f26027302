/*
 * Paints a guitar at several scales, saves each picture as a BMP file and describes the set in an
 * XML definition. WriteGuitar and WritePickGuitar collect the pictures into views and hand them to
 * Write, which does all the file work. Write saves the definition last, so a picture that fails to
 * save stops it before the definition is written, although pictures saved earlier stay in the
 * folder. Each failure sets error_ and returns false.
 */
#include "GuitarDefWriter.h"

#include <QDir>
#include <cmath>

#include "NeckPainter.h"
#include "PickAreaPainter.h"
#include "engine/xml/KorvaneXMLParser.h"

using KorvaneXML::Node;

// The order matters: Write names the picture of the first scale as the background. Scales must
// also differ when rounded to whole percents, since the file name is made from that number.
const std::vector<double> GuitarDefWriter::kNeckScales = {1.0, 0.5, 0.75, 1.4};
const std::vector<double> GuitarDefWriter::kPickScales = {1.0, 0.75, 1.5};

namespace {

// The fretboard lays frets 1 to 24 out from these factors; ours lie exactly where it expects them.
const int kFretFactorCount = 24;

void AddText(Node& parent, const std::string& name, const std::string& text) {
    parent.AddChild(name)->SetValue(text);
}

}  // namespace

GuitarDefWriter::GuitarDefWriter(std::string folder) : folder_(std::move(folder)) {}

// Rounding keeps a product that falls just below a whole number from losing a percent. View
// "Right" at 0.75 gives the file stem followed by "_Right_75.bmp".
std::string GuitarDefWriter::PictureName(const GuitarStyle& style, const std::string& view, double scale) {
    return style.fileStem + "_" + view + "_" + std::to_string(std::lround(scale * 100)) + ".bmp";
}

bool GuitarDefWriter::WriteGuitar(const GuitarStyle& style) {
    const NeckPainter painter(style);
    View right{"Right-handed", {}};
    View left{"Left-handed", {}};
    for (double scale : kNeckScales) {
        const GuitarPicture picture = painter.Paint(scale);
        right.candidates.push_back({PictureName(style, "Right", scale), picture});
        // The left-handed picture is mirrored from the one just painted, so each scale is painted
        // once.
        if (style.leftHandedView) {
            left.candidates.push_back({PictureName(style, "Left", scale), picture.Mirrored()});
        }
    }
    std::vector<View> views{right};
    if (style.leftHandedView) {
        views.push_back(left);
    }
    return Write(style, false, views);
}

bool GuitarDefWriter::WritePickGuitar(const GuitarStyle& style) {
    const PickAreaPainter painter(style);
    View view{"Picking hand", {}};
    for (double scale : kPickScales) {
        view.candidates.push_back({PictureName(style, "Pick", scale), painter.Paint(scale)});
    }
    return Write(style, true, {view});
}

// Adds one Bitmap element with the picture's file name and four named points, in the pixels of
// that picture. The name carries no folder, although the picture itself is saved inside folder_.
void GuitarDefWriter::AddCandidate(Node& list, const Candidate& candidate) {
    Node* bitmap = list.AddChild("Bitmap");
    AddText(*bitmap, "fileName", candidate.fileName);
    const struct {
        const char* id;
        IntPoint point;
    } points[] = {{"PegHigh", candidate.picture.pegHigh},
                  {"PegLow", candidate.picture.pegLow},
                  {"Fret12High", candidate.picture.fret12High},
                  {"Fret12Low", candidate.picture.fret12Low}};
    for (const auto& p : points) {
        Node* point = bitmap->AddChild("Point");
        point->GetAttributes().push_back(std::make_unique<KorvaneXML::Attribute>("id", p.id));
        AddText(*point, "x", std::to_string(p.point.x));
        AddText(*point, "y", std::to_string(p.point.y));
    }
}

// Each view must hold at least one candidate, because front() is called on its list without a
// check.
bool GuitarDefWriter::Write(const GuitarStyle& style, bool pickGuitar, const std::vector<View>& views) {
    if (!QDir().mkpath(QString::fromStdString(folder_))) {
        error_ = "cannot create the folder " + folder_;
        return false;
    }
    KorvaneXML::Parser document;
    Node* guitar = document.AddChild("GuitarDef");
    AddText(*guitar, "DescriptiveName", style.descriptiveName);
    AddText(*guitar, "NumFrets", std::to_string(style.frets));
    if (!style.suggestedPick.empty()) {
        AddText(*guitar, "SuggestedPick", style.suggestedPick);
    }
    if (pickGuitar) {
        // An element without content; its presence alone marks the definition as a picking guitar.
        guitar->AddChild("PickGuitar");
    }
    std::string factors;
    // Writes 24 factors separated by single blanks, whatever number of frets the style has.
    for (int i = 0; i < kFretFactorCount; ++i) {
        factors += i ? " 1.0" : "1.0";
    }
    AddText(*guitar, "FretMods", factors);
    AddText(*guitar, "BridgeMod", "1.0");

    for (const View& view : views) {
        Node* element = guitar->AddChild("View");
        AddText(*element, "DescriptiveName", view.name);
        AddText(*element, "BackBitmap", view.candidates.front().fileName);
        Node* list = element->AddChild("ForgBitmaps");
        for (const Candidate& candidate : view.candidates) {
            const QString path =
                QDir(QString::fromStdString(folder_)).filePath(QString::fromStdString(candidate.fileName));
            // The picture is saved before its entry is added. An early return drops the unfinished
            // document, and a definition already on disk is left as it was.
            if (!candidate.picture.image.save(path, "BMP")) {
                error_ = "cannot write " + path.toStdString();
                return false;
            }
            AddCandidate(*list, candidate);
        }
    }
    const std::string definition = QDir(QString::fromStdString(folder_))
                                       .filePath(QString::fromStdString(style.fileStem + ".xml"))
                                       .toStdString();
    if (document.Save(definition.c_str()) != 0) {
        error_ = "cannot write " + definition + ": " + document.GetErrorString();
        return false;
    }
    return true;
}
