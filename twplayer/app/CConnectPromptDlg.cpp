/*
 * Asks the user to confirm before a function goes online, unless an earlier answer turned the
 * question off. ConfirmInternetConnection checks the stored setting first, then runs the dialog,
 * and reads the check box's state from m_bDontShowAgain after it has closed.
 */
#include "CConnectPromptDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "PlayerSettings.h"
#include "dialogs/Dialogs.h"

CConnectPromptDlg::CConnectPromptDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CConnectPromptDlg"));
    setWindowTitle(QStringLiteral("Twangscope Player"));
    auto* layout = new QVBoxLayout(this);
    auto* first = new QLabel(QStringLiteral(
        "The Twangscope Player must access the internet to complete the function you have selected."));
    auto* second = new QLabel(QStringLiteral(
        "If you have an internet connection that is currently established, click \"OK\" to proceed now.  If "
        "your computer is not currently connected to the internet, please click \"Cancel\" and try again "
        "once "
        "you have connected your computer to the internet."));
    for (QLabel* label : {first, second}) {
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_dontShowAgain = new QCheckBox(QStringLiteral("Don't show me this reminder again."));
    layout->addWidget(m_dontShowAgain);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setFixedWidth(420);
}

// QDialog's accept and reject both end here, so the check box is read whichever button closes the
// dialog.
void CConnectPromptDlg::done(int result) {
    m_bDontShowAgain = m_dontShowAgain->isChecked();
    QDialog::done(result);
}

bool ConfirmInternetConnection(QWidget* parent) {
    // A non-zero setting counts as consent, and no dialog is created.
    if (settings::ReadNumber(settings::LinkConnectPrompted) != 0) {
        return true;
    }
    CConnectPromptDlg dialog(parent);
    const int result = platform::Dialogs::execModal(&dialog);
    // The setting is stored after Cancel as well: this call then returns false, but later calls
    // return true without asking.
    if (dialog.m_bDontShowAgain) {
        settings::WriteNumber(settings::LinkConnectPrompted, 1);
    }
    return result == QDialog::Accepted;
}
