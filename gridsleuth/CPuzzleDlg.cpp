/*
 * Takes a letter grid from a text file or row by row from the user, then searches it for words and
 * shows hits in colour. OnInitDialog has to succeed before the window is run, since it gives
 * m_grid its dimensions. From then on m_grid decides what the Enter button does: it adds rows
 * until isComplete(), and searches afterwards. When rows or marks change, drawGrid rebuilds the
 * whole display from m_grid, and a scroll follows because the rebuild loses the old position.
 * m_lastHit holds the latest search result, which tells the scroll where to go.
 */
#include "CPuzzleDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include "CDimensionsDlg.h"
#include "CPuzzleAboutDlg.h"
#include "HighlightColors.h"
#include "ProgramIcon.h"
#include "PuzzleFile.h"
#include "dialogs/Dialogs.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
namespace Dialogs = platform::Dialogs;

namespace {

const QString kProgramName = QStringLiteral("Gridsleuth");
constexpr int kMaxEntryLength = 100;

// The pitch has to be fixed: fitToPuzzle multiplies the width of one W by the column count, and
// the columns of the grid line up just when the letters are equally wide. The style hint steers
// the fallback if neither family is installed.
QFont puzzleFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

QString entryPrompt() {
    return QObject::tr(
        "Please enter the word search row-by-row below carefully. Click the \"Enter\" button at the end of "
        "each row.");
}

}  // namespace

CPuzzleDlg::CPuzzleDlg(QWidget* parent)
    : QDialog(parent),
      m_display(new QTextEdit(this)),
      m_prompt(new QLabel(entryPrompt(), this)),
      m_entry(new QLineEdit(this)),
      m_enterButton(new QPushButton(tr("&Enter"), this)),
      m_eraseButton(new QPushButton(tr("&Erase row"), this)),
      m_colorBox(new QComboBox(this)) {
    setObjectName(QStringLiteral("CPuzzleDlg"));
    setWindowTitle(kProgramName);
    setWindowIcon(gridsleuthIcon());
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    m_display->setObjectName(QStringLiteral("display"));
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_entry->setObjectName(QStringLiteral("entry"));
    m_enterButton->setObjectName(QStringLiteral("enterButton"));
    m_eraseButton->setObjectName(QStringLiteral("eraseButton"));
    m_colorBox->setObjectName(QStringLiteral("colorBox"));

    const QFont font = puzzleFont();
    m_display->setReadOnly(true);
    m_display->setFont(font);
    m_display->setLineWrapMode(QTextEdit::NoWrap);
    m_display->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_display->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The text can be selected with the mouse, but Tab passes the display by and stays among the
    // controls.
    m_display->setFocusPolicy(Qt::ClickFocus);
    m_entry->setFont(font);
    m_entry->setMaxLength(kMaxEntryLength);
    m_prompt->setWordWrap(true);
    // As the default button it is also clicked by the Return key in the entry box, which the
    // prompt set by startFinding relies on.
    m_enterButton->setDefault(true);
    m_colorBox->setEditable(true);
    // A typed colour name is used as it stands but not added to the list. Nothing is connected to
    // the box, so a new choice shows at the next drawGrid.
    m_colorBox->setInsertPolicy(QComboBox::NoInsert);
    m_colorBox->addItems(HighlightColors::names());
    m_colorBox->setCurrentText(HighlightColors::defaultName());

    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(tr("&File"));
    QAction* exitAction = fileMenu->addAction(tr("E&xit"), this, &CPuzzleDlg::OnAppExit);
    exitAction->setObjectName(QStringLiteral("actionExit"));
    QMenu* helpMenu = menuBar->addMenu(tr("&Help"));
    QAction* aboutAction = helpMenu->addAction(tr("&About..."), this, &CPuzzleDlg::OnAppAbout);
    aboutAction->setObjectName(QStringLiteral("actionAbout"));

    auto* colorLabel = new QLabel(tr("Highlight color:"), this);
    colorLabel->setBuddy(m_colorBox);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(m_entry, 1);
    entryRow->addWidget(m_enterButton);
    entryRow->addWidget(m_eraseButton);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorBox);
    colorRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_display, 1);
    layout->addWidget(m_prompt);
    layout->addLayout(entryRow);
    layout->addLayout(colorRow);

    connect(m_enterButton, &QPushButton::clicked, this, &CPuzzleDlg::OnButtonEnter);
    connect(m_eraseButton, &QPushButton::clicked, this, &CPuzzleDlg::OnButtonErase);

    resize(760, 600);
    // Centred before the start-up questions, so they show centred over where the window will be.
    centreOnScreen();
    m_entry->setFocus();
}

