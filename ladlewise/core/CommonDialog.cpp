/*
 * Sends both dialog kinds through show, which copies the members into a request and writes the
 * choice back.
 */
#include "CommonDialog.h"

#include "dialogs/Dialogs.h"
#include "forms/VbError.h"

bool CommonDialog::ShowOpen(QWidget* parent) {
    return show(false, parent);
}

bool CommonDialog::ShowSave(QWidget* parent) {
    return show(true, parent);
}

bool CommonDialog::show(bool save, QWidget* parent) {
    platform::FileDialogRequest request;
    request.mode = save ? platform::FileDialogRequest::Mode::Save : platform::FileDialogRequest::Mode::Open;
    request.title = DialogTitle;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.fileName = FileName;
    request.initialDir = InitDir;
    // Like the classic control without its overwrite-prompt flag: the commands that save ask themselves.
    request.confirmOverwrite = false;
    const platform::FileDialogResult result = platform::Dialogs::file(request, parent);
    // Cancelling leaves FileName and FilterIndex as they were, because they are assigned only
    // after this check. Callers that set CancelError must catch the exception instead of testing
    // the result.
    if (!result.accepted) {
        if (CancelError) {
            throw platform::VbError(platform::vberr::CancelError, QStringLiteral("Cancel was selected."));
        }
        return false;
    }
    FileName = result.fileName;
    FilterIndex = result.filterIndex;
    return true;
}
