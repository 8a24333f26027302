#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBoxRequest {
    QString title;
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

struct InputBoxRequest {
    QString title;
    QString prompt;
    QString defaultText;
};

// One use of a file dialog. `filter` uses the classic form "Text files (*.txt)|*.txt|All files|*.*";
// the answer carries the chosen file and filter index (1-based) so callers can keep them for the next use.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString filter;
    int filterIndex = 1;
    QString fileName;
    QString initialDir;
    // Save only: the dialog itself asks before an existing file is chosen. Callers that ask in their
    // own words switch it off.
    bool confirmOverwrite = true;
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;
};

// Everything that asks the user something modally goes through one provider, so tests can answer it.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual MsgResult messageBox(const MessageBoxRequest& request, QWidget* parent) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const InputBoxRequest& request, QWidget* parent) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest& request, QWidget* parent) = 0;
    // Runs a modal window opened by code and returns its QDialog result code.
    virtual int execModal(QDialog* dialog) = 0;
};

// The provider built on Qt's own dialogs.
class QtDialogProvider : public DialogProvider {
public:
    MsgResult messageBox(const MessageBoxRequest& request, QWidget* parent) override;
    std::optional<QString> inputBox(const InputBoxRequest& request, QWidget* parent) override;
    FileDialogResult fileDialog(const FileDialogRequest& request, QWidget* parent) override;
    int execModal(QDialog* dialog) override;
};

namespace Dialogs {

// The provider in use; the Qt one unless a test installed another.
DialogProvider& provider();
// Installs `p` (not owned) and returns the one it replaces; nullptr restores the Qt provider.
DialogProvider* setProvider(DialogProvider* p);

MsgResult message(const QString& title, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                  MsgIcon icon = MsgIcon::None, QWidget* parent = nullptr);
std::optional<QString> input(const QString& title, const QString& prompt,
                             const QString& defaultText = QString(), QWidget* parent = nullptr);
FileDialogResult file(const FileDialogRequest& request, QWidget* parent = nullptr);
int execModal(QDialog* dialog);

// The answer of a message box closed without a button (Escape or the window's close button).
MsgResult escapeAnswer(MsgButtons buttons);

// Turns a classic filter "desc|pattern|desc|pattern" into Qt's list of "desc (patterns)" entries.
QStringList qtFilters(const QString& classicFilter);

// The 1-based position of `chosen` in `filters`, or 0. A file dialog hands back the chosen filter in
// its own spelling (blanks simplified), so entries compare by description and patterns alone.
int filterIndexOf(const QStringList& filters, const QString& chosen);

}  // namespace Dialogs
}  // namespace platform
