/*
 * Holds the fixed texts of the player's commands and the longer notices, and maps sound commands
 * to program numbers. Prompt and ToolTip look an id up in one constant table, except for the web
 * site command, whose tool tip is the address from the settings. The notices are chosen by a
 * separate set of ids in cmdstr. Nothing here keeps state, and an unknown id gives an empty text
 * instead of an error.
 */
#include "PlayerCommands.h"

#include <iterator>

#include "PlayerSettings.h"

namespace cmd {
namespace {

// The pointers refer to string literals, so an entry owns nothing. A null toolTip means that the
// command has no tool tip text in the table.
struct Entry {
    int id;
    const char* prompt;
    const char* toolTip;
};

// The lookup goes by id, so the order of the rows is free. An id must appear once only, because
// the search stops at the first match and a second row would never be used.
constexpr Entry kCommands[] = {
    {Play, "Play", nullptr},
    {Stop, "Stop", nullptr},
    {Pause, "Pause", nullptr},
    {PrevEvent, "Show the previous event", nullptr},
    {Loop, "Play in a loop", nullptr},
    {BuySongs, "Buy songs online", "Buy Songs Online"},
    {NextEvent, "Show the next event", nullptr},
    {GuitarLessons, "Take guitar lessons online", "Online Guitar Lessons"},
    {CurrentEvent, "Show the current event again", nullptr},
    {OtherGuitars, "Download more guitars from the web site", nullptr},
    {ShowControls, "Show or hide the Controls bar", nullptr},
    {ShowPickView, "Show or hide the Pick View", nullptr},
    {PlayDemo1, "Play the first demo song", nullptr},
    {NumberFingering, "Show the fingers as numbers", nullptr},
    {LetterFingering, "Show the fingers as letters", nullptr},
    {ShowSongInfo, "Show or hide the Song Info bar", nullptr},
    {Constellation, "Show or hide the finger Constellation", nullptr},
    {PartialNeck, "Show the part of the guitar neck being played", nullptr},
    {FullNeck, "Show the full guitar neck", nullptr},
    {CheckVersions, "Check for a newer version of the player", "Check for new versions"},
    {WebSite, "Visit the Twangscope web site", nullptr},
    {FootSwitch, "Foot switch", nullptr},
    {FootswitchPlayPause, "The foot switch plays and pauses", nullptr},
    {FootswitchNextNote, "The foot switch steps to the next note", nullptr},
    {Techniques, "Show the guitar techniques legend", nullptr},
    {SoundNylon, "Sound of a nylon string guitar", nullptr},
    {SoundSteel, "Sound of a steel string guitar", nullptr},
    {SoundJazz, "Sound of a jazz guitar", nullptr},
    {SoundClean, "Sound of a clean electric guitar", nullptr},
    {SoundMuted, "Sound of a muted electric guitar", nullptr},
    {SoundOverdriven, "Sound of an overdriven guitar", nullptr},
    {SoundDistortion, "Sound of a distortion guitar", nullptr},
    {SongVersion, "Show the version of the song", nullptr},
    {WhatsNew, "What is new in this version", nullptr},
    {FretboardGuide, "How to read the fretboard animation", nullptr},
    {PurchasedSongs, "Your purchased songs online", "Purchased Songs"},
    {SelectSong, "Open a song", "Select a Song"},
    {PlayDemo2, "Play the second demo song", nullptr},
    {BuyGear, "Buy guitar gear online", "Buy Gear Online"},
    {FileOpen, "Open a song", nullptr},
    {AppAbout, "Show the program's version and copyright", nullptr},
    {AppExit, "Quit the application", nullptr},
    {HelpContents, "List the help topics", nullptr},
    {ViewToolbar, "Show or hide the toolbar", nullptr},
    {ViewStatusBar, "Show or hide the status bar", nullptr},
};

// Here the order does matter: the position in this list is added to kFirstProgram. SoundNylon at 0
// gives 24, SoundSteel at 1 gives 25 and SoundDistortion at 6 gives 30, so inserting or swapping
// an entry changes the program of those around it.
constexpr int kSoundCommands[] = {SoundNylon, SoundSteel,      SoundJazz,      SoundClean,
                                  SoundMuted, SoundOverdriven, SoundDistortion};
constexpr int kFirstProgram = 24;

// The pointer goes into the constant table and stays valid for the whole run; it is null for an id
// without a row, which both callers check.
const Entry* Find(int id) {
    for (const Entry& entry : kCommands) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

int SoundProgramOfCommand(int id) {
    for (int i = 0; i < static_cast<int>(std::size(kSoundCommands)); ++i) {
        if (kSoundCommands[i] == id) {
            return kFirstProgram + i;
        }
    }
    // An id that is no sound command gets the same program as SoundNylon, so the result does not
    // tell a caller whether the id was known.
    return kFirstProgram;
}

QString Prompt(int id) {
    const Entry* entry = Find(id);
    return entry && entry->prompt ? QString::fromUtf8(entry->prompt) : QString();
}

QString ToolTip(int id) {
    // Answered before the table is searched, since the row for this command has no tool tip of its
    // own. The address thus comes from the same setting that the notices use.
    if (id == WebSite) {
        return QString::fromLatin1(settings::ProductWebSite);
    }
    const Entry* entry = Find(id);
    return entry && entry->toolTip ? QString::fromUtf8(entry->toolTip) : QString();
}

}  // namespace cmd

namespace cmdstr {

QString Text(int id) {
    // The long texts are pieced together from adjacent literals, which the compiler joins without
    // adding anything: the space at the end of a piece is needed to keep two words apart.
    switch (id) {
        // A plain notice: it has no placeholder to fill and asks nothing, unlike the two texts
        // below, which end in a question about going online.
        case ConstellationNotice:
            return QStringLiteral(
                "You have just activated the exclusive Constellation feature of Twangscope, which draws a "
                "small "
                "yellow dot on the fretboard showing all the fingerings in the portion of the song currently "
                "defined by the range controls. This allows you to get a sense of the pattern of fingerings "
                "that will play out for that portion of the music. This feature is most effective when used "
                "with small ranges; otherwise, too many dots will appear to be really useful.");
        case OtherGuitarsQuestion:
            // The placeholder %1 must stay in the text, as arg puts the web address there.
            return QStringLiteral(
                       "Additional guitar images can be downloaded from %1. A newly installed guitar image "
                       "becomes available under the Guitars menu.\n\nWould you like to go to the web site "
                       "now?")
                .arg(QString::fromLatin1(settings::ProductWebSite));
        case NewVersionWelcome:
            return QStringLiteral(
                       "Thank you for installing Twangscope Player version 1.2.\n\nSome of the newest "
                       "features of "
                       "this version may need newer versions of songs you bought earlier. Song upgrades are "
                       "free "
                       "of charge at %1.\n\nWould you like to go online now and look at your purchased "
                       "songs?")
                .arg(QString::fromLatin1(settings::ProductWebSite));
        default:
            return QString();
    }
}

}  // namespace cmdstr
