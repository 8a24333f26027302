/*
 * Reads and writes single values of the per-user INI profile, falling back on one table of
 * defaults. Each call opens its own QSettings object, which writes its changes out when it is
 * destroyed at the end of the statement. Reads look under the section's key first, and the table
 * steps in when nothing usable is there. Writes don't consult the table, so a misspelt name would
 * be stored without complaint.
 */
#include "PlayerSettings.h"

#include <QSettings>
#include <cstring>

namespace settings {
namespace {

constexpr const char* kSection = "settings";

struct Entry {
    const char* name;
    bool isNumber;
    int number;
    const char* text;
};

const QString& DownloadPageDefault() {
    static const QString page = QString::fromLatin1(ProductWebSite) + "/playerredirects/versionredirect.htm";
    return page;
}

// A text row with a null text takes its default from DownloadPageDefault(), as that string is put
// together at run time and can't stand in a constexpr table. An empty text is a real default.
constexpr Entry kTable[] = {
    {Fingering, true, 1, nullptr},
    {Constellation, true, 0, nullptr},
    {ConstellationUsed, true, 0, nullptr},
    {Zoom, true, 0, nullptr},
    {Footswitch, true, 0, nullptr},
    {Program, true, 24, nullptr},
    {Volume, true, -1, nullptr},
    {CurrentGuitar, false, 0, ""},
    {CurrentView, false, 0, ""},
    {StateInfo, true, 0, nullptr},
    {LinkConnectPrompted, true, 0, nullptr},
    {DownloadPlayerUrl, false, 0, nullptr},
};

const Entry* Find(const char* name) {
    for (const Entry& entry : kTable) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

QString Key(const char* name) {
    return QString::fromLatin1(kSection) + '/' + QString::fromLatin1(name);
}

}  // namespace

std::unique_ptr<QSettings> Profile() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Bellwyn",
                                       "Twangscope Player");
}

QVariant Default(const char* name) {
    const Entry* entry = Find(name);
    if (!entry) {
        return QVariant();
    }
    if (entry->isNumber) {
        return entry->number;
    }
    // A null text must be caught here, before it is taken for an empty string.
    return entry->text ? QString::fromLatin1(entry->text) : DownloadPageDefault();
}

int ReadNumber(const char* name) {
    const QVariant stored = Profile()->value(Key(name));
    bool ok = false;
    // INI values come back as text, so the number is parsed from it: " 24 " gives 24, while "loud"
    // fails and yields the default. A name without a table row ends up as 0, from an invalid
    // QVariant.
    const int value = stored.toString().trimmed().toInt(&ok);
    return stored.isValid() && ok ? value : Default(name).toInt();
}

QString ReadText(const char* name) {
    return Profile()->value(Key(name), Default(name)).toString();
}

void WriteNumber(const char* name, int value) {
    Profile()->setValue(Key(name), value);
}

void WriteText(const char* name, const QString& value) {
    Profile()->setValue(Key(name), value);
}

bool IsStored(const char* name) {
    return Profile()->contains(Key(name));
}

}  // namespace settings
