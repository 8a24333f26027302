/*
 * Paints a button from pictures and limits clicks to an ellipse. AutoLoad fills the pictures and
 * sizes the widget, a resize rebuilds the ellipse, and a paint draws the picture for the current
 * state over black.
 */
#include "CRoundButton.h"

#include <QPainter>
#include <QResizeEvent>

#include "TwButtonPictures.h"

CRoundButton::CRoundButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

bool CRoundButton::AutoLoad(const QString& name) {
    m_up = TwButtonPictures::Load(name + QLatin1Char('U'));
    // On failure m_up stays null and the size is not touched; sizeHint then gives 24 x 24.
    if (m_up.isNull()) {
        return false;
    }
    m_down = TwButtonPictures::Load(name + QLatin1Char('D'));
    m_focused = TwButtonPictures::Load(name + QLatin1Char('F'));
    m_disabled = TwButtonPictures::Load(name + QLatin1Char('X'));
    resize(m_up.size());
    updateGeometry();
    update();
    return true;
}

QSize CRoundButton::sizeHint() const {
    return m_up.isNull() ? QSize(24, 24) : m_up.size();
}

bool CRoundButton::hitButton(const QPoint& pos) const {
    return QAbstractButton::hitButton(pos) && m_region.contains(pos);
}

void CRoundButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    m_region = QRegion(rect(), QRegion::Ellipse);
}

const QImage& CRoundButton::CurrentPicture() const {
    // The order settles states that coincide: disabled beats pressed, and pressed beats focused. A
    // state without a picture falls through, in the end to m_up.
    if (!isEnabled() && !m_disabled.isNull()) {
        return m_disabled;
    }
    if (isDown() && !m_down.isNull()) {
        return m_down;
    }
    if (hasFocus() && !m_focused.isNull()) {
        return m_focused;
    }
    return m_up;
}

void CRoundButton::DrawPicture(const QImage& picture) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture.isNull()) {
        // The target has the up picture's size, so a picture of another size is scaled to it.
        painter.drawImage(QRect(QPoint(0, 0), m_up.size()), picture);
    }
}

void CRoundButton::paintEvent(QPaintEvent*) {
    DrawPicture(CurrentPicture());
}
