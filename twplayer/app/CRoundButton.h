#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QRegion>

// A button drawn with four pictures (up, down, focused, disabled) whose clickable area is the ellipse
// inscribed in its rectangle: a press in a corner is not the button's and goes on to the window beneath.
class CRoundButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CRoundButton(QWidget* parent = nullptr);

    // Loads the pictures named after `name` with the letters U, D, F and X and sizes the button to the up
    // picture; false when the up picture does not exist.
    bool AutoLoad(const QString& name);

    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The picture for the current state, as the plain button chooses it.
    const QImage& CurrentPicture() const;
    const QImage& UpPicture() const { return m_up; }
    const QImage& DownPicture() const { return m_down; }
    const QImage& FocusedPicture() const { return m_focused; }
    const QImage& DisabledPicture() const { return m_disabled; }
    // Copies the picture to the button's corner at the up picture's size.
    void DrawPicture(const QImage& picture);

private:
    QRegion m_region;
    QImage m_up;
    QImage m_down;
    QImage m_focused;
    QImage m_disabled;
};
