#pragma once

// The main window's file dialog control: one open/save dialog whose settings stay from one use to the
// next, so each command that shows it starts where the last one left it (filter, filter index, file name,
// cancel-error setting). Filters use the classic form "All Files (*.*)|*.*|GIF Files (*.gif)|*.gif";
// "*.*" also matches names without a dot.

#include <QString>

class QWidget;

class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;  // 1-based, as the filter lists its entries
    QString FileName;     // full path of the last chosen file
    QString InitDir;
    // When set, a cancelled dialog throws platform::VbError 32755 instead of returning false.
    bool CancelError = false;

    // Show the dialog; true when a file was chosen (FileName and FilterIndex then hold the choice).
    bool ShowOpen(QWidget* parent = nullptr);
    bool ShowSave(QWidget* parent = nullptr);

private:
    bool show(bool save, QWidget* parent);
};
