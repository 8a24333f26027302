#pragma once

#include <string>

// The per-user folders of the player and the file housekeeping done in them.

// The folder for the player's logs: "twplayer" in the user's state folder ($XDG_STATE_HOME, by default
// ~/.local/state). Created when missing; empty when it cannot be made.
std::string PlayerStateFolder();

// The folder song pictures are written to: "bellwyn" in a temporary folder private to the user
// ($XDG_RUNTIME_DIR, or a per-user folder in the system's temporary folder). Created when missing; empty when
// no such folder can be made safely (for instance when the path is a link or belongs to someone else).
std::string SongPictureFolder();

// Creates the folder (mode 0700) when missing and checks that it is a real folder owned by the user, not a
// link; folders of other users are never touched.
bool MakePrivateFolder(const std::string& folder);

// Deletes the files of the folder whose names match the wildcard mask ("*.bmp"), letter case ignored. A
// separator is added to the folder when missing. Links are removed themselves, never followed; failures are
// ignored.
void DeleteFilesMatching(const std::string& folder, const std::string& mask);

// The folder with a trailing separator.
std::string WithSeparator(const std::string& folder);
