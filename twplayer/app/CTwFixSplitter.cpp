/*
 * Stacks two views in a vertical splitter whose dividing line is drawn but cannot be moved.
 * SetPanes wraps each view in a PaneBorder, and QSplitter obtains its line from createHandle,
 * which supplies a FixedHandle that refuses the mouse. The rows therefore hold borders, not views,
 * so Pane and GetActivePane look through the border to return the view the caller passed in.
 */
#include "CTwFixSplitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Holds a view inside the splitter's border.
class PaneBorder : public QWidget {
public:
    PaneBorder(QWidget* view, bool lower, QWidget* parent) : QWidget(parent), m_view(view), m_lower(lower) {
        auto* layout = new QVBoxLayout(this);
        const int b = CTwFixSplitter::kBorderWidth;
        layout->setContentsMargins(b, b, b, b);
        layout->setSpacing(0);
        layout->addWidget(view);
        // Qt need not clear the background first: the strips painted below and the view inside
        // cover the whole widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QWidget* View() const { return m_view; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int b = CTwFixSplitter::kBorderWidth;
        const int w = width(), h = height();
        p.fillRect(0, 0, w, b, Qt::black);
        p.fillRect(0, h - b, w, b, Qt::black);
        p.fillRect(0, 0, b, h, Qt::black);
        p.fillRect(w - b, 0, b, h, Qt::black);
        // White goes first, then black over its middle. At a width of 100, white runs from 5 to 94
        // and black from 15 to 84, leaving marks at 5 to 14 and 85 to 94. Below a width of 31
        // there is no middle to cover.
        if (m_lower) {
            p.setPen(Qt::white);
            p.drawLine(5, 0, w - 6, 0);
            p.setPen(Qt::black);
            if (w - 16 >= 15) {
                p.drawLine(15, 0, w - 16, 0);
            }
        }
    }

private:
    QWidget* m_view;
    bool m_lower;
};

// The line between the rows: black, one pixel, and deaf to the mouse.
class FixedHandle : public QSplitterHandle {
public:
    FixedHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
    // The base class would start a drag, so its handler is not called.
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->ignore(); }
};

}  // namespace

CTwFixSplitter::CTwFixSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setHandleWidth(1);
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

QSplitterHandle* CTwFixSplitter::createHandle() {
    return new FixedHandle(orientation(), this);
}

void CTwFixSplitter::SetPanes(QWidget* mainView, QWidget* progressView) {
    auto* upper = new PaneBorder(mainView, false, this);
    auto* lower = new PaneBorder(progressView, true, this);
    // The border lies outside the 25 pixels: 25 + 2 * 2 = 29.
    lower->setFixedHeight(kProgressRowHeight + 2 * kBorderWidth);
    addWidget(upper);
    addWidget(lower);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
}

// Null when there is no such row.
QWidget* CTwFixSplitter::Pane(int row) const {
    auto* border = dynamic_cast<PaneBorder*>(widget(row));
    return border ? border->View() : nullptr;
}

QWidget* CTwFixSplitter::GetActivePane() const {
    QWidget* focus = QApplication::focusWidget();
    for (int row = 0; row < count(); ++row) {
        QWidget* pane = Pane(row);
        if (pane && focus && (pane == focus || pane->isAncestorOf(focus))) {
            return pane;
        }
    }
    return Pane(0);
}
