/*
 * Logs each request to standard error and returns the cancelling answer at once, so a caller never
 * waits for a user.
 */
#include "HeadlessDialogs.h"

#include <QDialog>
#include <cstdio>

platform::MsgResult HeadlessDialogs::messageBox(const platform::MessageBoxRequest& request, QWidget*) {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(request.title), qPrintable(request.text));
    return platform::Dialogs::escapeAnswer(request.buttons);
}

std::optional<QString> HeadlessDialogs::inputBox(const platform::InputBoxRequest& request, QWidget*) {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(request.title), qPrintable(request.prompt));
    // No value means cancelled, which a caller can tell from an empty text that was entered.
    return std::nullopt;
}

platform::FileDialogResult HeadlessDialogs::fileDialog(const platform::FileDialogRequest& request, QWidget*) {
    std::fprintf(stderr, "[%s] file dialog cancelled\n", qPrintable(request.title));
    return platform::FileDialogResult();
}

// The dialog is never run or shown; only its title is read.
int HeadlessDialogs::execModal(QDialog* dialog) {
    std::fprintf(stderr, "[%s] window closed\n", qPrintable(dialog->windowTitle()));
    return QDialog::Rejected;
}
