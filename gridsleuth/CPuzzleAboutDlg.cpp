/*
 * Lays out icon, version text and OK button in one row of a window whose size is fixed by its
 * layout.
 */
#include "CPuzzleAboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ProgramIcon.h"

CPuzzleAboutDlg::CPuzzleAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CPuzzleAboutDlg"));
    setWindowTitle(tr("About Gridsleuth v1.3"));
    const QIcon icon = gridsleuthIcon();
    setWindowIcon(icon);

    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(32, 32));
    auto* text = new QLabel(tr("Gridsleuth - Version 1.3"), this);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CPuzzleAboutDlg::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    // The stretch gives the text the spare width, so the icon and the button keep their own.
    top->addWidget(text, 1);
    top->addSpacing(24);
    // Without the alignment the button would be centred against the taller parts of the row.
    top->addWidget(ok, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addLayout(top);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
