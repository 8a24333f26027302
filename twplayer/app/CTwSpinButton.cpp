/*
 * Stacks two arrow buttons that ask for the position one step up or down without taking it. Until
 * the owner answers with SetPos, further clicks ask for the same position again.
 */
#include "CTwSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

CTwSpinButton::CTwSpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow, delta] :
         {std::tuple(m_up, Qt::UpArrow, 1), std::tuple(m_down, Qt::DownArrow, -1)}) {
        button->setArrowType(arrow);
        // A held arrow keeps sending clicks, each counted from m_position at that moment.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, d = delta] { emit StepRequested(m_position + d); });
    }
    m_up->setAccessibleName(tr("Up"));
    m_down->setAccessibleName(tr("Down"));
}

void CTwSpinButton::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void CTwSpinButton::SetPos(int position) {
    // Neither this nor the arrows hold the position to the range; the owner does that.
    m_position = position;
}
