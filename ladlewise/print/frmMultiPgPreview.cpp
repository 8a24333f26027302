/*
 * Shows the preview pages of one print job full screen, one page bitmap at a time, and lets the
 * user scroll, turn pages, copy a page or print. `present` borrows the job, loads the first page,
 * sets the scroll ranges and blocks until the window closes; the user's choice goes back through
 * the job's `SendToPrinter`. The page is a label that is moved about behind the button strip, and
 * a scroll bar's value is the negated position of that label, so bars, keys and dragging all have
 * to keep to this rule. Page turns go through `goToPage`, and keys and mouse presses on child
 * widgets arrive through `eventFilter`. Page indexes count from 0 in the code and from 1 in
 * everything the user reads or types.
 */
#include "frmMultiPgPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "dialogs/Dialogs.h"
#include "print/TextNumber.h"
#include "print/clsMultiPgPreview.h"

using platform::twips;
using platform::twipsRect;

namespace {

// The white margin right of and below the page, as on a sheet lying on the desk.
constexpr int kPageMargin = 24;
// The page can be moved this far away from the window's top and left edges.
const int kScrollOvershoot = twips(500);

// Draws an option mark: a 13 pixel ring centred in the picture. When selected, the ring shrunk by
// 3.5 pixels on each side gives a 6 pixel dot in the middle.
QPixmap bullet(bool selected) {
    QPixmap picture(twips(300), twips(225));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(picture.width() / 2.0 - 6.5, picture.height() / 2.0 - 6.5, 13, 13);
    painter.setPen(QPen(QColor(128, 255, 255), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(ring);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawEllipse(ring.adjusted(3.5, 3.5, -3.5, -3.5));
    }
    return picture;
}

// Accepts an optional sign, digits and one decimal point with blanks around: "12", "-3." and ".5"
// pass, while an empty text, a lone "-" and "1e3" do not.
bool readsAsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

// Halves go to the even neighbour in the default rounding mode (2.5 gives 2, 3.5 gives 4). The
// clamp comes before the cast because converting a double outside the range of int is undefined.
int wholeNumber(double value) {
    return static_cast<int>(std::clamp(std::nearbyint(value), -2147483647.0, 2147483647.0));
}

// Goes through an integer because `QString::number` on a double switches to an exponent for large
// values: 1000000 would become "1e+06".
QString numberText(double value) {
    return QString::number(static_cast<qint64>(std::nearbyint(value)));
}

}  // namespace

frmMultiPgPreview::frmMultiPgPreview() {
    setObjectName(QStringLiteral("frmMultiPgPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(shade);
    // Must come before `buildPrintOptions`, which puts the unselected picture on the four option
    // labels.
    optArt = {bullet(false), bullet(true)};

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label takes no focus by default; without this policy the page would get no key events for
    // `handleKey`.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);

    buildStrip();

    // The bar sits in its own frame, and the frame is what gets shown or hidden. Its visibility is
    // the test used elsewhere for whether the page can move sideways.
    picHScroll = new QFrame(this);
    picHScroll->setAutoFillBackground(true);
    picHScroll->hide();
    HScroll1 = new QScrollBar(Qt::Horizontal, picHScroll);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->installEventFilter(this);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    buildPrintOptions();
}

void frmMultiPgPreview::buildStrip() {
    Picture2 = new QFrame(this);
    Picture2->setAutoFillBackground(true);
    Picture2->setFrameShape(QFrame::StyledPanel);

    cmd_print = new QToolButton(Picture2);
    cmd_print->setText(QStringLiteral("Print"));
    cmd_print->setToolTip(QStringLiteral("Send to Printer"));
    cmd_print->setGeometry(twipsRect(30, 45, 495, 675));
    connect(cmd_print, &QToolButton::clicked, this, [this] { cmd_print_Click(); });

    cmd_quit = new QToolButton(Picture2);
    cmd_quit->setText(QStringLiteral("Exit"));
    cmd_quit->setToolTip(QStringLiteral("Close"));
    cmd_quit->setGeometry(twipsRect(30, 735, 495, 705));
    connect(cmd_quit, &QToolButton::clicked, this, [this] { cmd_quit_Click(); });

    Label1 = new QLabel(QStringLiteral("P 1"), Picture2);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(twipsRect(45, 1500, 465, 600));
    // At a wide face the page count ("1", "-- of --", "2" on three lines) widens and heightens the label,
    // and the panel with it.
    const QSize pageCount =
        Label1->fontMetrics().boundingRect(QRect(), Qt::AlignCenter, QStringLiteral("0\n-- of --\n0")).size();
    // Takes the larger width and the larger height of the two sizes, so the label never gets
    // smaller than its designed size.
    const QSize label = Label1->size().expandedTo(pageCount);
    // The height is 0 only until `Form_Load` stretches the strip to the window's height.
    Picture2->resize(std::max(twips(555), label.width() + 2 * Picture2->frameWidth()), 0);
    // The label stays at its designed x unless it has widened the strip. In that case the strip is
    // label width + 2 * frame width, so the second term is the frame width and the label just fits
    // between the borders.
    Label1->setGeometry(std::min(Label1->x(), (Picture2->width() - label.width()) / 2), Label1->y(),
                        label.width(), label.height());

    const std::array<const char*, 2> tips{"Prev. Page", "Next Page"};
    const std::array<Qt::ArrowType, 2> arrows{Qt::LeftArrow, Qt::RightArrow};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QToolButton(Picture2);
        Command1[i]->setArrowType(arrows[i]);
        Command1[i]->setToolTip(QString::fromLatin1(tips[i]));
        // Index 0 is the previous and 1 the next page; `Command1_Click` and the key handling rely
        // on this order.
        Command1[i]->setGeometry(twipsRect(i == 0 ? 45 : 285, 2220, 225, 345));
        connect(Command1[i], &QToolButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    cmdGoTo = new QPushButton(QStringLiteral("&Goto"), Picture2);
    cmdGoTo->setToolTip(QStringLiteral("Goto Page"));
    cmdGoTo->setGeometry(twipsRect(45, 2595, 465, 240));
    connect(cmdGoTo, &QPushButton::clicked, this, [this] { cmdGoTo_Click(); });

    VScroll1 = new QScrollBar(Qt::Vertical, Picture2);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->installEventFilter(this);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
}

void frmMultiPgPreview::buildPrintOptions() {
    picPrintOptions = new QFrame(this);
    picPrintOptions->setAutoFillBackground(true);
    QPalette navy = picPrintOptions->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, Qt::white);
    picPrintOptions->setPalette(navy);
    picPrintOptions->resize(twips(3180), twips(2355));
    picPrintOptions->hide();

    Shape1 = new QFrame(picPrintOptions);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(twipsRect(30, 30, 3090, 2250));

    Label3 = new QLabel(QStringLiteral("Print Options"), picPrintOptions);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("color: rgb(128, 255, 255); font-weight: bold;"));
    Label3->setGeometry(twipsRect(135, 30, 2865, 315));

    const std::array<int, 4> bulletTops{450, 780, 1080, 1410};
    const std::array<int, 4> textTops{480, 810, 1110, 1440};
    const std::array<const char*, 4> captions{"Copy page to clipboard", "Print Current Page", "Print Pages",
                                              "Print All"};
    // The index ties bullet, caption and print option together: `eventFilter` passes it to
    // `optPrint_Click`, which stores it as `printOption_`.
    for (int i = 0; i < 4; ++i) {
        optPrint[i] = new QLabel(picPrintOptions);
        optPrint[i]->setPixmap(optArt[0]);
        optPrint[i]->setGeometry(twipsRect(270, bulletTops[i], 300, 225));
        optPrint[i]->installEventFilter(this);
        optText[i] = new QLabel(QString::fromLatin1(captions[i]), picPrintOptions);
        // The "Print Pages" caption is narrower to leave room for the page boxes on the same row:
        // it ends at 585 + 1080 = 1665 twips, and `txtFrom` starts at 1695.
        optText[i]->setGeometry(twips(585), twips(textTops[i]), i == 2 ? twips(1080) : twips(2400), twips(300));
        optText[i]->installEventFilter(this);
    }

    // The text is given before the signal is connected, so `txtFrom_Change`, which also reads
    // `txtTo`, does not run before that box exists.
    txtFrom = new QLineEdit(QStringLiteral("1"), picPrintOptions);
    txtFrom->setGeometry(twipsRect(1695, 1095, 420, 285));
    txtFrom->installEventFilter(this);
    connect(txtFrom, &QLineEdit::textChanged, this, [this] { txtFrom_Change(); });
    Label2 = new QLabel(QStringLiteral("To"), picPrintOptions);
    Label2->setGeometry(twipsRect(2175, 1125, 345, 270));
    txtTo = new QLineEdit(QStringLiteral("1"), picPrintOptions);
    txtTo->setGeometry(twipsRect(2475, 1095, 420, 285));
    txtTo->installEventFilter(this);
    connect(txtTo, &QLineEdit::textChanged, this, [this] { txtTo_Change(); });

    cmdPrint = new QPushButton(QStringLiteral("Ok"), picPrintOptions);
    cmdPrint->setGeometry(twipsRect(2145, 1815, 705, 360));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    lblPrintingPg = new QLabel(picPrintOptions);
    lblPrintingPg->setAlignment(Qt::AlignCenter);
    // Overlaps the Ok button (top 1995 against the button's 1815 to 2175), which is why
    // `cmdPrint_Click` hides the button while this label is shown.
    lblPrintingPg->setGeometry(twipsRect(255, 1995, 2670, 210));
    lblPrintingPg->hide();
}

// Only the job's address is kept, so the job must outlive the modal loop; `Form_Unload` also uses
// it to delete the page bitmaps.
void frmMultiPgPreview::present(clsMultiPgPreview& job) {
    frmMultiPgPreview* window = platform::forms::instance<frmMultiPgPreview>();
    window->job_ = &job;
    window->lastPage = job.previewLastPage();
    window->currentPage_ = 0;
    window->loadPage(0);
    // The ranges come from the size of the first page, so it has to be loaded before this. A label
    // 1000 pixels high and 800 wide gives a vertical maximum of 500 with steps of 50 and 250, and
    // a horizontal maximum of 200 with steps of 20 and 100. The negative minimum lets the page be
    // pulled away from the top and left edges.
    const QSize page = window->Picture1->size();
    const int vMax = wholeNumber(page.height() * 0.5);
    window->VScroll1->setRange(-kScrollOvershoot, vMax);
    window->VScroll1->setSingleStep(wholeNumber(vMax * 0.1));
    window->VScroll1->setPageStep(wholeNumber(vMax * 0.5));
    const int hMax = wholeNumber(page.width() * 0.25);
    window->HScroll1->setRange(-kScrollOvershoot, hMax);
    window->HScroll1->setSingleStep(wholeNumber(hMax * 0.1));
    window->HScroll1->setPageStep(wholeNumber(hMax * 0.5));
    window->VScroll1->setValue(0);
    window->HScroll1->setValue(0);
    platform::Dialogs::execModal(window);
    platform::forms::unload<frmMultiPgPreview>();
}

// The window takes the screen's size first, because every position after it is worked out from
// `width()` and `height()`. The strip goes to the right edge and the horizontal bar to the bottom,
// left of the strip; both are raised so that the page slides beneath them.
void frmMultiPgPreview::Form_Load() {
    if (const QScreen* screen = this->screen()) {
        setGeometry(screen->geometry());
    }
    Picture1->move(0, 0);
    Picture2->setGeometry(width() - Picture2->width(), 0, Picture2->width(), height());
    // The bar takes the height left below the Goto button less 500 twips; `std::max` keeps it from
    // going negative on a very low screen.
    VScroll1->setGeometry(twips(105), twips(2910), twips(330),
                          std::max(0, height() - (cmdGoTo->y() + cmdGoTo->height()) - twips(500)));
    picHScroll->setGeometry(0, height() - twips(270), width() - Picture2->width(), twips(270));
    HScroll1->setGeometry(0, 0, std::max(0, width() - Picture2->width() - twips(500)), twips(270));
    Picture2->raise();
    picHScroll->raise();
}

void frmMultiPgPreview::Form_Unload(int&) {
    if (job_ != nullptr) {
        job_->removePreviewPages();
    }
    lastPage = 0;
    currentPage_ = 0;
}

// Centres a page that is narrower than the space left of the strip. `goToPage` keeps x, so the
// page stays centred when pages are turned.
void frmMultiPgPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    showPageInfo();
    const int freeWidth = width() - Picture2->width();
    if (freeWidth > Picture1->width()) {
        Picture1->move((freeWidth - Picture1->width()) / 2, 0);
    }
}

// Brings label, bars and focus in line with the current page. The vertical bar is enabled only
// when the page is at least as high as the window. Focus goes back to the page, so that keys are
// read as page keys again.
void frmMultiPgPreview::showPageInfo() {
    Label1->setText(QStringLiteral("%1\r\n-- of --\r\n%2").arg(currentPage_ + 1).arg(lastPage + 1));
    picHScroll->setVisible(horizontalBarShown());
    VScroll1->setEnabled(Picture1->height() >= height());
    Picture1->setFocus();
}

bool frmMultiPgPreview::horizontalBarShown() const {
    return width() - Picture2->width() < Picture1->width();
}

// When the bitmap cannot be read, the picture and size already shown stay as they are.
void frmMultiPgPreview::loadPage(int index) {
    if (job_ == nullptr) {
        return;
    }
    QImage page;
    if (!page.load(job_->previewPageFile(index), "BMP")) {
        return;
    }
    Picture1->setPixmap(QPixmap::fromImage(page));
    Picture1->resize(page.width() + kPageMargin, page.height() + kPageMargin);
}

// Expects an index from 0 to `lastPage`; the callers clamp it. The y position is reset directly as
// well as through the bar, because `setValue(0)` signals nothing when the bar is already at 0.
// `showPageInfo` comes last because the bars' change handlers take the focus, which it then
// returns to the page.
void frmMultiPgPreview::goToPage(int index) {
    currentPage_ = index;
    loadPage(currentPage_);
    Picture1->move(Picture1->x(), 0);
    hidePrintOptions();
    VScroll1->setValue(0);
    HScroll1->setValue(0);
    showPageInfo();
}

void frmMultiPgPreview::hidePrintOptions() {
    picPrintOptions->hide();
}

// At the first or last page the index stays the same, so that page is loaded again and shown from
// its top.
void frmMultiPgPreview::Command1_Click(int index) {
    goToPage(index == 1 ? std::min(currentPage_ + 1, lastPage) : std::max(currentPage_ - 1, 0));
}

void frmMultiPgPreview::cmdGoTo_Click() {
    cmd_print->setFocus();
    const std::optional<QString> answer = platform::Dialogs::input(
        QStringLiteral("GoTo Page"), QStringLiteral("Enter page number"), QStringLiteral("1"), this);
    // A cancelled dialog counts as 0, and 0 leaves the page unchanged.
    const double value = answer ? leadingNumber(*answer) : 0;
    if (value == 0) {
        return;
    }
    // Clamped while still a double, then rounded. With `lastPage` 4, an entry of 3 gives index 2,
    // 99 gives 4 and -2 gives 0.
    goToPage(wholeNumber(std::clamp(value - 1, 0.0, static_cast<double>(lastPage))));
}

void frmMultiPgPreview::HScroll1_Change() {
    // With the bar hidden the page may be centred, and resetting the bar to 0 in `goToPage` must
    // not push it to the left edge.
    if (!picHScroll->isVisible()) {
        return;
    }
    Picture1->move(-HScroll1->value(), Picture1->y());
    HScroll1->setFocus();
}

void frmMultiPgPreview::VScroll1_Change() {
    // A value of 100 puts the page at y = -100, which shows it from 100 pixels down. The bar then
    // takes the focus, and `handleKey` treats keys differently there than on the page.
    Picture1->move(Picture1->x(), -VScroll1->value());
    VScroll1->setFocus();
}

// A step that would pass the end is dropped, not shortened: at 480 with a maximum of 500 and a
// step of 50 the bar stays at 480.
void frmMultiPgPreview::scrollBy(QScrollBar* bar, int direction) {
    const int target = bar->value() + direction * bar->singleStep();
    if (target >= bar->minimum() && target <= bar->maximum()) {
        bar->setValue(target);
    }
}

// Acts on a key according to the widget that has the focus. True means the key is used up and the
// widget's own handling is skipped; false lets it through, so Escape still reaches the dialog.
bool frmMultiPgPreview::handleKey(QWidget* focus, int key) {
    const bool onPage = focus == Picture1;
    const bool onVertical = focus == VScroll1;
    const bool barShown = picHScroll->isVisible();
    // Scrolls sideways while the page is too wide for the window, and otherwise turns the page.
    const auto sideways = [&](int direction) {
        if (barShown) {
            scrollBy(HScroll1, direction);
        } else {
            Command1_Click(direction < 0 ? 0 : 1);
        }
    };
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int direction = key == Qt::Key_PageUp ? -1 : 1;
        if (onVertical) {
            sideways(direction);
        } else {
            Command1_Click(direction < 0 ? 0 : 1);
        }
        return true;
    }
    case Qt::Key_Home:
        goToPage(0);
        return true;
    case Qt::Key_End:
        goToPage(lastPage);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (onPage || onVertical) {
            sideways(key == Qt::Key_Left ? -1 : 1);
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!onVertical) {
            scrollBy(VScroll1, key == Qt::Key_Up ? -1 : 1);
        }
        return true;
    case Qt::Key_G:
        cmdGoTo_Click();
        return true;
    default:
        return false;
    }
}

