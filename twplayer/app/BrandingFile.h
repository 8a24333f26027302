#pragma once

#include <string>

// The branding file "TwBrandingFile.txt" of the installation folder: the first line "TwBrandingFile"
// (exactly), then the brand code sent with web links and the main window's title. A missing line reads as
// empty; each line is cut at 254 characters, and a carriage return before a line's end is not part of the
// line.
struct Branding {
    static constexpr const char* kFileName = "TwBrandingFile.txt";
    static constexpr int kMaxLineLength = 254;

    std::string brandCode;
    std::string windowTitle = "Twangscope Player";

    // Branding read from the file's text; the default branding when the first line is not the file's mark.
    static Branding FromText(const std::string& text);
    // Branding read from the file; the default branding when it cannot be opened.
    static Branding FromFile(const std::string& path);
};
