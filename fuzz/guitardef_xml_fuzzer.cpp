// Feeds arbitrary bytes to the guitar-definition reader as a definition file in a picture folder that holds
// two small pictures. A document that loads must save and load again to the same tree; every view that is
// read must choose its pictures without fault.

#include <unistd.h>
#include <QDir>
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/Dialogs.h"
#include "engine/guitars/TwXMLParser.h"
#include "engine/xml/KorvaneXMLParser.h"

namespace {

// Answers every box at once, so refused definitions do not wait for a user.
class SilentDialogs : public platform::DialogProvider {
public:
    platform::MsgResult messageBox(const platform::MessageBoxRequest&, QWidget*) override {
        return platform::MsgResult::Ok;
    }
    std::optional<QString> inputBox(const platform::InputBoxRequest&, QWidget*) override {
        return std::nullopt;
    }
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest&, QWidget*) override {
        return {};
    }
    int execModal(QDialog*) override { return 0; }
};

// The process id in the name keeps fuzzers running side by side out of each other's files. An
// unset or empty TMPDIR falls back to /tmp, so process 42 works in /tmp/guitardef-fuzz-42.
std::string ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    const std::string folder =
        std::string(base && *base ? base : "/tmp") + "/guitardef-fuzz-" + std::to_string(getpid());
    QDir().mkpath(QString::fromStdString(folder));
    QImage(24, 8, QImage::Format_RGB32).save(QString::fromStdString(folder + "/neck.bmp"), "BMP");
    QImage(48, 16, QImage::Format_RGB32).save(QString::fromStdString(folder + "/back.bmp"), "BMP");
    return folder;
}

// Compares depth first and in order, so the same attributes or children in another order count as
// a difference. The sizes are compared first because the loops below index `b` by the counts of
// `a`.
bool SameTree(const KorvaneXML::Node& a, const KorvaneXML::Node& b) {
    if (a.GetName() != b.GetName() || a.GetValue() != b.GetValue() ||
        a.GetAttributes().size() != b.GetAttributes().size() || a.GetNodes().size() != b.GetNodes().size()) {
        return false;
    }
    for (size_t i = 0; i < a.GetAttributes().size(); ++i) {
        if (a.GetAttributes()[i]->name != b.GetAttributes()[i]->name ||
            a.GetAttributes()[i]->value != b.GetAttributes()[i]->value) {
            return false;
        }
    }
    for (size_t i = 0; i < a.GetNodes().size(); ++i) {
        if (!SameTree(*a.GetNodes()[i], *b.GetNodes()[i])) {
            return false;
        }
    }
    return true;
}

// Opening with "wb" empties the file, so a short input keeps no tail of a longer one before it. A
// failed open aborts, since the checks would otherwise read the previous input again.
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void CheckRoundTrip(const std::string& input, const std::string& saved) {
    KorvaneXML::Parser parser;
    if (parser.Load(input.c_str()) != 0) {
        // A refused document must leave no half-built tree behind and must give an error text.
        if (!parser.GetNodes().empty() || parser.GetErrorString().empty()) {
            std::abort();
        }
        return;
    }
    if (parser.Save(saved.c_str()) != 0) {
        std::abort();
    }
    KorvaneXML::Parser reloaded;
    if (reloaded.Load(saved.c_str()) != 0 || !SameTree(parser, reloaded)) {
        std::abort();
    }
    // Copies a filled tree, then assigns another over it; all three parsers are destroyed on
    // return, so nodes shared by mistake would be freed twice.
    KorvaneXML::Parser copy(parser);
    copy = reloaded;
}

void CheckDefinition(const std::string& folder) {
    // The reader is kept from input to input, while each definition is read into a fresh `def`.
    static TwXMLParser reader(folder);
    TwGuitarDef def;
    if (reader.Load(FilePath(folder + "/guitar.xml"), def) != 0) {
        return;
    }
    if (def.numFrets < 1 || def.numFrets > TwGuitarDef::kMaxFrets) {
        std::abort();
    }
    for (const auto& view : def.views) {
        for (int zoom = 0; zoom <= 3; ++zoom) {
            // One view chooses at four zooms in turn, so a failure at zoom 2 must also drop the
            // foreground loaded at zoom 1.
            const long result = view->SelectImage(100, 30, zoom);
            if (result != 0 && view->foreground.IsLoaded()) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentDialogs dialogs;
    // The static initialiser installs the provider once, before any definition is read.
    static platform::DialogProvider* installed = platform::Dialogs::setProvider(&dialogs);
    (void)installed;
    static const std::string folder = ScratchFolder();
    const std::string input = folder + "/guitar.xml";
    WriteFile(input, data, size);
    // The copy is saved under another name, so CheckDefinition still reads the input's own bytes.
    CheckRoundTrip(input, folder + "/saved.xml");
    CheckDefinition(folder);
    return 0;
}
