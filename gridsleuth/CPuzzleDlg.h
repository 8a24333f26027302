#pragma once

#include <QDialog>
#include <optional>

#include "PuzzleGrid.h"
#include "WordSearch.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The program's one window: the puzzle is typed in row by row (or read from a file), then each word
// typed is looked for and its first occurrence highlighted in the grid display.
class CPuzzleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPuzzleDlg(QWidget* parent = nullptr);

    // Asks where the puzzle comes from and gets it (a file, or the dimensions of a puzzle to type in).
    // False when the program is to end instead of showing the window.
    bool OnInitDialog();

    void OnButtonEnter();
    void OnButtonErase();
    void OnAppAbout();
    void OnAppExit();

    const PuzzleGrid& grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class FileOutcome { Loaded, NotChosen, Unreadable };

    FileOutcome readPuzzleFile();
    bool askDimensions();
    // Grows the window (up to most of the screen) so that the whole grid shows without scrolling. Runs
    // when the window is first shown, once its layout has given the display its size.
    void fitToPuzzle();
    void centreOnScreen();
    // The puzzle is complete: from now on the entry box takes words to find instead of rows.
    void startFinding();
    void enterRow(const QString& row);
    void findWord(const QString& word);
    // Shows the entered rows, marked cells in the chosen highlight colour.
    void drawGrid();
    void scrollToEnd();
    void scrollToFoundWord();

    PuzzleGrid m_grid;
    std::optional<WordSearch::Hit> m_lastHit;
    bool m_fittedToPuzzle = false;

    QTextEdit* m_display;
    QLabel* m_prompt;
    QLineEdit* m_entry;
    QPushButton* m_enterButton;
    QPushButton* m_eraseButton;
    QComboBox* m_colorBox;
};
