// The main window's interchange commands: Export All, Export Current, Import and Copy. The work is
// done by the exchange-file and Meal-Master classes; these handlers ask for the file, confirm, and
// report.

#include <QApplication>
#include <QClipboard>
#include <functional>
#include <optional>

#include "core/RecipeListFRM.h"
#include "core/dbRoutines.h"
#include "core/mainBookFRM.h"
#include "dialogs/Dialogs.h"
#include "forms/Forms.h"
#include "forms/VbError.h"
#include "interchange/ExchangeFile.h"
#include "interchange/ExchangeFolder.h"
#include "interchange/ExportTarget.h"
#include "interchange/InterchangeError.h"
#include "interchange/MealMasterExchange.h"
#include "interchange/MealMasterWriter.h"
#include "interchange/RecipeImporter.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::Dialogs::message;

namespace {

const QString title = QStringLiteral("Ladlewise");

enum ExportKind { ExchangeFileKind = 1, MealMasterKind = 2 };
enum ImportKind {
    RecipeFileImport = 1,
    RecipeDatabaseImport = 2,
    MealMaster805Import = 3,
    MealMaster802Import = 4
};

// The hourglass while a long task runs.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The nine fields of the recipe on display, or nothing when the window shows no stored recipe.
std::optional<QVariantList> recipeOnDisplay() {
    platform::dao::Recordset& set = dbRoutines::recipeSetRS;
    try {
        if (!set.isOpen() || set.bof() || set.eof()) {
            return std::nullopt;
        }
        QVariantList fields;
        for (int i = 0; i < 9; ++i) {
            fields << set.value(i);
        }
        return fields;
    } catch (const platform::VbError&) {
        return std::nullopt;  // the row was deleted or the set closed with the database
    }
}

// Shows the save dialog with `filter`; false when the user cancelled. The shared dialog may still have
// its cancel error switched on from an import, so a cancel can also arrive as error 32755.
bool chooseSaveFile(CommonDialog& dialog, const QString& filter, QWidget* parent) {
    dialog.Filter = filter;
    dialog.InitDir = ladlewise::ExchangeFolder::start();
    try {
        const bool chosen = dialog.ShowSave(parent);
        if (chosen) {
            ladlewise::ExchangeFolder::remember(dialog.FileName);
        }
        return chosen;
    } catch (const platform::VbError& e) {
        if (e.number() == platform::vberr::CancelError) {
            return false;
        }
        throw;
    }
}

bool mayWrite(const QString& fileName, QWidget* parent) {
    return !ladlewise::ExportTarget::exists(fileName) ||
           message(
               title,
               QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?").arg(fileName),
               MsgButtons::YesNo, MsgIcon::Exclamation, parent) == MsgResult::Yes;
}

// Export All and Export Current: asks for the file with `filter` (its filter index is the kind of
// export), confirms replacing an existing file, then runs `write(fileName, kind)` under the hourglass.
// False when the user cancelled, chose no known kind or the export failed (the failure is told here).
bool exportTo(CommonDialog& dialog, const QString& filter, QWidget* parent,
              const std::function<void(const QString& fileName, int kind)>& write) {
    if (!chooseSaveFile(dialog, filter, parent)) {
        return false;
    }
    const QString fileName = dialog.FileName;
    const int kind = dialog.FilterIndex;
    if ((kind != ExchangeFileKind && kind != MealMasterKind) || !mayWrite(fileName, parent)) {
        return false;
    }
    try {
        BusyCursor busy;
        write(fileName, kind);
    } catch (const ladlewise::InterchangeError& e) {
        message(title, e.message(), MsgButtons::Ok, MsgIcon::Critical, parent);
        return false;
    }
    return true;
}

}  // namespace

void mainBookFRM::connectInterchangeCommands() {
    connect(mnuExportAll, &QAction::triggered, this, &mainBookFRM::mnuExportAll_Click);
    connect(mnuExportCurrent, &QAction::triggered, this, &mainBookFRM::mnuExportCurrent_Click);
    connect(mnuImport, &QAction::triggered, this, &mainBookFRM::mnuImport_Click);
    connect(mnuCopy, &QAction::triggered, this, &mainBookFRM::mnuCopy_Click);
}

void mainBookFRM::mnuExportAll_Click() {
    const bool written = exportTo(
        CommonDialog1, QStringLiteral("Ladlewise Files (*.lwd)|*.lwd|Meal-Master v8.05 (*.txt)|*.txt"), this,
        [](const QString& fileName, int kind) {
            if (kind == ExchangeFileKind) {
                ladlewise::ExchangeFile::exportDatabaseFile(dbRoutines::recipeDB, fileName);
            } else {
                ladlewise::MealMasterExchange::exportAll(dbRoutines::recipeDB, fileName);
            }
        });
    if (written) {
        message(title, QStringLiteral("Export complete!"), MsgButtons::Ok, MsgIcon::None, this);
    }
}

