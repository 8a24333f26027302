/*
 * Runs the puzzle window modally, provided its start-up questions succeed.
 */
#include "CPuzzleApp.h"

#include "CPuzzleDlg.h"
#include "dialogs/Dialogs.h"

bool CPuzzleApp::InitInstance() {
    CPuzzleDlg dialog;
    if (dialog.OnInitDialog()) {
        platform::Dialogs::execModal(&dialog);
    }
    return false;
}
