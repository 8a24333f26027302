/*
 * Finds recipes by their fields or by their ingredients and prints the one double-clicked in the
 * result list that both searches share. A change to a criterion on the first tab reruns
 * runNameSearch at once, while runIngredientSearch walks the book for the terms collected in
 * List1. That walk lets the event loop run so the window stays responsive, and scanning_ therefore
 * keeps the other handlers from starting a search or a print meanwhile. Closing during a walk is
 * put off: Form_Unload sets stopScan_ and closeAfterScan_, and runIngredientSearch unloads the
 * window once the walk has ended.
 */
#include "searchFRM.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "core/RecipeSearch.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "print/RecipePage.h"

using platform::twips;
using platform::twipsRect;

namespace {

// Positions on a tab are given inside the tab control; its pages begin below the row of tabs.
constexpr int kTabRowTwips = 360;

// A top of 600 inside the tab control becomes 240 on the page; left, width and height pass through
// unchanged.
QRect onTab(int left, int top, int width, int height) {
    return twipsRect(left, top - kTabRowTwips, width, height);
}

const int kCaptionGap = twips(75);

// A caption right of `leftNeighbour` (when given) and left of its box. Where the font leaves less room
// than the usual gap on both sides, the caption takes the middle of the room there is.
QLabel* labelLeftOf(QWidget* box, const QString& caption, const QWidget* leftNeighbour = nullptr) {
    // The box must already have its parent and its geometry, because the caption is placed from
    // both. A left neighbour has to share that parent for the positions to be comparable.
    auto* label = new QLabel(caption, box->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int width = label->sizeHint().width();
    int left = box->x() - width - kCaptionGap;
    if (leftNeighbour != nullptr) {
        const int roomLeft = leftNeighbour->geometry().right() + 1;
        if (left < roomLeft + kCaptionGap) {
            // With the neighbour ending at 100, the box at 156, a caption 50 wide and a gap of 5,
            // the usual place 101 is under 105, so the caption goes to 100 + 6 / 2 = 103. A
            // caption 70 wide would come out at 93, and the max holds it at 100, off the
            // neighbour.
            left = std::max(roomLeft, roomLeft + (box->x() - roomLeft - width) / 2);
        }
    }
    label->setGeometry(left, box->y(), width, box->height());
    return label;
}

}  // namespace

searchFRM::searchFRM() {
    setObjectName(QStringLiteral("searchFRM"));
    setWindowTitle(QStringLiteral("Search"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(6345), twips(6060));

    Label6 = new QLabel(QStringLiteral("Record Count:"), this);
    Label7 = new QLabel(QStringLiteral("0"), this);
    Label7->setGeometry(twips(5760), 0, twips(585), Label6->sizeHint().height());
    // The caption ends before the count, starting further left when the font needs the room.
    const int countCaptionWidth = Label6->sizeHint().width();
    Label6->setGeometry(std::min(twips(4560), Label7->x() - kCaptionGap - countCaptionWidth), 0,
                        countCaptionWidth, Label7->height());

    SSTab1 = new QTabWidget(this);
    SSTab1->setGeometry(twipsRect(120, 240, 6135, 2655));
    auto* namePage = new QWidget;
    auto* ingredientPage = new QWidget;
    SSTab1->addTab(namePage, QStringLiteral("Search By Name"));
    SSTab1->addTab(ingredientPage, QStringLiteral("Search By Ingredient"));
    buildNameTab(namePage);
    buildIngredientTab(ingredientPage);
    // Connected only after both pages are in: adding the first tab changes the current index, and
    // SSTab1_Click would then run before ListView1 exists.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });

    ListView1 = new QTreeWidget(this);
    ListView1->setGeometry(twipsRect(120, 2880, 6135, 3135));
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels(
        {QStringLiteral("dbNum"), QStringLiteral("Category"), QStringLiteral("Title")});
    platform::reportView(ListView1);
    ListView1->setColumnWidth(1, twips(2300));
    ListView1->setColumnWidth(2, twips(2300));
    // The hidden column carries the recipe number, which ListView1_DblClick reads back to know
    // what to print.
    ListView1->setColumnHidden(0, true);
    ListView1->setEnabled(false);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on ListView1 itself.
    ListView1->viewport()->installEventFilter(this);
}

void searchFRM::buildNameTab(QWidget* page) {
    Combo3 = new QComboBox(page);
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Combo3->setGeometry(onTab(1080, 600, 2535, 315));
    titleSRCH = new QLineEdit(page);
    titleSRCH->setGeometry(onTab(1080, 1080, 4575, 315));
    authorSRCH = new QLineEdit(page);
    authorSRCH->setGeometry(onTab(1080, 1560, 4575, 315));
    Combo1 = new QComboBox(page);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(onTab(720, 2040, 975, 315));
    Combo2 = new QComboBox(page);
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems({QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard")});
    Combo2->setGeometry(onTab(2520, 2040, 1215, 315));
    Text2 = new QLineEdit(page);
    Text2->setGeometry(onTab(4680, 2040, 975, 315));

    // The captions come after all the boxes because labelLeftOf reads the boxes' final positions.
    labelLeftOf(Combo3, QStringLiteral("Category"));
    labelLeftOf(titleSRCH, QStringLiteral("Title"));
    labelLeftOf(authorSRCH, QStringLiteral("Author"));
    labelLeftOf(Combo1, QStringLiteral("Rating"));
    // Only this caption is squeezed: Combo1 ends at 720 + 975 = 1695 and Combo2 begins at 2520,
    // which leaves 825 twips for the text and its gaps.
    labelLeftOf(Combo2, QStringLiteral("Difficulty"), Combo1);
    labelLeftOf(Text2, QStringLiteral("Servings"));

    for (QLineEdit* box : {titleSRCH, authorSRCH, Text2}) {
        connect(box, &QLineEdit::textChanged, this, [this] { runNameSearch(); });
    }
    for (QComboBox* box : {Combo1, Combo2, Combo3}) {
        // Filling an empty combo box selects its first entry, so Combo2 stands on "Easy" until
        // this line. The reset comes before the connection, so it starts no search.
        box->setCurrentIndex(-1);
        connect(box, &QComboBox::currentTextChanged, this, [this] { runNameSearch(); });
    }
}

void searchFRM::buildIngredientTab(QWidget* page) {
    Label1 = new QLabel(QStringLiteral("Ingredient List"), page);
    List1 = new QListWidget(page);
    List1->setGeometry(onTab(1320, 600, 1695, 1785));
    // The caption stays left of the list, on two lines when one is too narrow for it.
    Label1->setWordWrap(true);
    // The zero size is deliberate: only the converted corner is used, and the height follows from
    // the wrapped text below.
    const QPoint captionAt = onTab(240, 600, 0, 0).topLeft();
    const int captionWidth = List1->x() - kCaptionGap - captionAt.x();
    Label1->setGeometry(QRect(captionAt, QSize(captionWidth, Label1->heightForWidth(captionWidth))));
    Text1 = new QLineEdit(page);
    Text1->setGeometry(onTab(3360, 600, 1695, 285));
    Command1 = new QPushButton(QStringLiteral("Add"), page);
    Command1->setGeometry(onTab(5160, 600, 495, 285));
    Command3 = new QPushButton(QStringLiteral("Remove"), page);
    Command3->setGeometry(onTab(3120, 1200, 1095, 375));
    Command2 = new QPushButton(QStringLiteral("Search"), page);
    Command2->setGeometry(onTab(3120, 1680, 1095, 375));
    Label10 = new QLabel(QStringLiteral("0"), page);
    Label10->move(onTab(3120, 2160, 0, 0).topLeft());
    // The two counters and the progress bar stay hidden until runIngredientSearch first shows
    // them.
    Label10->hide();
    Label11 = new QLabel(QStringLiteral("0"), page);
    Label11->setGeometry(onTab(5640, 2160, 600, 240));
    Label11->hide();
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(onTab(3120, 2400, 2655, 135));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
}

void searchFRM::Form_Load() {
    // Filling and presetting the box would otherwise emit text changes, each starting a name
    // search on a half-loaded window.
    Combo3->blockSignals(true);
    // The categories every book starts with, and all of them at once.
    Combo3->addItems(dbRoutines::defaultCategories() << QStringLiteral("All"));
    try {
        // Shares the try block with the category table, so a failure here skips reading DB_Cat as
        // well.
        RecipeSearch::cacheWholeBook(dbRoutines::recipeDB);
        platform::dao::Recordset categories = dbRoutines::recipeDB.openTable(QStringLiteral("DB_Cat"));
        for (; !categories.eof(); categories.moveNext()) {
            Combo3->addItem(categories.text(QStringLiteral("Categories")));
        }
        categories.close();
    } catch (const platform::VbError&) {
        // Without a readable category table the box offers its fixed names only.
    }
    Combo3->setCurrentIndex(-1);
    // runNameSearch reads the box's text and not its index, so "All" counts as the category
    // although no entry is selected.
    Combo3->setEditText(QStringLiteral("All"));
    Combo3->blockSignals(false);
    Combo1->blockSignals(true);
    Combo1->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                      QStringLiteral("5")});
    // The first item added was selected automatically; a rating of "1" would otherwise be a
    // criterion from the start.
    Combo1->setCurrentIndex(-1);
    Combo1->blockSignals(false);
    ProgressBar1->setValue(0);
}

void searchFRM::Form_Unload(int& cancel) {
    // During a scan runIngredientSearch is still on the call stack, so the unload is refused. The
    // next progress call sees stopScan_ and ends the walk, and closeAfterScan_ then brings the
    // unload back.
    if (scanning_) {
        stopScan_ = true;
        closeAfterScan_ = true;
        cancel = 1;
        return;
    }
    // Emptying the box changes its text, which would start a search in a window that is closing.
    Combo3->blockSignals(true);
    Combo3->clear();
    Combo3->blockSignals(false);
}

void searchFRM::closeEvent(QCloseEvent* event) {
    // The event is refused and the unload runs from the event loop, so the window is not taken
    // down inside its own close event. With this as the timer's context, the call is dropped if
    // the window is destroyed first.
    event->ignore();
    QTimer::singleShot(0, this, [] { platform::forms::unload<searchFRM>(); });
}

void searchFRM::clearResults() {
    ListView1->clear();
    showCount();
}

void searchFRM::showCount() {
    Label7->setText(QString::number(ListView1->topLevelItemCount()));
}

void searchFRM::addResult(const QString& number, const QString& category, const QString& title) {
    ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{number, category, title}));
    // The list starts out disabled and becomes usable with its first result.
    ListView1->setEnabled(true);
}

