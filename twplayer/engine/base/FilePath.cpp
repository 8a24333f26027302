/*
 * Splits paths into folder, name and stem and joins them again. SetPath leaves the slash on the
 * folder, while Set stores the folder as given and Joined adds the separator if needed.
 */
#include "FilePath.h"

#include "PlayerFolders.h"

FilePath::FilePath(const std::string& path, const std::string& stem) {
    SetPath(path, stem);
}

FilePath& FilePath::operator=(const FilePath& other) {
    stem = other.stem;
    name = other.name;
    folder = other.folder;
    return *this;
}

// The fields are cleared before the path is read, so the argument must not be this object's own
// name or folder; fullPath is not touched here.
void FilePath::SetPath(const std::string& path, const std::string& givenStem) {
    stem.clear();
    name.clear();
    folder.clear();
    if (!path.empty()) {
        const std::string::size_type slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            name = path;
        } else {
            folder = path.substr(0, slash + 1);
            name = path.substr(slash + 1);
        }
    }
    stem = givenStem.empty() ? Stem(name) : givenStem;
}

void FilePath::Set(const std::string& newFolder, const std::string& newName, const std::string& givenStem) {
    folder = newFolder;
    name = newName;
    stem = givenStem.empty() ? Stem(name) : givenStem;
}

std::string FilePath::Stem(const std::string& name) {
    const std::string::size_type slash = name.find_last_of('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    // "a.b.c" gives "a" and ".bmp" an empty stem; without a dot, find returns npos and substr
    // keeps the whole name.
    return last.substr(0, last.find('.'));
}

std::string FilePath::Joined() const {
    return WithSeparator(folder) + name;
}

const std::string& FilePath::BuildFullPath() {
    fullPath = Joined();
    return fullPath;
}
