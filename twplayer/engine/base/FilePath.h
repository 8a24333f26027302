#pragma once

#include <string>

// A file's path in parts: the stem (name up to its first dot), the name (or a mask such as "*.xml"), the
// folder (with its trailing separator when it came from a full path) and a full path that users build from
// folder and name when they need it.
class FilePath {
public:
    FilePath() = default;
    explicit FilePath(const std::string& path, const std::string& stem = std::string());
    FilePath(const FilePath& other) { *this = other; }
    FilePath& operator=(const FilePath& other);  // stem, name and folder; the full path stays as it was

    // Splits a full path at its last '/'; a path ending in '/' is only a folder, a path without one only a
    // name. The stem is the given one, or worked out from the name.
    void SetPath(const std::string& path, const std::string& stem = std::string());
    void Set(const std::string& folder, const std::string& name, const std::string& stem = std::string());

    // The part of the last path component before its first dot: "Demo.tws" gives "Demo".
    static std::string Stem(const std::string& name);

    // The folder, a separator unless the folder is empty or already ends in one, then the name.
    std::string Joined() const;
    // Builds the full path from folder and name and keeps it.
    const std::string& BuildFullPath();

    std::string stem;
    std::string name;
    std::string folder;
    std::string fullPath;
};