// Replaces the whole result list on each change. The count is written once at the end, after a
// failed read too, so it matches what the list really holds.
void searchFRM::runNameSearch() {
    if (scanning_) {
        return;
    }
    ListView1->clear();
    RecipeSearch::NameCriteria criteria;
    criteria.category = Combo3->currentText();
    criteria.title = titleSRCH->text();
    criteria.author = authorSRCH->text();
    criteria.rating = Combo1->currentText();
    criteria.difficulty = Combo2->currentText();
    criteria.servings = Text2->text();
    try {
        for (const RecipeSearch::Hit& hit : RecipeSearch::byName(dbRoutines::recipeDB, criteria)) {
            addResult(hit.number, hit.category, hit.title);
        }
    } catch (const platform::VbError&) {
        // A book that cannot be read lists nothing; the next change of a criterion tries again.
    }
    showCount();
}

// The results belong to the tab being left, so they go with it. Category, servings and the terms
// in List1 are kept.
void searchFRM::SSTab1_Click() {
    clearResults();
    titleSRCH->clear();
    authorSRCH->clear();
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
    Combo2->setCurrentIndex(-1);
    Combo2->clearEditText();
}

void searchFRM::Command1_Click() {
    List1->addItem(Text1->text());
    Text1->clear();
}

void searchFRM::Command3_Click() {
    const int row = List1->currentRow();
    // A current row can exist without being selected, for instance after a Ctrl-click has
    // deselected it; nothing is removed then.
    if (row >= 0 && List1->currentItem()->isSelected()) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete List1->takeItem(row);
    }
}

