// Feeds arbitrary bytes to the XML document loader as a guitar-definition file. A document that loads must
// save and load again to the same tree.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/KorvaneXMLParser.h"

namespace {

std::string ScratchFile(const char* suffix) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/guitardef-fuzz-" + std::to_string(getpid()) +
           suffix;
}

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

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = ScratchFile(".in.xml");
    static const std::string saved = ScratchFile(".out.xml");
    WriteFile(input, data, size);

    KorvaneXML::Parser parser;
    if (parser.Load(input.c_str()) != 0) {
        if (!parser.GetNodes().empty() || parser.GetErrorString().empty()) {
            std::abort();
        }
        return 0;
    }
    if (parser.Save(saved.c_str()) != 0) {
        std::abort();
    }
    KorvaneXML::Parser reloaded;
    if (reloaded.Load(saved.c_str()) != 0 || !SameTree(parser, reloaded)) {
        std::abort();
    }
    KorvaneXML::Parser copy(parser);
    copy = reloaded;
    return 0;
}