bool frmMultiPgPreview::handleDrag(QEvent* event) {
    const QEvent::Type type = event->type();
    // The event type is checked before the cast, since only mouse events may be treated as
    // `QMouseEvent`.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        hidePrintOptions();
        Picture1->setFocus();
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier) {
            dragStart_ = at;
            dragging_ = true;
            Picture1->setCursor(Qt::SizeAllCursor);
        }
        return true;
    case QEvent::MouseMove: {
        if (!dragging_) {
            return false;
        }
        // Mouse positions are relative to the page label, which itself moves, so the new place is
        // the label's present position plus the distance from the grab point. With the label at y
        // = -100, grabbed at 50 and the mouse now at 70, the new y is -80 and the scroll value 80.
        // The clamp holds dragging to the same limits as the bar.
        const int vertical = std::clamp(-(Picture1->y() + at.y() - dragStart_.y()), VScroll1->minimum(),
                                        VScroll1->maximum());
        int horizontal = -Picture1->x();
        if (picHScroll->isVisible()) {
            horizontal = std::clamp(-(Picture1->x() + at.x() - dragStart_.x()), HScroll1->minimum(),
                                    HScroll1->maximum());
        }
        Picture1->move(-horizontal, -vertical);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            dragging_ = false;
            // During the drag only the label moves; the bars catch up here. Their change handlers
            // then move the label to where it already is. Without this the next scroll step would
            // start from the old position and the page would jump.
            VScroll1->setValue(-Picture1->y());
            if (picHScroll->isVisible()) {
                HScroll1->setValue(-Picture1->x());
            }
        }
        Picture1->unsetCursor();
        return true;
    default:
        return false;
    }
}