void searchFRM::runIngredientSearch() {
    if (scanning_) {
        return;
    }
    clearResults();
    // The terms are copied before the walk begins, so events handled during it cannot change what
    // is searched for.
    QStringList terms;
    for (int i = 0; i < List1->count(); ++i) {
        terms << List1->item(i)->text();
    }
    Label10->show();
    Label11->show();
    ProgressBar1->show();
    // Must be set before the walk, whose progress calls process events and can re-enter this
    // window's handlers.
    scanning_ = true;
    stopScan_ = false;
    SSTab1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Processing events can also run code that destroys the window. This pointer turns null in
    // that case and lives on the stack, so it can still be checked when the members cannot.
    const QPointer<searchFRM> alive(this);
    QString failure;
    try {
        RecipeSearch::byIngredients(
            dbRoutines::recipeDB, terms,
            [this](const RecipeSearch::Hit& hit) {
                addResult(hit.number, hit.category, hit.title);
                showCount();
            },
            [this, &alive](int walked, int total) {
                if (walked == 0) {
                    // The call with walked at 0 sets the scale. An empty book gets the range 0 to
                    // 1, because a QProgressBar ranging from 0 to 0 shows a busy animation instead
                    // of progress.
                    ProgressBar1->setRange(0, std::max(total, 1));
                    Label11->setText(QString::number(total));
                }
                // QProgressBar ignores a value beyond its range, so a count above the total is
                // cut: with a total of 40, a walked of 41 shows as 40.
                ProgressBar1->setValue(std::min(walked, ProgressBar1->maximum()));
                QCoreApplication::processEvents();
                // Returning false asks the walk to stop. The pointer is tested first because
                // stopScan_ is a member and may be read only while the window exists.
                return !alive.isNull() && !stopScan_;
            });
    } catch (const platform::VbError& error) {
        // Only the text is kept for now; the message waits until the cursor and the tabs are back
        // to normal.
        failure = error.description();
    }
    // The override cursor belongs to the whole application, so it is restored even when the window
    // is gone, before the early return.
    QApplication::restoreOverrideCursor();
    if (alive.isNull()) {
        return;
    }
    scanning_ = false;
    SSTab1->setEnabled(true);
    // A close requested during the walk is carried out now, and a failure of the walk is not
    // reported to a user who is leaving. scanning_ is already false, so Form_Unload no longer
    // refuses.
    if (closeAfterScan_) {
        closeAfterScan_ = false;
        QTimer::singleShot(0, this, [] { platform::forms::unload<searchFRM>(); });
        return;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (!failure.isEmpty()) {
        reportSearchFailure(failure);
    }
}

void searchFRM::reportSearchFailure(const QString& error) {
    platform::Dialogs::message(QStringLiteral("Search"),
                               QStringLiteral("The recipes could not be searched.\n\n") + error,
                               platform::MsgButtons::Ok, platform::MsgIcon::Critical, this);
}

void searchFRM::ListView1_DblClick() {
    if (scanning_) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) {
        platform::Dialogs::message(QStringLiteral("Search"),
                                   QStringLiteral("Choose a recipe in the list to print it."),
                                   platform::MsgButtons::Ok, platform::MsgIcon::Information, this);
        return;
    }
    // Column 0 is the hidden recipe number that addResult stored.
    RecipePage::printRecipe(selected.front()->text(0), RecipePage::RecordAfterPrinting::Close);
}

bool searchFRM::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            QTreeWidgetItem* item = ListView1->itemAt(mouse->position().toPoint());
            if (item == nullptr) {
                // A double-click on the empty area drops the earlier selection, so
                // ListView1_DblClick asks for a choice instead of printing a recipe that was not
                // clicked.
                ListView1->clearSelection();
            } else {
                // Makes the row under the pointer the selected one before the handler reads the
                // selection.
                ListView1->setCurrentItem(item);
            }
            ListView1_DblClick();
            // Reports the event as handled, so the tree does not also act on the double-click;
            // other buttons and events take the normal path.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
