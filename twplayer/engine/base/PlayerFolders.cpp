/*
 * Finds and creates the player's per-user folders and deletes files by wildcard. Both folder
 * functions read an environment variable, fall back to a default and finish with
 * MakePrivateFolder; an empty result means no folder could be had. PlayerStateFolder also makes
 * missing parents.
 */
#include "PlayerFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string EnvironmentFolder(const char* variable) {
    const char* value = std::getenv(variable);
    // A relative value counts as unset, so the folder does not depend on the current directory.
    if (value && value[0] == '/') {
        return value;
    }
    return std::string();
}

// Makes every missing folder of a path below an existing parent, each private to the user.
bool MakeFolderPath(const std::string& folder) {
    const std::string::size_type slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        struct stat parent;
        const std::string up = folder.substr(0, slash);
        // An existing parent is accepted as it is; MakePrivateFolder would refuse one owned by
        // another user, such as root's /home. The slash > 0 test ends the recursion below the
        // root.
        if (lstat(up.c_str(), &parent) != 0 && !MakeFolderPath(up)) {
            return false;
        }
    }
    return MakePrivateFolder(folder);
}

}  // namespace

std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + '/';
}

bool MakePrivateFolder(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    // EEXIST may also mean a file or a link, so the checks below decide.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        return false;
    }
    // An existing folder of mode 0755 has 055 left under the mask and is narrowed to 0700.
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        return false;
    }
    return true;
}

std::string PlayerStateFolder() {
    std::string base = EnvironmentFolder("XDG_STATE_HOME");
    if (base.empty()) {
        const std::string home = EnvironmentFolder("HOME");
        if (home.empty()) {
            return std::string();
        }
        base = home + "/.local/state";
    }
    const std::string folder = base + "/twplayer";
    return MakeFolderPath(folder) ? folder : std::string();
}

std::string SongPictureFolder() {
    std::string base = EnvironmentFolder("XDG_RUNTIME_DIR");
    if (base.empty()) {
        std::string temp = EnvironmentFolder("TMPDIR");
        if (temp.empty()) {
            temp = "/tmp";
        }
        // The user id keeps users apart in a shared temporary folder, and the base is checked
        // before anything is made inside it.
        base = WithSeparator(temp) + "twplayer-" + std::to_string(getuid());
        if (!MakePrivateFolder(base)) {
            return std::string();
        }
    }
    const std::string folder = WithSeparator(base) + "bellwyn";
    return MakePrivateFolder(folder) ? folder : std::string();
}

void DeleteFilesMatching(const std::string& folder, const std::string& mask) {
    const std::string path = folder.empty() ? std::string(".") : folder;
    const int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return;
    }
    // On success the stream owns dirFd and closedir closes it; only on failure must it be closed
    // by hand.
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        // With FNM_PERIOD, "*.bmp" matches "A.BMP" but not ".a.bmp". Subfolders that match stay,
        // because unlinkat without AT_REMOVEDIR does not remove them.
        if (fnmatch(mask.c_str(), entry->d_name, FNM_PERIOD | FNM_CASEFOLD) == 0) {
            unlinkat(dirFd, entry->d_name, 0);
        }
    }
    closedir(dir);
}
