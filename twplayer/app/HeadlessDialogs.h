#pragma once

#include "dialogs/Dialogs.h"

// Answers every box at once when nobody can see it (Qt's offscreen platform): the box is written to the
// standard error output and gets its escape answer, file dialogs are cancelled and modal windows rejected.
class HeadlessDialogs : public platform::DialogProvider {
public:
    platform::MsgResult messageBox(const platform::MessageBoxRequest& request, QWidget* parent) override;
    std::optional<QString> inputBox(const platform::InputBoxRequest& request, QWidget* parent) override;
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest& request,
                                          QWidget* parent) override;
    int execModal(QDialog* dialog) override;
};
