#pragma once

#include <QDialog>

class QLabel;

// A question with the answers "Yes" (the dialog ends with 1) and "No" (2).
class CMessageYNDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;

    explicit CMessageYNDlg(QWidget* parent = nullptr);

    QString m_strMessage;

    // Shows the question and runs the dialog modally; kYes or kNo.
    int DoModal();

    QLabel* MessageLabel() const { return m_message; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_message;
};
