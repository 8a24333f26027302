#pragma once

// The per-user settings of Ladlewise: ~/.config/Ladlewise/Ladlewise.ini, section "Options".

#include <QString>

namespace LadlewiseSettings {

// The password of recipes.lwb, tips.dat and menu.dat: the key of their encryption. Key "DatabasePassword";
// its default is the password the shipped files are made with.
QString databasePassword();
// The password the shipped files are made with.
QString defaultDatabasePassword();

}  // namespace LadlewiseSettings