void frmMultiPgPreview::mousePressEvent(QMouseEvent* event) {
    hidePrintOptions();
    QDialog::mousePressEvent(event);
}

void frmMultiPgPreview::cmd_print_Click() {
    txtTo->setText(QString::number(lastPage + 1));
    optText_Click(PrintAll);
    // Places the panel at the top of the window, 50 twips left of the strip.
    picPrintOptions->move(width() - (picPrintOptions->width() + Picture2->width() + twips(50)), 0);
    picPrintOptions->show();
    picPrintOptions->raise();
}

// Makes the four labels act as one group of radio buttons: the chosen one gets the filled bullet,
// the other three the empty one.
void frmMultiPgPreview::optPrint_Click(int index) {
    printOption_ = index;
    for (int i = 0; i < 4; ++i) {
        optPrint[i]->setPixmap(optArt[i == index ? 1 : 0]);
    }
}

void frmMultiPgPreview::cmd_quit_Click() {
    if (job_ != nullptr) {
        job_->setSendToPrinter(false);
    }
    // The base class is named explicitly because this class's `reject` calls back into this
    // method; a plain `reject()` would recurse without end.
    QDialog::reject();
}

// `QDialog` calls this for Escape and when the window is closed, so those ways out clear
// `SendToPrinter` just as the Exit button does.
void frmMultiPgPreview::reject() {
    cmd_quit_Click();
}

