// The frame's fixed splitter: the progress row keeps 25 pixels and the line between the rows stays put.

#include <gtest/gtest.h>

#include <QTest>

#include "CTwFixSplitter.h"

// Lays the splitter out at several sizes and drags its line, checking that the lower row keeps its
// height while the upper row takes up the rest. The heights are read from the panes handed to
// SetPanes, so the splitter has to be shown before they mean anything. The second test reads
// pixels from the lower border instead.
TEST(CTwFixSplitter, ProgressRowKeepsItsHeightAndTheLineCannotBeDragged) {
    CTwFixSplitter splitter;
    auto* mainView = new QWidget;
    auto* progressView = new QWidget;
    splitter.SetPanes(mainView, progressView);
    EXPECT_EQ(splitter.Pane(0), mainView);
    EXPECT_EQ(splitter.Pane(1), progressView);
    EXPECT_EQ(splitter.handleWidth(), 1);
    splitter.resize(400, 300);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));

    for (const QSize size : {QSize(400, 300), QSize(640, 480), QSize(200, 120), QSize(800, 600)}) {
        splitter.resize(size);
        QTest::qWait(1);
        EXPECT_EQ(progressView->height(), CTwFixSplitter::kProgressRowHeight) << size.height();
        // At a height of 300, the progress row's 25 pixels and the line's 1 leave 274 for the main
        // view and four border widths.
        EXPECT_EQ(mainView->height() + progressView->height() + 4 * CTwFixSplitter::kBorderWidth + 1,
                  size.height());
    }

    const int before = mainView->height();
    // QSplitter hides handle 0, so handle 1 is the line between the two rows.
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint middle(handle->width() / 2, 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle + QPoint(0, -80));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, -80));
    EXPECT_EQ(mainView->height(), before);
    EXPECT_EQ(progressView->height(), CTwFixSplitter::kProgressRowHeight);
}

TEST(CTwFixSplitter, LowerBorderCarriesTwoWhiteMarks) {
    CTwFixSplitter splitter;
    splitter.SetPanes(new QWidget, new QWidget);
    splitter.resize(200, 200);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    // This is the border widget that the splitter itself holds, not the pane inside it, which
    // Pane(1) returns.
    QWidget* lowerBorder = splitter.widget(1);
    const QImage image = lowerBorder->grab().toImage();
    const int w = image.width();
    struct Case {
        int x;
        QRgb colour;
    } cases[] = {{2, qRgb(0, 0, 0)},           {5, qRgb(255, 255, 255)}, {14, qRgb(255, 255, 255)},
                 {15, qRgb(0, 0, 0)},          {w / 2, qRgb(0, 0, 0)},   {w - 15, qRgb(255, 255, 255)},
                 {w - 6, qRgb(255, 255, 255)}, {w - 3, qRgb(0, 0, 0)}};
    // The marks end at x 5 and 14 and are mirrored on the right: in an image 200 wide, at 199 - 14
    // = 185 and 199 - 5 = 194.
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixel(c.x, 0) & 0xffffff, c.colour & 0xffffff) << c.x;
    }
    EXPECT_EQ(image.pixel(w / 2, 1) & 0xffffff, 0u);
}