// Returns true once m_grid has its dimensions, and false if the user cancels the dimensions or the
// chosen file cannot be opened. Answering Yes and then choosing no file leads on to typing the
// puzzle in.
bool CPuzzleDlg::OnInitDialog() {
    const MsgResult fromFile = Dialogs::message(
        kProgramName, tr("Would you like the program to read the wordsearch from a text file?"),
        MsgButtons::YesNo, MsgIcon::Question, this);
    if (fromFile == MsgResult::Yes) {
        switch (readPuzzleFile()) {
            case FileOutcome::Loaded:
                return true;
            case FileOutcome::Unreadable:
                return false;
            case FileOutcome::NotChosen:
                break;
        }
    }
    return askDimensions();
}

void CPuzzleDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fit waits for the first show because by then the layout has given m_display its real
    // size. The flag keeps later shows from undoing a size the user has chosen.
    if (!m_fittedToPuzzle && m_grid.hasDimensions()) {
        m_fittedToPuzzle = true;
        fitToPuzzle();
    }
}

void CPuzzleDlg::fitToPuzzle() {
    // The display lays each line out on whole pixels, so a line takes its spacing rounded up; the text
    // ends with a line break, which adds an empty line.
    const QFontMetricsF metrics(m_display->font());
    const int margins = 2 * (m_display->frameWidth() + qCeil(m_display->document()->documentMargin()));
    // With 10 rows and a line spacing of 18.6, the text height is 19 * 11 = 209 pixels, to which
    // the margins and the scroll bar are added.
    const QSize gridSize(qCeil(metrics.horizontalAdvance(QLatin1Char('W')) * m_grid.columns()) + margins +
                             m_display->verticalScrollBar()->sizeHint().width(),
                         qCeil(metrics.lineSpacing()) * (m_grid.rows() + 1) + margins +
                             m_display->horizontalScrollBar()->sizeHint().height());
    // What surrounds the display keeps its size, so the window grows by what the display lacks. A
    // display of 700 x 400 for a grid of 500 x 900 adds 0 x 500; the expandedTo turns the negative
    // width into 0.
    QSize wanted = size() + (gridSize - m_display->size()).expandedTo(QSize(0, 0));
    if (const QScreen* screen = this->screen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    // The limit of nine tenths of the screen could be smaller than the present window; expandedTo
    // keeps it from shrinking the window.
    resize(wanted.expandedTo(size()));
    centreOnScreen();
}

void CPuzzleDlg::centreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        // On an available area of 1920 x 1040 at the origin, a 760 x 600 window goes to (959, 519)
        // - (379, 299) = (580, 220).
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Asks again after a refused file, until a file loads, the user cancels or a file cannot be
// opened. Cancelling after a refusal still counts as NotChosen, so the puzzle can then be typed
// in.
CPuzzleDlg::FileOutcome CPuzzleDlg::readPuzzleFile() {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::Open;
    request.title = tr("Open");
    request.filter = tr("Text files (*.txt)|*.txt");
    for (;;) {
        const platform::FileDialogResult chosen = Dialogs::file(request, this);
        if (!chosen.accepted) {
            return FileOutcome::NotChosen;
        }
        PuzzleFile::Result result = PuzzleFile::read(chosen.fileName);
        switch (result.status) {
            case PuzzleFile::Status::CannotOpen:
                Dialogs::message(tr("Error Reading File"), tr("Could not read the file!"), MsgButtons::Ok,
                                 MsgIcon::Critical, this);
                return FileOutcome::Unreadable;
            case PuzzleFile::Status::Refused:
                Dialogs::message(tr("Error Reading File"),
                                 result.message + QStringLiteral("\n\n") +
                                     tr("Please choose another file, or cancel to type the puzzle in."),
                                 MsgButtons::Ok, MsgIcon::Critical, this);
                request.fileName = chosen.fileName;
                // This leaves just the switch; the loop then shows the file dialog again with the
                // refused name filled into the request.
                break;
            case PuzzleFile::Status::Loaded:
                m_grid = result.grid;
                drawGrid();
                scrollToEnd();
                startFinding();
                return FileOutcome::Loaded;
        }
    }
}

bool CPuzzleDlg::askDimensions() {
    CDimensionsDlg dimensions(this);
    // The two sides have both been checked just when the dialog was accepted, so a cancelled one
    // must not be used for a grid.
    if (Dialogs::execModal(&dimensions) != QDialog::Accepted) {
        return false;
    }
    m_grid = PuzzleGrid(dimensions.m_nRows, dimensions.m_nColumns);
    return true;
}

// Changes the controls and not the mode, which OnButtonEnter reads from m_grid. Called for a grid
// that still lacks rows, it would leave a Find button that adds rows.
void CPuzzleDlg::startFinding() {
    m_eraseButton->setEnabled(false);
    m_enterButton->setText(tr("&Find"));
    m_prompt->setText(tr("Type in a word to find and press the enter key."));
}

void CPuzzleDlg::OnButtonEnter() {
    // Typed rows and search words go through the same conversion, so they are compared in one
    // form.
    const QString entry = toPuzzleCase(m_entry->text());
    if (m_grid.isComplete()) {
        findWord(entry);
    } else {
        enterRow(entry);
    }
    m_entry->setFocus();
}

// Refused rows return before the entry box is cleared, so the text stays there to be corrected.
// GridFull needs no message, as OnButtonEnter comes here just while rows are missing.
void CPuzzleDlg::enterRow(const QString& row) {
    switch (m_grid.appendRow(row)) {
        case PuzzleGrid::RowResult::TooLong:
            Dialogs::message(tr("Error"), tr("The row you have entered is too long."), MsgButtons::Ok,
                             MsgIcon::Exclamation, this);
            return;
        case PuzzleGrid::RowResult::TooShort:
            Dialogs::message(tr("Error"), tr("The row you have entered is too short."), MsgButtons::Ok,
                             MsgIcon::Exclamation, this);
            return;
        case PuzzleGrid::RowResult::GridFull:
            return;
        case PuzzleGrid::RowResult::Accepted:
            break;
    }
    drawGrid();
    scrollToEnd();
    m_entry->clear();
    if (m_grid.isComplete()) {
        // The controls switch before the message opens, so the window behind it already shows the
        // find prompt.
        startFinding();
        Dialogs::message(kProgramName,
                         tr("Now that the puzzle has been entered, you may now search for words."),
                         MsgButtons::Ok, MsgIcon::None, this);
    }
}

void CPuzzleDlg::findWord(const QString& word) {
    if (word.size() < WordSearch::kMinWordLength) {
        // m_lastHit is left alone here, so a word that is too short brings the previous hit back
        // into view.
        drawGrid();
        scrollToFoundWord();
        Dialogs::message(tr("Error"), tr("Please enter at least two characters to search for."),
                         MsgButtons::Ok, MsgIcon::None, this);
        m_entry->clear();
        return;
    }
    // A miss replaces the earlier hit with an empty value, and scrollToFoundWord then goes to the
    // end of the grid.
    m_lastHit = WordSearch::findAndMark(m_grid, word);
    drawGrid();
    scrollToFoundWord();
    if (!m_lastHit) {
        Dialogs::message(kProgramName, tr("Not found."), MsgButtons::Ok, MsgIcon::None, this);
    }
    m_entry->clear();
}

void CPuzzleDlg::OnButtonErase() {
    // The button is disabled by then, but the check also keeps a direct call from taking a row out
    // of a finished grid.
    if (m_grid.isComplete()) {
        return;
    }
    m_entry->clear();
    m_grid.eraseLastRow();
    drawGrid();
    scrollToEnd();
    m_entry->setFocus();
}

void CPuzzleDlg::drawGrid() {
    m_display->clear();
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Bold);
    plain.setForeground(Qt::black);
    QTextCharFormat marked = plain;
    marked.setForeground(HighlightColors::colorFor(m_colorBox->currentText()));

    QTextCursor cursor(m_display->document());
    for (int row = 0; row < m_grid.rowsEntered(); ++row) {
        // Cells of the same kind go in as one run: a large grid draws in a few hundred insertions.
        const QString letters = m_grid.rowText(row);
        int runStart = 0;
        // The loop runs one column past the last to write the final run, and the end test comes
        // first so that isMarked is not asked about that column. With columns 2 and 3 of 6 marked,
        // the runs are 0-1 plain, 2-3 marked and 4-5 plain.
        for (int column = 1; column <= m_grid.columns(); ++column) {
            if (column == m_grid.columns() ||
                m_grid.isMarked(row, column) != m_grid.isMarked(row, runStart)) {
                cursor.insertText(letters.mid(runStart, column - runStart),
                                  m_grid.isMarked(row, runStart) ? marked : plain);
                runStart = column;
            }
        }
        cursor.insertText(QStringLiteral("\n"), plain);
    }
}