void frmMultiPgPreview::cmdPrint_Click() {
    // Nothing is printed here: the window closes with `SendToPrinter` set, and the job carries the
    // choice. The other options do their work at once and leave the preview open.
    if (printOption_ == PrintAll) {
        if (job_ != nullptr) {
            job_->setSendToPrinter(true);
        }
        accept();
        return;
    }
    // Moves the focus away from the Ok button before it is hidden and its panel disabled, as Qt
    // would otherwise pass the focus on to some other widget.
    cmd_print->setFocus();
    picPrintOptions->setEnabled(false);
    lblPrintingPg->show();
    cmdPrint->hide();
    switch (printOption_) {
    case CopyToClipboard: {
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(Picture1->pixmap().toImage());
        break;
    }
    case PrintCurrentPage:
        printPages(currentPage_, currentPage_);
        break;
    case PrintPages:
        // Page numbers become indexes: "2" to "4" gives 1 to 3. An entry of 0 gives -1, which
        // `printPages` raises to 0.
        printPages(wholeNumber(leadingNumber(txtFrom->text()) - 1), wholeNumber(leadingNumber(txtTo->text()) - 1));
        break;
    default:
        break;
    }
    picPrintOptions->setEnabled(true);
    cmdPrint->show();
    hidePrintOptions();
    lblPrintingPg->hide();
}