void mainBookFRM::mnuExportCurrent_Click() {
    const std::optional<QVariantList> recipe = recipeOnDisplay();
    if (!recipe) {
        message(title, QStringLiteral("No stored recipe is shown.  Please choose a recipe to export."),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    exportTo(CommonDialog1, QStringLiteral("Ladlewise Recipe (*.lw)|*.lw|Meal-Master v8.05 (*.txt)|*.txt"),
             this, [&recipe](const QString& fileName, int kind) {
                 if (kind == ExchangeFileKind) {
                     ladlewise::ExchangeFile::exportRecipeFile(dbRoutines::recipeDB, *recipe, fileName);
                 } else {
                     ladlewise::MealMasterExchange::exportRecipe(dbRoutines::recipeDB, *recipe, fileName);
                 }
             });
}

void mainBookFRM::mnuImport_Click() {
    CommonDialog1.Filter = QStringLiteral(
        "Ladlewise File (*.lw)|*.lw|Ladlewise Database (*.lwd)|*.lwd|Meal-Master v8.05 (*.txt; *.mmf)|*.txt; "
        "*.mmf|Meal-Master v8.02 (*.txt)|*.txt");
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.CancelError = true;
    CommonDialog1.InitDir = ladlewise::ExchangeFolder::start();
    try {
        CommonDialog1.ShowOpen(this);
    } catch (const platform::VbError& e) {
        if (e.number() == platform::vberr::CancelError) {
            return;
        }
        throw;
    }
    const QString fileName = CommonDialog1.FileName;
    ladlewise::ExchangeFolder::remember(fileName);
    const int kind = CommonDialog1.FilterIndex;
    switch (kind) {
        case RecipeFileImport:
            message(
                title,
                QStringLiteral("You are about to import a  recipe file.  This could take several seconds."),
                MsgButtons::Ok, MsgIcon::None, this);
            break;
        case RecipeDatabaseImport:
            if (message(title,
                        QStringLiteral(
                            "You are about to import a recipe database.\nThis can take several minutes.  "
                            "Do you wish to continue?"),
                        MsgButtons::YesNo, MsgIcon::Question, this) != MsgResult::Yes) {
                message(title, QStringLiteral("The import has been cancelled."), MsgButtons::Ok,
                        MsgIcon::None, this);
                return;
            }
            break;
        case MealMaster805Import:
        case MealMaster802Import:
            message(title,
                    QStringLiteral(
                        "You are about to import a MealMaster file.  This could take several seconds."),
                    MsgButtons::Ok, MsgIcon::None, this);
            break;
        default:
            return;
    }

    platform::forms::unload<RecipeListFRM>();
    ladlewise::MealMasterExchange::ImportResult result;
    QString failure;
    {
        BusyCursor busy;
        try {
            if (kind <= RecipeDatabaseImport) {
                result.added = ladlewise::ExchangeFile::importRecipeFile(dbRoutines::recipeDB, fileName);
            } else {
                result = ladlewise::MealMasterExchange::importFile(dbRoutines::recipeDB, fileName);
            }
        } catch (const ladlewise::InterchangeError& e) {
            failure = e.message();
        }
    }
    if (failure.isEmpty()) {
        message(title, ladlewise::RecipeImporter::completionMessage(result.added, result.skipped),
                MsgButtons::Ok, result.added > 0 ? MsgIcon::None : MsgIcon::Exclamation, this);
    } else {
        message(title, failure, MsgButtons::Ok, MsgIcon::Critical, this);
    }
    // Opening the book again refreshes the categories, the index and the shared recordsets, so the next
    // Add stores its lines in the book.
    dbRoutines::recipeDB.close();
    initMainWindow(afterImport);
}

void mainBookFRM::mnuCopy_Click() {
    const std::optional<QVariantList> recipe = recipeOnDisplay();
    if (!recipe) {
        message(title, QStringLiteral("No stored recipe is shown.  Please choose a recipe to copy."),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    QString text;
    try {
        text = ladlewise::MealMasterWriter::clipboardText(
            ladlewise::MealMasterExchange::loadRecipe(dbRoutines::recipeDB, *recipe));
    } catch (const platform::VbError& e) {
        message(title, QStringLiteral("The recipe could not be copied.\n\n%1").arg(e.description()),
                MsgButtons::Ok, MsgIcon::Critical, this);
        return;
    }
    QApplication::clipboard()->setText(text);
}
