#pragma once

#include <QString>

// The player's string table: texts shown to the user, keyed by their resource ids.
namespace twstr {

constexpr int DocumentStrings = 128;  // the document template's strings, separated by line feeds
constexpr int AppTitle = 57344;       // "Twangscope Player", also the caption of message boxes
constexpr int CantInitEngine = 61204;
constexpr int CantInitMidi = 61206;
constexpr int NoPickViewDefinition = 61207;
constexpr int GuitarViewOutOfMemory = 61210;
constexpr int StatusPositionTemplate = 61212;
constexpr int SongNeedsNewerPlayer = 61215;
constexpr int SongNeedsNewerPlayerSure = 61216;
constexpr int UnableToOpenSong = 61300;  // "%s" is the reason
constexpr int ErrorNumber = 61301;       // "%d" is the code

// The text of the id; empty for an id the table does not hold.
QString Text(int id);

}  // namespace twstr
