#pragma once

// A dialog provider for tests: records every box and answers from a script, never blocking.
// Install it for the length of a test by constructing it; the destructor restores the previous provider.

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "dialogs/Dialogs.h"

namespace platform {

class ScriptedDialogs : public DialogProvider {
public:
    enum class Kind { Message, Input, File, Modal };

    struct Record {
        Kind kind;
        QString title;
        QString text;  // message text, input prompt, file dialog filter or modal window's object name
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        QString defaultText;  // input box default, file dialog file name
    };

    using ModalHandler = std::function<int(QDialog*)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queue answers; each box takes the oldest answer of its kind.
    void answerMessage(MsgResult result);
    void answerInput(std::optional<QString> text);
    void answerFile(const QString& fileName, int filterIndex = 1);
    void cancelFile();
    // The handler runs while the modal window is open (its widgets can be driven) and returns its result.
    void onModal(ModalHandler handler);

    // A message box with only an OK button needs no scripted answer. Any other box without a queued
    // answer fails the test and gets the box's escape answer.

    const std::vector<Record>& records() const { return records_; }
    std::vector<Record> messages() const;
    QString lastMessageText() const;
    void clear();
    bool allAnswersUsed() const;

    MsgResult messageBox(const MessageBoxRequest& request, QWidget* parent) override;
    std::optional<QString> inputBox(const InputBoxRequest& request, QWidget* parent) override;
    FileDialogResult fileDialog(const FileDialogRequest& request, QWidget* parent) override;
    int execModal(QDialog* dialog) override;

private:
    DialogProvider* previous_;
    std::vector<Record> records_;
    std::deque<MsgResult> messageAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<FileDialogResult> fileAnswers_;
    std::deque<ModalHandler> modalHandlers_;
};

}  // namespace platform
