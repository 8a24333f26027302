/*
 * Turns a guitar-definition XML document into a filled guitar definition with its views and
 * pictures. Load hands each child of the GuitarDef element to ReadGuitarDef, which passes View
 * elements to ReadView and from there to the bitmap and point readers. A value that makes the
 * definition unusable goes through Refuse, whose text waits in problem_ until Load shows it.
 * Picture problems stop lower down, and the definition still loads. Elements go straight into the
 * caller's object in document order, so a refused load can leave it partly filled.
 */
#include "TwXMLParser.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <charconv>
#include <cmath>

#include "dialogs/Dialogs.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/xml/KorvaneXMLParser.h"

using KorvaneXML::Node;

const char* const TwXMLParser::kMessageTitle = "Twangscope Player";

namespace {

// Succeeds only when the entire text is used up, so "12px" is refused. from_chars takes no leading
// plus sign, hence the skip that lets "+12" read as 12. On failure, overflow included, value keeps
// what it held, and the Zoom branch of ReadView relies on that.
bool ParseInt(const std::string& text, int32_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last || first == last) {
        return false;
    }
    value = parsed;
    return true;
}

// A finite real above 0, written in the C locale whatever the user's locale is.
bool ParsePositiveReal(const std::string& text, double& value) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars also accepts "inf" and "nan", and it stops at the comma of "0,5"; these tests
    // turn such text away before value is written.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(parsed) ||
        parsed <= 0) {
        return false;
    }
    value = parsed;
    return true;
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    // The blank added at the end closes the last part, so "1.5 2" gives two parts without an extra
    // step after the loop.
    for (char c : text + ' ') {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

bool IsInside(const QString& path, const QString& folder) {
    // The folder is compared with a slash at its end, so that /art/pics2/a.png does not count as
    // inside /art/pics.
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

}  // namespace

TwXMLParser::TwXMLParser(std::string pictureFolder) : pictureFolder_(std::move(pictureFolder)) {}

TwXMLParser::~TwXMLParser() = default;

long TwXMLParser::Refuse(const std::string& problem) {
    problem_ = problem;
    return twerr::Fail;
}

// Checks the name as text first and then, if the file exists, by its canonical path, in which
// symbolic links are resolved. A file that does not exist passes on the text check alone. path is
// written only on success.
bool TwXMLParser::PicturePath(const std::string& name, FilePath& path) const {
    std::string relative = name;
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (relative.empty() || relative.front() == '/') {
        return false;
    }
    const QStringList parts = QString::fromStdString(relative).split(QLatin1Char('/'));
    // Whole parts are compared, so "a/../b" is refused while "a..b.png" is allowed. Backslashes
    // have become slashes by now, so they cannot hide a parent folder.
    if (parts.contains(QStringLiteral(".."))) {
        return false;
    }
    const std::string full = WithSeparator(pictureFolder_) + relative;
    const QFileInfo file(QString::fromStdString(full));
    if (file.exists()) {
        const QString canonicalFolder = QFileInfo(QString::fromStdString(pictureFolder_)).canonicalFilePath();
        if (canonicalFolder.isEmpty() || !IsInside(file.canonicalFilePath(), canonicalFolder)) {
            return false;
        }
    }
    path.SetPath(full);
    return true;
}

// A parse failure returns the document tree's own code after showing its error text. An empty path
// and a tree without nodes return without a message box. Otherwise the first child that fails ends
// the reading, and the outcome is reported once at the end.
long TwXMLParser::Load(const FilePath& file, TwGuitarDef& def) {
    problem_.clear();
    const std::string full = file.Joined();
    if (full.empty()) {
        return twerr::InvalidName;
    }
    KorvaneXML::Parser document;
    const long loaded = document.Load(full.c_str());
    if (loaded != twerr::Success) {
        platform::Dialogs::message(kMessageTitle,
                                   QString::fromStdString(document.GetErrorString() + "\n\n" + full));
        return loaded;
    }
    if (document.GetNodes().empty()) {
        return twerr::Fail;
    }
    long result = twerr::Success;
    if (const Node* guitar = document.FindChild("GuitarDef")) {
        for (const auto& child : guitar->GetNodes()) {
            if (ReadGuitarDef(*child, def) != twerr::Success) {
                result = twerr::Fail;
                break;
            }
        }
    } else {
        result = Refuse("it holds no GuitarDef element");
    }
    // Tested after the children are read, because NumFrets may stand anywhere among them. If it is
    // missing, the value def came in with is tested.
    if (result == twerr::Success && (def.numFrets < 1 || def.numFrets > TwGuitarDef::kMaxFrets)) {
        result = Refuse("its number of frets (NumFrets) must lie between 1 and " +
                        std::to_string(TwGuitarDef::kMaxFrets));
    }
    if (result != twerr::Success) {
        platform::Dialogs::message(
            kMessageTitle,
            QString::fromStdString("The guitar definition " + full + " was not loaded: " + problem_ + "."));
    }
    return result;
}

// Names that match no branch are skipped and count as success. Empty text for the two names keeps
// what def already has, and PickGuitar counts by its presence, whatever its text.
long TwXMLParser::ReadGuitarDef(const Node& element, TwGuitarDef& def) {
    const std::string& name = element.GetName();
    const std::string& text = element.GetValue();
    if (name == "NumFrets") {
        if (!ParseInt(text, def.numFrets)) {
            return Refuse("its number of frets (NumFrets) is not a number");
        }
    } else if (name == "DescriptiveName") {
        if (!text.empty()) {
            def.descriptiveName = text;
        }
    } else if (name == "SuggestedPick") {
        if (!text.empty()) {
            def.suggestedPick = text;
        }
    } else if (name == "PickGuitar") {
        def.pickGuitar = 1;
    } else if (name == "FretMods") {
        def.fretPositions.clear();
        for (const std::string& part : SplitAtBlanks(text)) {
            double value = 0;
            if (!ParsePositiveReal(part, value)) {
                return Refuse("its fret positions (FretMods) must be numbers above 0");
            }
            def.fretPositions.push_back(value);
        }
    } else if (name == "BridgeMod") {
        if (!ParsePositiveReal(text, def.bridgeValue)) {
            return Refuse("its bridge value (BridgeMod) must be a number above 0");
        }
    } else if (name == "View") {
        auto view = std::make_unique<TwGuitarView>();
        for (const auto& child : element.GetNodes()) {
            if (ReadView(*child, *view) != twerr::Success) {
                return twerr::Fail;
            }
        }
        // The view takes the values read so far, so FretMods and BridgeMod must come before a View
        // in the document to reach it.
        view->fretPositions = def.fretPositions;
        view->bridgeValue = def.bridgeValue;
        def.views.push_back(std::move(view));
    }
    return twerr::Success;
}

// Returns success whatever happens to a picture, so one bad bitmap does not refuse the whole
// definition.
long TwXMLParser::ReadView(const Node& element, TwGuitarView& view) {
    const std::string& name = element.GetName();
    if (name == "BackBitmap") {
        view.background.Release();
        if (PicturePath(element.GetValue(), view.background.path)) {
            view.background.Load();
        } else {
            qDebug() << "Guitar picture outside the picture folder:" << element.GetValue().c_str();
        }
    } else if (name == "ForgBitmaps") {
        // The first candidate becomes the foreground, with its path and four reference points. A
        // list that fails partway keeps the candidates read before the failure but leaves the
        // foreground untouched.
        if (ReadBitmapList(element, view) == twerr::Success && !view.candidates.empty()) {
            const BitmapImage& first = *view.candidates.front();
            view.foreground.Release();
            view.foreground.path = first.path;
            view.foreground.pegHigh = first.pegHigh;
            view.foreground.pegLow = first.pegLow;
            view.foreground.fret12High = first.fret12High;
            view.foreground.fret12Low = first.fret12Low;
            view.foreground.Load();
        }
    } else if (name == "Zoom") {
        ParseInt(element.GetValue(), view.zoom);
    } else if (name == "DescriptiveName") {
        view.descriptiveName = element.GetValue();
    }
    return twerr::Success;
}

long TwXMLParser::ReadBitmapList(const Node& element, TwGuitarView& view) {
    for (const auto& child : element.GetNodes()) {
        auto candidate = std::make_unique<BitmapImage>();
        if (ReadBitmap(*child, *candidate) != twerr::Success) {
            return twerr::Fail;
        }
        view.candidates.push_back(std::move(candidate));
    }
    return twerr::Success;
}

// Succeeds only when a fileName gave a usable picture; points are optional and other element names
// are ignored. A Point with a missing or unknown id fails the bitmap, and with it the list.
long TwXMLParser::ReadBitmap(const Node& element, BitmapImage& candidate) {
    if (element.GetNodes().empty()) {
        return twerr::Fail;
    }
    bool hasPicture = false;
    for (const auto& child : element.GetNodes()) {
        const std::string& name = child->GetName();
        if (name.empty()) {
            return twerr::Fail;
        }
        if (name == "fileName") {
            FilePath path;
            if (!PicturePath(child->GetValue(), path) || candidate.Assign(path) != twerr::Success) {
                qDebug() << "Guitar picture not usable:" << child->GetValue().c_str();
                return twerr::Fail;
            }
            hasPicture = true;
        } else if (name == "Point") {
            const KorvaneXML::Attribute* id = child->FindAttribute("id");
            if (!id) {
                return twerr::Fail;
            }
            IntPoint* point = id->value == "PegHigh"      ? &candidate.pegHigh
                              : id->value == "PegLow"     ? &candidate.pegLow
                              : id->value == "Fret12High" ? &candidate.fret12High
                              : id->value == "Fret12Low"  ? &candidate.fret12Low
                                                          : nullptr;
            if (!point) {
                return twerr::Fail;
            }
            const long result = ReadPoints(*child, *point);
            if (result != twerr::Success) {
                return result;
            }
        }
    }
    return hasPicture ? twerr::Success : twerr::Fail;
}

long TwXMLParser::ReadPoints(const Node& element, IntPoint& point) {
    const auto& children = element.GetNodes();
    // Exactly two children are needed and the first must have text. The second may be blank, and
    // its coordinate then keeps the value it had before the call.
    if (element.GetName() != "Point" || children.size() != 2 || children[0]->GetValue().empty()) {
        return twerr::Fail;
    }
    for (const auto& child : children) {
        if (child->GetValue().empty()) {
            continue;
        }
        int32_t& coordinate = child->GetName() == "x" ? point.x : point.y;
        if (!ParseInt(child->GetValue(), coordinate)) {
            return twerr::Fail;
        }
    }
    return twerr::Success;
}