void frmMultiPgPreview::printPages(int first, int last) {
    if (job_ == nullptr) {
        return;
    }
    // `first` is clamped before it serves as the lower bound for `last`, so the range always holds
    // at least one page. With `lastPage` 4, the indexes 6 and 2 both become 4, and page 5 is
    // printed.
    first = std::clamp(first, 0, lastPage);
    last = std::clamp(last, first, lastPage);
    lblPrintingPg->setText(first == last ? QStringLiteral("Printing page %1").arg(first + 1)
                                         : QStringLiteral("Printing page %1 of %2").arg(first + 1).arg(last + 1));
    // Painted at once, because the printing below blocks the event loop and an ordinary update
    // would show only afterwards.
    lblPrintingPg->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    job_->printPreviewPages(first, last);
    QApplication::restoreOverrideCursor();
}

// `typed` is also a result: it comes back null when the character is refused. The return value
// says only whether the resulting text is a number, so the two can differ: for "12" and a "." that
// is not allowed, `typed` is cleared but the result is true, as "12" remains.
bool frmMultiPgPreview::isNumericKey(const QString& text, QChar& typed, bool allowDot, bool allowMinus) {
    if (typed == QLatin1Char('\b') || typed.unicode() < 1) {
        return readsAsNumber(text);
    }
    if ((typed == QLatin1Char('-') && !allowMinus) || (typed == QLatin1Char('.') && !allowDot)) {
        typed = QChar();
    }
    const QString candidate = typed.isNull() ? text : text + typed;
    if (!readsAsNumber(candidate)) {
        typed = QChar();
        return false;
    }
    return true;
}

