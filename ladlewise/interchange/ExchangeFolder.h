#pragma once

// Where the export and import file dialogs start: the folder of the file last exported or imported, kept
// in the settings (section "Options", key "ExchangeFolder"), or the user's Documents folder when none was
// used yet or it is gone.

#include <QString>

namespace ladlewise::ExchangeFolder {

QString start();
// Keeps the folder of fileName for the next dialog.
void remember(const QString& fileName);

}  // namespace ladlewise::ExchangeFolder
