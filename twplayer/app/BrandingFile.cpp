#include "BrandingFile.h"

#include <QFile>

namespace {

constexpr const char* kMark = "TwBrandingFile";
constexpr int kLinesRead = 3;
// Far more than three lines of 254 characters; what lies beyond is never looked at.
constexpr qint64 kMaxBytesRead = 64 * 1024;

// The first lines of the text, each without its line end and cut at the longest length kept.
std::string Line(const std::string& text, size_t& pos) {
    const size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() > static_cast<size_t>(Branding::kMaxLineLength)) {
        line.resize(Branding::kMaxLineLength);
    }
    return line;
}

}  // namespace

Branding Branding::FromText(const std::string& text) {
    size_t pos = 0;
    std::string lines[kLinesRead];
    for (std::string& line : lines) {
        line = Line(text, pos);
    }
    if (lines[0] != kMark) {
        return Branding();
    }
    Branding branding;
    branding.brandCode = lines[1];
    branding.windowTitle = lines[2];
    return branding;
}

Branding Branding::FromFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return Branding();
    }
    return FromText(file.read(kMaxBytesRead).toStdString());
}
