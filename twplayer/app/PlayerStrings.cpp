/*
 * Looks up user-visible texts by number in a fixed table built into the program. The search runs
 * from the top and stops at the first match, so an id entered twice would show its first text. An
 * unknown id gives a null QString, which also counts as empty.
 */
#include "PlayerStrings.h"

namespace twstr {
namespace {

struct Entry {
    int id;
    const char* text;
};

// Adjacent literals join into one text, so a piece that continues a sentence needs its own space
// at the break.
constexpr Entry kTable[] = {
    {DocumentStrings,
     "Twangscope Player\n\nTwangscope\nTwangscope Files (*.tws)\n.tws\nTwPlayer.Document\nTwPlay Document"},
    {AppTitle, "Twangscope Player"},
    {CantInitEngine, "Can't Init Strumwright Engine."},
    {CantInitMidi, "Can't initialize Midi player engine."},
    {NoPickViewDefinition,
     "Can't find the definition of the Pick View. The Pick View feature will be disabled."},
    {GuitarViewOutOfMemory,
     "There is not enough memory to load the guitar view. The application will now terminate.\n"
     "Please close other running applications or restart the system to release memory."},
    {StatusPositionTemplate, "Bar/Beat:  000/0 (Event 0000)"},
    {SongNeedsNewerPlayer,
     "This song was made for an upgraded version of Twangscope Player, which you can download free of "
     "charge.\nWould you like to exit the Player and download the new version now?"},
    {SongNeedsNewerPlayerSure,
     "Are you sure? This song may NOT play properly if you do not download an upgraded version of Twangscope "
     "Player. Would you like to exit the Player and download the new version now?"},
    {UnableToOpenSong, "Unable to open song file. %s"},
    {ErrorNumber, "Error: %d"},
};

}  // namespace

QString Text(int id) {
    for (const Entry& entry : kTable) {
        if (entry.id == id) {
            // Placeholders such as "%s" and "%d" come back unfilled; the caller has to replace
            // them.
            return QString::fromUtf8(entry.text);
        }
    }
    return QString();
}

}  // namespace twstr