bool frmMultiPgPreview::filterNumberBox(QLineEdit* box, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Queued so that it runs after the mouse press that may have brought the focus; handled at
        // once, the selection would be undone when that press places the cursor.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        // Setting the text runs the box's change handler, which brings the stepped number back
        // into range.
        box->setText(numberText(leadingNumber(box->text()) + (key->key() == Qt::Key_Up ? 1 : -1)));
        return true;
    }
    const QString typedText = key->text();
    // Keys without text, such as Home, and control characters, such as Backspace, go to the box
    // unchecked.
    if (typedText.isEmpty() || typedText.at(0).unicode() < 32) {
        return false;
    }
    QChar typed = typedText.at(0);
    isNumericKey(box->text(), typed, false, false);
    // The decision rests on the cleared character, not on the result of `isNumericKey`; true
    // swallows the key.
    return typed.isNull();
}

// The box being edited gives way: with 3 to 5, entering 7 here turns it into 5. `setText` runs
// this handler again from within, and the nested call finds the values in order.
void frmMultiPgPreview::txtFrom_Change() {
    if (leadingNumber(txtFrom->text()) < 1) {
        txtFrom->setText(QStringLiteral("1"));
    }
    if (leadingNumber(txtTo->text()) < leadingNumber(txtFrom->text())) {
        txtFrom->setText(txtTo->text());
    }
}

// The upper box is limited to the page count, and a number below the lower box is raised to it:
// with 3 to 5, entering 2 here gives 3.
void frmMultiPgPreview::txtTo_Change() {
    if (leadingNumber(txtTo->text()) > lastPage + 1) {
        txtTo->setText(QString::number(lastPage + 1));
    }
    if (leadingNumber(txtFrom->text()) > leadingNumber(txtTo->text())) {
        txtTo->setText(txtFrom->text());
    }
}

bool frmMultiPgPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFrom || watched == txtTo) {
        return filterNumberBox(static_cast<QLineEdit*>(watched), event);
    }
    if (watched == Picture1 || watched == HScroll1 || watched == VScroll1) {
        if (event->type() == QEvent::KeyPress) {
            // The watched widget is the one with the focus, since key events are sent there;
            // `handleKey` tells page and bars apart by it.
            return handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)->key());
        }
        if (watched == Picture1) {
            return handleDrag(event);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i) {
            if (watched == optPrint[i] || watched == optText[i]) {
                optPrint_Click(i);
                // Using up the press keeps it from travelling on to the form, whose
                // `mousePressEvent` would hide the options panel.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
