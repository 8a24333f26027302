#pragma once

#include <cstdint>
#include <string>

#include "KorvaneXMLNode.h"

struct XML_ParserStruct;

namespace KorvaneXML {

// The root of a document: loads a file into its children and saves them back, keeping the last error.
// Errors are 0, a system error code, or 60000 plus the XML parser's own code.
class Parser : public Node {
public:
    // Deeper documents are refused: every tree operation walks the elements recursively.
    static constexpr int kMaxDepth = 256;

    Parser();
    Parser(const Parser& other);
    ~Parser() override;
    Parser& operator=(const Parser& other);

    // Replaces the tree with the document in `path`; on failure the tree is left empty.
    int32_t Load(const char* path);
    // Writes the tree to `path`; the file is replaced only once the whole document is written.
    int32_t Save(const char* path);

    uint32_t GetError() const { return error_; }
    const std::string& GetErrorString() const { return errorText_; }
    void DebugPrint() const;

private:
    uint32_t SetParserError(XML_ParserStruct* parser);
    uint32_t SetWinError(uint32_t code, bool withText);
    int32_t Fail(uint32_t code);

    static void startElement(void* userData, const char* name, const char** attributes);
    static void endElement(void* userData, const char* name);
    static void characterDataHandler(void* userData, const char* data, int length);

    Node* current_;
    XML_ParserStruct* activeParser_ = nullptr;
    int depth_ = 0;
    bool tooDeep_ = false;
    uint32_t error_ = 0;
    std::string errorText_;
};

}  // namespace KorvaneXML
