/*
 * Works the puzzle windows with synthetic key presses and mouse clicks on child widgets looked up
 * by object name, and turns the display's rich text back into cells a test can compare. startTyped
 * scripts the answers to the start-up windows before it runs the start-up; submit and eraseRow
 * then act on the window. highlightedCells reads through displayCells, so both number rows and
 * columns alike, from 0.
 */
#include "PuzzleDlgDriver.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "CPuzzleDlg.h"

namespace driver {

// The strings are captured by value because the handler runs later, when the window opens, and the
// caller's temporaries are gone by then.
platform::ScriptedDialogs::ModalHandler answerDimensions(const QString& rows, const QString& columns) {
    return [rows, columns](QDialog* dimensions) {
        for (const auto& [name, text] : {std::pair{"rowsEdit", rows}, std::pair{"columnsEdit", columns}}) {
            auto* edit = dimensions->findChild<QLineEdit*>(name);
            EXPECT_NE(edit, nullptr) << name;
            if (edit) {
                // Typed keys replace a selection; without it they would be added to text already
                // in the box.
                edit->selectAll();
                QTest::keyClicks(edit, text);
            }
        }
        QTest::mouseClick(button(*dimensions, "okButton"), Qt::LeftButton);
        return dimensions->result();
    };
}

void startTyped(platform::ScriptedDialogs& script, CPuzzleDlg& dialog, int rows, int columns) {
    // Both answers are queued first because the windows they answer open inside OnInitDialog. A
    // failed ASSERT leaves just this helper: the calling test carries on.
    script.answerMessage(platform::MsgResult::No);
    script.onModal(answerDimensions(QString::number(rows), QString::number(columns)));
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();
}

QPushButton* button(QDialog& dialog, const char* name) {
    auto* found = dialog.findChild<QPushButton*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void submit(CPuzzleDlg& dialog, const QString& text) {
    auto* entry = dialog.findChild<QLineEdit*>("entry");
    ASSERT_NE(entry, nullptr);
    entry->clear();
    QTest::keyClicks(entry, text);
    QTest::mouseClick(button(dialog, "enterButton"), Qt::LeftButton);
}

void eraseRow(CPuzzleDlg& dialog) {
    QTest::mouseClick(button(dialog, "eraseButton"), Qt::LeftButton);
}

std::vector<std::vector<DisplayCell>> displayCells(CPuzzleDlg& dialog) {
    auto* display = dialog.findChild<QTextEdit*>("display");
    std::vector<std::vector<DisplayCell>> rows;
    // A block is one line of text and a fragment is a run of letters in one format, so the format
    // is read once per fragment and given to each of its letters.
    for (QTextBlock block = display->document()->begin(); block.isValid(); block = block.next()) {
        std::vector<DisplayCell> row;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            for (QChar letter : fragment.text()) {
                row.push_back(
                    DisplayCell{letter, format.foreground().color(), format.fontWeight() >= QFont::Bold});
            }
        }
        rows.push_back(row);
    }
    // The text ends with a line break, which leaves an empty last line.
    if (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

QString displayText(CPuzzleDlg& dialog) {
    return dialog.findChild<QTextEdit*>("display")->toPlainText();
}

std::set<std::pair<int, int>> highlightedCells(CPuzzleDlg& dialog, const QColor& color) {
    std::set<std::pair<int, int>> cells;
    const auto rows = displayCells(dialog);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const DisplayCell& cell = rows[row][column];
            EXPECT_TRUE(cell.bold) << row << "," << column;
            // A letter with no colour set also reads as black, the colour of a default brush. A
            // cell in a wrong colour fails the test but still goes into the result.
            if (cell.color != QColor(Qt::black)) {
                EXPECT_EQ(cell.color, color) << row << "," << column;
                cells.emplace(static_cast<int>(row), static_cast<int>(column));
            }
        }
    }
    return cells;
}

}  // namespace driver
