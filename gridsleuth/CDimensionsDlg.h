#pragma once

#include <QDialog>

#include "PuzzleGrid.h"

class QLineEdit;
class QPushButton;

// Asks for the number of rows and columns of a puzzle that is to be typed in.
class CDimensionsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinSide = 3;
    static constexpr int kMaxSide = PuzzleGrid::kMaxSide;

    explicit CDimensionsDlg(QWidget* parent = nullptr);

    int m_nRows = 0;
    int m_nColumns = 0;

    // OK: takes the boxes into the members; a box that does not hold a whole number from kMinSide to
    // kMaxSide is reported and the dialog stays open with that box selected.
    void accept() override;

private:
    bool takeSide(QLineEdit* edit, int& side);

    QLineEdit* m_rowsEdit;
    QLineEdit* m_columnsEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
