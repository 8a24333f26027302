/*
 * Builds a node tree from an XML file with Expat and writes it back to disk. Load empties the tree
 * and feeds the file to Expat in blocks; the static handlers get the Parser back as user data and
 * add to the tree at current_, which moves down on a start tag and up on an end tag. Save goes
 * through a temporary file. Both start by resetting the last error, and the code they return is
 * the one GetError then gives.
 */
#include "KorvaneXMLParser.h"

#include <expat.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "KorvaneXMLText.h"
#include "engine/base/RegularFile.h"
#include "engine/base/TwErrors.h"

namespace KorvaneXML {

namespace {

constexpr uint32_t kInvalidPath = twerr::BadPathName;
constexpr uint32_t kInvalidData = twerr::InvalidData;
constexpr uint32_t kNoMemory = twerr::NotEnoughMemory;

std::string SystemText(uint32_t code) {
    const char* text = twerr::ErrorText(static_cast<int32_t>(code));
    return text ? text : "Error: " + std::to_string(code);
}

uint32_t FromErrno(int error) {
    return static_cast<uint32_t>(twerr::FromErrno(error));
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

struct ExpatReleaser {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

Parser::Parser() : Node(nullptr), current_(this) {}

// Node copies the children, but current_ has to point at this object, as the other's leads into
// its own tree.
Parser::Parser(const Parser& other)
    : Node(other), current_(this), error_(other.error_), errorText_(other.errorText_) {}

Parser::~Parser() = default;

Parser& Parser::operator=(const Parser& other) {
    if (this != &other) {
        Node::operator=(other);
        current_ = this;
        error_ = other.error_;
        errorText_ = other.errorText_;
    }
    return *this;
}

uint32_t Parser::SetWinError(uint32_t code, bool withText) {
    error_ = code;
    if (withText) {
        errorText_ = SystemText(code);
    }
    return error_;
}

// For a stop at the depth limit Expat itself would only report an aborted parse, so tooDeep_ picks
// the text. An empty file gives 60003, no element found.
uint32_t Parser::SetParserError(XML_Parser parser) {
    const XML_Error code = XML_GetErrorCode(parser);
    error_ = twerr::XmlErrorBase + static_cast<uint32_t>(code);
    const char* message = tooDeep_ ? "elements nested too deeply" : XML_ErrorString(code);
    errorText_ = std::string(message ? message : "unknown XML error") + " at line " +
                 std::to_string(XML_GetCurrentLineNumber(parser));
    return error_;
}

int32_t Parser::Fail(uint32_t code) {
    ResetContent();
    current_ = this;
    return static_cast<int32_t>(code);
}

int32_t Parser::Load(const char* path) {
    SetWinError(0, true);
    ResetContent();
    current_ = this;
    depth_ = 0;
    tooDeep_ = false;
    if (!path || !*path) {
        return static_cast<int32_t>(SetWinError(kInvalidPath, true));
    }
    long openError = 0;
    FileHandle file(OpenRegularFile(path, openError));
    if (!file) {
        Text::DebugOutput("Can't open file\n");
        return static_cast<int32_t>(SetWinError(static_cast<uint32_t>(openError), true));
    }

    std::unique_ptr<XML_ParserStruct, ExpatReleaser> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        return static_cast<int32_t>(SetWinError(kNoMemory, true));
    }
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    XML_SetCharacterDataHandler(parser.get(), characterDataHandler);
    // startElement needs the handle to stop the parse. Each way out of the loop clears it, as the
    // parser is freed on return.
    activeParser_ = parser.get();

    char buffer[4096];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (std::ferror(file.get())) {
            activeParser_ = nullptr;
            return Fail(SetWinError(FromErrno(errno), true));
        }
        // A short read marks the end. A file of exactly 4096 bytes takes two rounds: a full block
        // that is not final, then 0 bytes with final set, which makes Expat check that the
        // document is complete.
        const bool final = got < sizeof buffer;
        if (XML_Parse(parser.get(), buffer, static_cast<int>(got), final) == XML_STATUS_ERROR) {
            activeParser_ = nullptr;
            return Fail(SetParserError(parser.get()));
        }
        if (final) {
            activeParser_ = nullptr;
            return static_cast<int32_t>(error_);
        }
    }
}

int32_t Parser::Save(const char* path) {
    SetWinError(0, true);
    if (!path || !*path) {
        return static_cast<int32_t>(SetWinError(kInvalidPath, true));
    }
    // Checked before the disk is touched. The root's own name is left out because only its
    // children are written.
    for (const auto& child : GetNodes()) {
        if (!child->HasWritableNames()) {
            return static_cast<int32_t>(SetWinError(kInvalidData, true));
        }
    }

    // In the directory of the target, so that the rename stays on one file system and replaces the
    // file in one step.
    std::string temporary = std::string(path) + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        Text::DebugOutput("Can't open file\n");
        return static_cast<int32_t>(SetWinError(FromErrno(errno), true));
    }
    FILE* file = fdopen(descriptor, "w");
    if (!file) {
        const int openError = errno;
        close(descriptor);
        unlink(temporary.c_str());
        return static_cast<int32_t>(SetWinError(FromErrno(openError), true));
    }
    struct stat existing {};
    // mkstemp creates the file with mode 0600, so it takes the mode of the file it replaces, or
    // 0644 when stat finds none.
    fchmod(descriptor, stat(path, &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    for (const auto& child : GetNodes()) {
        child->Save(file);
    }
    int writeError = std::ferror(file) ? (errno ? errno : EIO) : 0;
    // Buffered data may fail only at the flush or the close, so both are checked before the
    // rename; the first error is kept.
    if (std::fflush(file) != 0 && !writeError) {
        writeError = errno;
    }
    if (std::fclose(file) != 0 && !writeError) {
        writeError = errno;
    }
    if (!writeError && std::rename(temporary.c_str(), path) != 0) {
        writeError = errno;
    }
    if (writeError) {
        unlink(temporary.c_str());
        return static_cast<int32_t>(SetWinError(FromErrno(writeError), true));
    }
    return static_cast<int32_t>(error_);
}

void Parser::DebugPrint() const {
    Node::DebugPrint(0);
    Text::DebugOutput("\n");
}

void Parser::startElement(void* userData, const char* name, const char** attributes) {
    auto* self = static_cast<Parser*>(userData);
    if (self->tooDeep_) {
        return;
    }
    // The 257th nested element stops the parse. Expat may still call handlers after that, which is
    // why each of them tests tooDeep_.
    if (++self->depth_ > kMaxDepth) {
        self->tooDeep_ = true;
        XML_StopParser(self->activeParser_, XML_FALSE);
        return;
    }
    Node* node = self->current_->AddChild(name);
    Text::DebugOutput(node->GetName());
    for (const char** pair = attributes; pair[0] && pair[1]; pair += 2) {
        node->GetAttributes().push_back(std::make_unique<Attribute>(pair[0], pair[1]));
    }
    self->current_ = node;
}

void Parser::endElement(void* userData, const char*) {
    auto* self = static_cast<Parser*>(userData);
    if (self->tooDeep_) {
        return;
    }
    --self->depth_;
    Node* node = self->current_;
    // Trimmed only at the end tag, when all pieces are in: " x " before a child and " y " after it
    // give "x  y".
    node->value_ = Text::TrimmedLayout(node->value_);
    if (node->parent_) {
        self->current_ = node->parent_;
    }
}

void Parser::characterDataHandler(void* userData, const char* data, int length) {
    auto* self = static_cast<Parser*>(userData);
    if (!self->tooDeep_ && self->current_ != self) {
        // Expat may split one run of text over several calls, so each piece is appended.
        self->current_->value_.append(data, static_cast<size_t>(length));
    }
}

}  // namespace KorvaneXML
