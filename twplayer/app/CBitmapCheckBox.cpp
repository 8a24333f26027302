/*
 * Picks the button's picture at paint time from its enabled, focus, checked and pressed states,
 * with the checked state coming from the owner through SetCheck.
 */
#include "CBitmapCheckBox.h"

#include "TwButtonPictures.h"

CBitmapCheckBox::CBitmapCheckBox(QWidget* parent) : CRoundButton(parent) {}

bool CBitmapCheckBox::LoadBitmaps(const QString& name) {
    if (!AutoLoad(name)) {
        return false;
    }
    // This picture may be null without failing the load; painting then uses the plain focused one.
    m_focusedDown = TwButtonPictures::Load(name + QLatin1String("FD"));
    return true;
}

void CBitmapCheckBox::SetCheck(int checked) {
    m_nChecked = checked;
    setAccessibleDescription(checked == 1 ? tr("on") : tr("off"));
    repaint();
}

void CBitmapCheckBox::paintEvent(QPaintEvent*) {
    const bool checked = m_nChecked == 1;
    // Disabled wins over focus, and focus over the unfocused pictures.
    if (!isEnabled()) {
        DrawPicture(DisabledPicture());
    } else if (hasFocus()) {
        DrawPicture(checked && !m_focusedDown.isNull() ? m_focusedDown : FocusedPicture());
    } else {
        DrawPicture(checked || isDown() ? DownPicture() : UpPicture());
    }
}

void CBitmapCheckBox::focusInEvent(QFocusEvent* event) {
    CRoundButton::focusInEvent(event);
    // The picture depends on hasFocus, so a focus change needs a new paint.
    repaint();
}

void CBitmapCheckBox::focusOutEvent(QFocusEvent* event) {
    CRoundButton::focusOutEvent(event);
    repaint();
}