void CPuzzleDlg::scrollToEnd() {
    QTextCursor cursor(m_display->document());
    cursor.movePosition(QTextCursor::End);
    // The cursor above is a separate object; the view follows it after it has been set on the
    // display.
    m_display->setTextCursor(cursor);
    m_display->ensureCursorVisible();
}

void CPuzzleDlg::scrollToFoundWord() {
    if (!m_lastHit) {
        scrollToEnd();
        return;
    }
    // Each row is one line of the display: its cells, then the line break.
    const auto cells = m_lastHit->cells();
    // The last cell is shown first and the first cell second, so a word too long for the view ends
    // up with its beginning visible.
    for (const auto& [row, column] : {cells.back(), cells.front()}) {
        QTextCursor cursor(m_display->document());
        // Needs the text drawGrid has just written. In a grid of 10 columns a row takes 11
        // characters, so row 2, column 3 is at 2 * 11 + 3 = 25.
        cursor.setPosition(row * (m_grid.columns() + 1) + column);
        m_display->setTextCursor(cursor);
        m_display->ensureCursorVisible();
    }
}

void CPuzzleDlg::OnAppAbout() {
    CPuzzleAboutDlg about(this);
    Dialogs::execModal(&about);
}

void CPuzzleDlg::OnAppExit() {
    // Closing the dialog ends the modal run in CPuzzleApp::InitInstance.
    accept();
}
