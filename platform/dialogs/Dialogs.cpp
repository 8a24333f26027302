/*
 * Routes modal questions, namely message boxes, text prompts, file choices and whole dialog
 * windows, through one replaceable provider. The free functions in Dialogs pack their arguments
 * into a request and pass it to whatever provider() returns at that moment. The Qt provider
 * translates the request into a Qt dialog, runs it and translates the answer back. For file
 * dialogs, qtFilters converts the classic filter on the way in, and filterIndexOf turns the chosen
 * entry back into a 1-based index on the way out.
 */
#include "Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

// Built at the first use and kept until the program ends, so references to it stay valid.
QtDialogProvider& qtProvider() {
    static QtDialogProvider instance;
    return instance;
}

// Null stands for the Qt provider. The pointer is not owned, so an installed provider must outlive
// its use here and be replaced before it is destroyed.
DialogProvider* current = nullptr;

QMessageBox::StandardButtons standardButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only by a value outside the enumeration; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Translates the number exec returned, which is the value of a standard button. Any number without
// a case counts as closing the box without a button, and the answer then depends on which buttons
// were offered.
MsgResult resultOf(int button, MsgButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgResult::Ok;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Retry:
            return MsgResult::Retry;
        case QMessageBox::Abort:
            return MsgResult::Abort;
        case QMessageBox::Ignore:
            return MsgResult::Ignore;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        default:
            break;
    }
    return Dialogs::escapeAnswer(buttons);
}

// A message box sizes itself by its text and buttons alone; a short message under a longer title would
// leave the window manager too narrow a title bar, and the title is cut short. The box is made wide
// enough for the title in a bold face with room for the frame's icon and buttons, up to a limit.
void fitTitle(QMessageBox& box) {
    // The width is forced through the box's own grid layout; with any other layout, or without a
    // title, the box keeps its natural size.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) {
        return;
    }
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // With a title 200 pixels wide, a font height of 16 and an average character width of 7, the
    // wish is 200 + 96 = 296 and the limit 280, so the spacer becomes 280 wide.
    const int wanted = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height();
    const int width = std::min(wanted, 40 * metrics.averageCharWidth());
    // Laid over the last row, so the box grows in width only.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount() - 1,
                  0, 1, grid->columnCount());
}

}  // namespace

MsgResult QtDialogProvider::messageBox(const MessageBoxRequest& request, QWidget* parent) {
    QMessageBox box(boxIcon(request.icon), request.title, request.text, standardButtons(request.buttons),
                    parent);
    // Has to come before exec, which shows the box and returns only once it is closed.
    fitTitle(box);
    return resultOf(box.exec(), request.buttons);
}

std::optional<QString> QtDialogProvider::inputBox(const InputBoxRequest& request, QWidget* parent) {
    bool ok = false;
    QString text = QInputDialog::getText(parent, request.title, request.prompt, QLineEdit::Normal,
                                         request.defaultText, &ok);
    // The flag tells a cancel from an empty entry: confirming an empty field returns an empty
    // string, not nullopt.
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

FileDialogResult QtDialogProvider::fileDialog(const FileDialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.title, request.initialDir);
    const QStringList filters = Dialogs::qtFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside the list is pulled to its nearest end: with three filters, 0 becomes 1
        // and 9 becomes 3. The list must not be empty here, or the bounds would cross.
        int index = qBound(1, request.filterIndex, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (request.mode == FileDialogRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user name a file that does not exist yet, while opening below demands
        // an existing one.
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative of the request's flag, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    FileDialogResult result;
    // The requested index is kept when the user cancels or when the chosen filter is not found in
    // the list, so a caller can store the result's index without checking first.
    result.filterIndex = request.filterIndex;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        result.accepted = true;
        result.fileName = dialog.selectedFiles().first();
        const int chosen = Dialogs::filterIndexOf(filters, dialog.selectedNameFilter());
        if (chosen > 0) {
            result.filterIndex = chosen;
        }
    }
    return result;
}

int QtDialogProvider::execModal(QDialog* dialog) {
    return dialog->exec();
}

namespace Dialogs {

DialogProvider& provider() {
    // Looked up at each call, so a newly installed provider answers from the next question on.
    return current ? *current : qtProvider();
}

// The returned pointer is null when the Qt provider was in use, so passing it back later restores
// the earlier state in either case.
DialogProvider* setProvider(DialogProvider* p) {
    DialogProvider* previous = current;
    current = p;
    return previous;
}

MsgResult message(const QString& title, const QString& text, MsgButtons buttons, MsgIcon icon,
                  QWidget* parent) {
    return provider().messageBox(MessageBoxRequest{title, text, buttons, icon}, parent);
}

std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                             QWidget* parent) {
    return provider().inputBox(InputBoxRequest{title, prompt, defaultText}, parent);
}

FileDialogResult file(const FileDialogRequest& request, QWidget* parent) {
    return provider().fileDialog(request, parent);
}

int execModal(QDialog* dialog) {
    return provider().execModal(dialog);
}

MsgResult escapeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::YesNo:
            return MsgResult::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgResult::Abort;
        // The remaining button sets all contain Cancel, which is what closing the box means there.
        default:
            return MsgResult::Cancel;
    }
}

namespace {

// A filter entry in one spelling: blanks simplified and the patterns separated by single blanks, so
// "Text (*.txt;  *.mmf)" and "Text (*.txt *.mmf)" compare equal.
QString normalisedFilter(const QString& filter) {
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    // The last opening bracket starts the patterns, so brackets earlier in the description stay
    // part of it.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    // Without a bracketed end there are no patterns to separate, and the whole entry is treated as
    // a description.
    if (open < 0 || !filter.endsWith(QLatin1Char(')'))) {
        return filter.simplified();
    }
    const QString description = filter.left(open).simplified();
    // The two brackets are cut off before splitting. In "Text (*.txt;  *.mmf)", 20 characters long
    // with the bracket at 5, this takes 13 characters from position 6, which split into "*.txt"
    // and "*.mmf".
    const QStringList patterns =
        filter.mid(open + 1, filter.size() - open - 2).split(separators, Qt::SkipEmptyParts);
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

// Both sides are normalised before they are compared. When two entries come out the same, the
// first one's position is returned.
int filterIndexOf(const QStringList& filters, const QString& chosen) {
    const QString wanted = normalisedFilter(chosen);
    for (int i = 0; i < filters.size(); ++i) {
        if (normalisedFilter(filters.at(i)) == wanted) {
            return i + 1;
        }
    }
    return 0;
}

// For example, "Text files (*.txt)|*.txt;*.csv|All files|*.*" becomes "Text files (*.txt *.csv)"
// and "All files (*)".
QStringList qtFilters(const QString& classicFilter) {
    QStringList result;
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    // Parts are taken in pairs, so a last description without a pattern is dropped. An empty
    // filter splits into a single part and gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also those without a dot in their name.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // A description that already shows its patterns ("Text files (*.txt)") shows them once.
        QString description = parts.at(i).trimmed();
        // Anchored at the end, so only the last bracketed group is removed and earlier ones remain
        // in the description.
        static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)$"));
        description.remove(shownPatterns);
        // Both texts are filled in by one call, so a "%2" inside a description is not taken for a
        // placeholder.
        result << normalisedFilter(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return result;
}

}  // namespace Dialogs
}  // namespace platform
