/*
 * Shows a small form with two number boxes and, on OK, copies them into m_nRows and m_nColumns.
 * accept() hands the boxes in turn to takeSide, which checks the text, reports a bad entry and
 * writes the member just for a good one. The members are meant to be read after the dialog has
 * closed as accepted; before that they may still hold 0 or a half-finished pair.
 */
#include "CDimensionsDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ProgramIcon.h"
#include "dialogs/Dialogs.h"

CDimensionsDlg::CDimensionsDlg(QWidget* parent)
    : QDialog(parent),
      m_rowsEdit(new QLineEdit(this)),
      m_columnsEdit(new QLineEdit(this)),
      m_okButton(new QPushButton(tr("OK"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("CDimensionsDlg"));
    setWindowTitle(tr("Specify Puzzle Dimensions"));
    setWindowIcon(gridsleuthIcon());

    m_rowsEdit->setObjectName(QStringLiteral("rowsEdit"));
    m_columnsEdit->setObjectName(QStringLiteral("columnsEdit"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QLineEdit* edit : {m_rowsEdit, m_columnsEdit}) {
        // The starting 0 is below kMinSide, so a box left untouched is refused.
        edit->setText(QString::number(0));
        // Nine characters reach at most 999999999, which fits an int, so a number that is too
        // large gets the range message and not the one for text that is no integer.
        edit->setMaxLength(9);
    }
    m_okButton->setDefault(true);

    auto* intro = new QLabel(tr("Please tell me how many rows and columns your puzzle has:"), this);
    auto* rowsLabel = new QLabel(tr("Rows:"), this);
    auto* columnsLabel = new QLabel(tr("Columns:"), this);
    rowsLabel->setBuddy(m_rowsEdit);
    columnsLabel->setBuddy(m_columnsEdit);

    auto* fields = new QGridLayout;
    fields->addWidget(rowsLabel, 0, 0);
    fields->addWidget(columnsLabel, 0, 1);
    fields->addWidget(m_rowsEdit, 1, 0);
    fields->addWidget(m_columnsEdit, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(4);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &CDimensionsDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CDimensionsDlg::reject);
    m_rowsEdit->selectAll();
    m_rowsEdit->setFocus();
}

void CDimensionsDlg::accept() {
    // The && stops at the first bad box, so one click gives one message. With 5 rows and 2
    // columns, m_nRows becomes 5, m_nColumns keeps its old value and the dialog stays open.
    if (takeSide(m_rowsEdit, m_nRows) && takeSide(m_columnsEdit, m_nColumns)) {
        QDialog::accept();
    }
}

bool CDimensionsDlg::takeSide(QLineEdit* edit, int& side) {
    bool isNumber = false;
    const int value = edit->text().trimmed().toInt(&isNumber);
    QString problem;
    if (!isNumber) {
        problem = tr("Please enter an integer.");
    } else if (value < kMinSide || value > kMaxSide) {
        problem = tr("Please enter an integer between %1 and %2.").arg(kMinSide).arg(kMaxSide);
    }
    if (!problem.isEmpty()) {
        platform::Dialogs::message(tr("Gridsleuth"), problem, platform::MsgButtons::Ok,
                                   platform::MsgIcon::Exclamation, this);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    side = value;
    return true;
}
