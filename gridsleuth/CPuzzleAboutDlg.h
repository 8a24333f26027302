#pragma once

#include <QDialog>

// The about box: the program's icon, name and version.
class CPuzzleAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPuzzleAboutDlg(QWidget* parent = nullptr);
};
