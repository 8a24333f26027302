#pragma once

#include <QString>

// The ids of the player's commands (menu, toolbar, accelerators, the controls bar's buttons and the foot
// switch), their status-bar prompts and tool tips, and the texts the commands show.
namespace cmd {

constexpr int Play = 1000;
constexpr int Stop = 1001;
constexpr int Pause = 1002;
constexpr int PrevEvent = 1003;
constexpr int Loop = 1005;
constexpr int BuySongs = 1006;
constexpr int NextEvent = 1007;
constexpr int GuitarLessons = 1008;
constexpr int CurrentEvent = 1022;
constexpr int OtherGuitars = 1023;
constexpr int SkipRests = 1039;
constexpr int ShowControls = 32774;
constexpr int ShowPickView = 32775;
constexpr int PlayDemo1 = 32778;
constexpr int NumberFingering = 32782;
constexpr int LetterFingering = 32783;
constexpr int ShowSongInfo = 32784;
constexpr int Constellation = 32785;
constexpr int PartialNeck = 32787;
constexpr int FullNeck = 32788;
constexpr int CheckVersions = 32789;
constexpr int WebSite = 32792;
constexpr int FootSwitch = 32793;
constexpr int FootswitchPlayPause = 32796;
constexpr int FootswitchNextNote = 32797;
constexpr int BuildBox = 32798;
constexpr int Techniques = 32799;
constexpr int SoundNylon = 32802;
constexpr int SoundSteel = 32803;
constexpr int SoundJazz = 32804;
constexpr int SoundClean = 32805;
constexpr int SoundMuted = 32806;
constexpr int SoundOverdriven = 32807;
constexpr int SoundDistortion = 32808;
constexpr int SongVersion = 32809;
constexpr int WhatsNew = 32810;
constexpr int TimingLog = 32811;
constexpr int FretboardGuide = 32813;
constexpr int PurchasedSongs = 32815;
constexpr int SelectSong = 32816;
constexpr int PlayDemo2 = 32820;
constexpr int BuyGear = 32821;
constexpr int FileOpen = 57601;
constexpr int FirstRecentFile = 57616;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int HelpContents = 57670;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
// Guitars > guitar > view: the first view of all guitars; every further view counts on from it.
constexpr int FirstGuitarView = 3000;

// The General MIDI program of a Sound menu command (32802 to 32808 give 24 to 30); 24 for any other id.
int SoundProgramOfCommand(int id);
// The status-bar prompt of a command; empty when it has none.
QString Prompt(int id);
// The tool tip of a toolbar button; empty when it has none.
QString ToolTip(int id);

}  // namespace cmd

// Texts shown by the commands and the frame, keyed by their resource ids.
namespace cmdstr {

constexpr int ConstellationNotice = 61211;
constexpr int OtherGuitarsQuestion = 61231;
constexpr int NewVersionWelcome = 61236;

QString Text(int id);

}  // namespace cmdstr
