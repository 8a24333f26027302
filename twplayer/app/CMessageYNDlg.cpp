/*
 * Builds a yes/no question and runs it modally. The caller fills m_strMessage before the dialog is
 * shown, and each button ends the dialog with its own result code.
 */
#include "CMessageYNDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/Dialogs.h"

CMessageYNDlg::CMessageYNDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMessageYNDlg"));
    setWindowTitle(QStringLiteral("Twangscope"));
    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel;
    m_message->setWordWrap(true);
    m_message->setObjectName(QStringLiteral("message1041"));
    layout->addWidget(m_message);
    auto* row = new QHBoxLayout;
    auto* yes = new QPushButton(tr("Yes"));
    auto* no = new QPushButton(tr("No"));
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    yes->setDefault(true);
    row->addStretch();
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);
    connect(yes, &QPushButton::clicked, this, [this] { done(kYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(kNo); });
    setMinimumWidth(320);
}

void CMessageYNDlg::showEvent(QShowEvent* event) {
    // Covers a dialog shown without DoModal, and picks up a text changed since the last showing.
    m_message->setText(m_strMessage);
    QDialog::showEvent(event);
}

int CMessageYNDlg::DoModal() {
    m_message->setText(m_strMessage);
    const int result = platform::Dialogs::execModal(this);
    // Escape and the title bar's close button end a QDialog with 0, which is neither answer; it
    // counts as No.
    return result == kYes ? kYes : kNo;
}
