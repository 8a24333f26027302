/*
 * Drives the dimensions dialog through its real edit boxes and OK button, with message boxes
 * caught by a ScriptedDialogs. One test runs a table of inputs, each either accepted into m_nRows
 * and m_nColumns or refused with a message; the other goes through a refusal and a correction in
 * the same dialog.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CDimensionsDlg.h"
#include "PuzzleDlgDriver.h"

using platform::ScriptedDialogs;

TEST(CDimensionsDlg, AcceptsOnlyWholeNumbersFromThreeToOneHundred) {
    const struct {
        const char* rows;
        const char* columns;
        const char* message;  // empty: accepted
    } cases[] = {
        {"3", "100", ""},
        {" 12", "20 ", ""},
        {"2", "5", "Please enter an integer between 3 and 100."},
        {"5", "101", "Please enter an integer between 3 and 100."},
        {"-4", "5", "Please enter an integer between 3 and 100."},
        {"0", "0", "Please enter an integer between 3 and 100."},
        {"", "5", "Please enter an integer."},
        {"5", "ten", "Please enter an integer."},
        {"4.5", "5", "Please enter an integer."},
    };
    // A new script and dialog for each case, so message counts start from zero and no earlier
    // input remains.
    for (const auto& c : cases) {
        ScriptedDialogs script;
        CDimensionsDlg dialog;
        dialog.show();
        auto* rows = dialog.findChild<QLineEdit*>("rowsEdit");
        auto* columns = dialog.findChild<QLineEdit*>("columnsEdit");
        // The boxes start at 0, which is itself out of range, so OK on an untouched dialog is
        // refused like the "0", "0" case.
        EXPECT_EQ(rows->text(), "0");
        EXPECT_EQ(columns->text(), "0");
        rows->setText(c.rows);
        columns->setText(c.columns);
        QTest::mouseClick(driver::button(dialog, "okButton"), Qt::LeftButton);
        if (*c.message) {
            EXPECT_TRUE(dialog.isVisible()) << c.rows << " x " << c.columns;
            // ASSERT, not EXPECT, because front() on an empty list would be undefined.
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.messages().front().text, c.message);
            EXPECT_EQ(script.messages().front().icon, platform::MsgIcon::Exclamation);
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.m_nRows, QString(c.rows).trimmed().toInt());
            EXPECT_EQ(dialog.m_nColumns, QString(c.columns).trimmed().toInt());
            EXPECT_TRUE(script.messages().empty());
        }
    }
}

TEST(CDimensionsDlg, CorrectedValueIsAcceptedAfterARefusal) {
    ScriptedDialogs script;
    CDimensionsDlg dialog;
    dialog.show();
    auto* rows = dialog.findChild<QLineEdit*>("rowsEdit");
    dialog.findChild<QLineEdit*>("columnsEdit")->setText("7");
    rows->setText("200");
    QTest::mouseClick(driver::button(dialog, "okButton"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // The refused number is left selected, so the user's next keystroke replaces it. The 7 in the
    // other box outlives the refusal and is accepted later.
    EXPECT_EQ(rows->selectedText(), "200");
    rows->setText("9");
    QTest::mouseClick(driver::button(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nRows, 9);
    EXPECT_EQ(dialog.m_nColumns, 7);
}
