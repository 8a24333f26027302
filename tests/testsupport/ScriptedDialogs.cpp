/*
 * Answers dialogs from prepared queues during tests and records what was asked. Each kind of
 * dialog has its own queue, used up in order, so answers must be queued before the code under test
 * asks. Calls are recorded before the answer is looked up, so unanswered ones are on record too.
 * When no answer is left the test is marked as failed and a cancelling result is returned instead
 * of waiting, except for message boxes with only an OK button.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace platform {

// Becomes the provider at once and keeps the one it replaces for the destructor. Nested objects
// must be destroyed in reverse order, or a provider already gone would be put back.
ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::setProvider(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::setProvider(previous_);
}

void ScriptedDialogs::answerMessage(MsgResult result) {
    messageAnswers_.push_back(result);
}

// An empty optional stands for a cancelled box, which differs from an accepted box with empty
// text.
void ScriptedDialogs::answerInput(std::optional<QString> text) {
    inputAnswers_.push_back(std::move(text));
}

void ScriptedDialogs::answerFile(const QString& fileName, int filterIndex) {
    fileAnswers_.push_back(FileDialogResult{true, fileName, filterIndex});
}

void ScriptedDialogs::cancelFile() {
    fileAnswers_.push_back(FileDialogResult{false, QString(), 1});
}

void ScriptedDialogs::onModal(ModalHandler handler) {
    modalHandlers_.push_back(std::move(handler));
}

std::vector<ScriptedDialogs::Record> ScriptedDialogs::messages() const {
    std::vector<Record> result;
    for (const Record& r : records_) {
        if (r.kind == Kind::Message) {
            result.push_back(r);
        }
    }
    return result;
}

QString ScriptedDialogs::lastMessageText() const {
    // Searches from the newest record back, skipping other kinds. An empty result can mean no
    // message or one without text.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->kind == Kind::Message) {
            return it->text;
        }
    }
    return QString();
}

void ScriptedDialogs::clear() {
    // Only the records go; answers still queued stay ready for later dialogs.
    records_.clear();
}

bool ScriptedDialogs::allAnswersUsed() const {
    return messageAnswers_.empty() && inputAnswers_.empty() && fileAnswers_.empty() && modalHandlers_.empty();
}

MsgResult ScriptedDialogs::messageBox(const MessageBoxRequest& request, QWidget*) {
    records_.push_back(Record{Kind::Message, request.title, request.text, request.buttons, request.icon, {}});
    if (!messageAnswers_.empty()) {
        MsgResult answer = messageAnswers_.front();
        messageAnswers_.pop_front();
        return answer;
    }
    // An OK-only box offers no choice, so it needs no scripted answer. Other boxes fail the test
    // but still return the escape answer, so the code under test can go on.
    if (request.buttons != MsgButtons::Ok) {
        ADD_FAILURE() << "unanswered message box: " << request.text.toStdString();
    }
    return Dialogs::escapeAnswer(request.buttons);
}

std::optional<QString> ScriptedDialogs::inputBox(const InputBoxRequest& request, QWidget*) {
    records_.push_back(Record{Kind::Input, request.title, request.prompt, MsgButtons::OkCancel, MsgIcon::None,
                              request.defaultText});
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "unanswered input box: " << request.prompt.toStdString();
        return std::nullopt;
    }
    auto answer = inputAnswers_.front();
    inputAnswers_.pop_front();
    return answer;
}

FileDialogResult ScriptedDialogs::fileDialog(const FileDialogRequest& request, QWidget*) {
    records_.push_back(Record{Kind::File, request.title, request.filter, MsgButtons::OkCancel, MsgIcon::None,
                              request.fileName});
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "unanswered file dialog: " << request.title.toStdString();
        return FileDialogResult{false, QString(), request.filterIndex};
    }
    FileDialogResult answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    return answer;
}

int ScriptedDialogs::execModal(QDialog* dialog) {
    // There is no request to copy from here, so the object name goes where the other kinds keep
    // their text.
    records_.push_back(
        Record{Kind::Modal, dialog->windowTitle(), dialog->objectName(), MsgButtons::Ok, MsgIcon::None, {}});
    if (modalHandlers_.empty()) {
        ADD_FAILURE() << "unanswered modal window: " << dialog->windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // The handler leaves the queue before it runs, because it may open another modal window; that
    // one must get the next handler and not this one again.
    ModalHandler handler = std::move(modalHandlers_.front());
    modalHandlers_.pop_front();
    dialog->show();
    // No event loop is started here: the handler works on the shown dialog directly, and its
    // return value becomes the result, whatever the dialog itself holds.
    const int result = handler(dialog);
    dialog->hide();
    return result;
}

}  // namespace platform
