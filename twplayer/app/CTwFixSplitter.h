#pragma once

#include <QSplitter>

// The frame's central widget: the main view over the progress view. The progress row keeps its 25 pixels
// whatever the frame's size, and the 1-pixel line between the rows cannot be dragged. Each pane sits in a
// black 2-pixel border; the lower pane's top edge carries two short white marks.
class CTwFixSplitter : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kProgressRowHeight = 25;
    static constexpr int kBorderWidth = 2;

    explicit CTwFixSplitter(QWidget* parent = nullptr);

    // Puts the two views into their bordered rows (the splitter owns them from then on).
    void SetPanes(QWidget* mainView, QWidget* progressView);
    QWidget* Pane(int row) const;

    // The pane that holds the focus, else the main view's.
    QWidget* GetActivePane() const;

protected:
    QSplitterHandle* createHandle() override;
};
