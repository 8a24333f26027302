#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The player's per-user profile: organisation "Bellwyn", application "Twangscope Player". The player's own
// values lie in the section "settings"; their names, types and defaults are tabled here and nowhere else.
namespace settings {

// Names of the values of the section "settings".
constexpr const char* Fingering = "Fingering";
constexpr const char* Constellation = "Constellation";
constexpr const char* ConstellationUsed = "ConstellationUsed";
constexpr const char* Zoom = "Zoom";
constexpr const char* Footswitch = "Footswitch";
constexpr const char* Program = "program";
constexpr const char* Volume = "vol";
constexpr const char* CurrentGuitar = "CurrGuitar";
constexpr const char* CurrentView = "CurrView";
constexpr const char* StateInfo = "stateInfo";
constexpr const char* LinkConnectPrompted = "LinkConnectPrompted";
constexpr const char* DownloadPlayerUrl = "DownloadPlayerURL";

// The product's web site; the player's links and its default download page lie on it.
constexpr const char* ProductWebSite = "https://www.twangscope.example";

// The whole profile (recent files and bar layout live in it too).
std::unique_ptr<QSettings> Profile();

// A value of the section "settings"; an absent or unreadable value gives the table's default.
int ReadNumber(const char* name);
QString ReadText(const char* name);
void WriteNumber(const char* name, int value);
void WriteText(const char* name, const QString& value);
// Whether the value is stored at all ("vol" means something else when absent).
bool IsStored(const char* name);

// The table's default of a value; invalid for a name the table does not hold.
QVariant Default(const char* name);

}  // namespace settings
