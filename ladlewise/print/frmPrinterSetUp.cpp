/*
 * Builds the printer dialog, passes printer, orientation and quality choices to the system printer
 * as they are made, and on Preview or Print applies everything once more before closing. Widget
 * signals drive the handlers, so a control changed in code takes the same path as a click. The
 * dialog shares two variables with modMultiPgPreview: the job, which supplies the starting
 * orientation and receives the destination and colour mode, and the cancelled flag, which is
 * raised on showing and lowered in applyPrinterSettings. The printer name and copies are read from
 * the settings on load and written back on acceptance.
 */
#include "frmPrinterSetUp.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <cmath>

#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "print/PrinterChoices.h"
#include "print/SetupPictures.h"
#include "print/TextNumber.h"
#include "print/modMultiPgPreview.h"
#include "printer/SystemPrinter.h"

using platform::SystemPrinter;
using platform::twipsRect;

namespace {

// Returning by value relies on guaranteed copy elision, because a QSettings object cannot be
// copied.
QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                     QStringLiteral("Ladlewise"));
}

const QString kPrinterKey = QStringLiteral("Options/Printer");
const QString kCopiesKey = QStringLiteral("Options/Copies");

// Coordinates are twips relative to the parent; handing the widget back lets creation and
// placement share one expression.
template <class Widget>
Widget* place(Widget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

QLabel* picture(QWidget* parent, const QPixmap& pixmap, int left, int top, int width, int height) {
    auto* label = place(new QLabel(parent), left, top, width, height);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Runs a printer setting; a printer that does not take it keeps its own value.
template <class Setter>
bool tryApply(Setter&& setter) {
    try {
        setter(SystemPrinter::instance());
        return true;
    } catch (const platform::VbError&) {
        // Only a VbError counts as a refusal; any other exception still leaves this function.
        return false;
    }
}

}  // namespace

frmPrinterSetUp::frmPrinterSetUp() {
    setObjectName(QStringLiteral("frmPrinterSetUp"));
    setWindowTitle(QStringLiteral("Printer Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(platform::twips(6510), platform::twips(4890));

    const char* captions[] = {"Printer:", "Type:", "Port:"};
    const int rows[] = {240, 720, 1080};
    for (int i = 0; i < 3; ++i) {
        lblLabels[i] = place(new QLabel(QLatin1String(captions[i]), this), 255, rows[i], 855, 255);
    }
    cboPrinter = place(new QComboBox(this), 1215, 240, 4845, 315);
    txtDriver = place(new QLineEdit(this), 1215, 720, 4860, 285);
    txtPort = place(new QLineEdit(this), 1215, 1080, 4860, 285);
    txtDriver->setReadOnly(true);
    txtPort->setReadOnly(true);

    fraDuplex = place(new QGroupBox(QStringLiteral("Duplix"), this), 210, 1515, 3045, 1065);
    const char* duplexCaptions[] = {"Single Sided", "Double Sided Tablet", "Double Sided Book"};
    for (int i = 0; i < 3; ++i) {
        optDuplex[i] = place(new QRadioButton(QLatin1String(duplexCaptions[i]), fraDuplex), 885,
                             210 + 270 * i, 2100, 225);
    }
    imgPrinterDuplex = picture(fraDuplex, SetupPictures::duplex(0), 300, 345, 405, 300);

    fraOrientation = place(new QGroupBox(QStringLiteral("Orientation"), this), 3360, 1515, 3045, 1065);
    optOrien[0] = place(new QRadioButton(QStringLiteral("Protrait"), fraOrientation), 1170, 375, 1590, 255);
    optOrien[1] = place(new QRadioButton(QStringLiteral("Landscape"), fraOrientation), 1170, 705, 1590, 255);
    imgPrinterOrien = picture(fraOrientation, SetupPictures::orientation(0), 240, 405, 390, 480);

    fraQuality = place(new QGroupBox(QStringLiteral("Quality"), this), 225, 2655, 3045, 1515);
    const char* qualityCaptions[] = {"Draft", "Normal", "Best"};
    // The left edges run backwards: index 0 (Draft) sits rightmost at 2145 and index 2 (Best)
    // leftmost at 120. The index, not the position, is what qualityValue receives.
    const int qualityLefts[] = {2145, 1050, 120};
    const int imageLefts[] = {2280, 1215, 150};
    const int qualityWidths[] = {870, 1080, 900};
    for (int i = 0; i < 3; ++i) {
        Image1[i] = picture(fraQuality, SetupPictures::quality(i), imageLefts[i], 405, 480, 480);
        optQuality[i] = place(new QRadioButton(QLatin1String(qualityCaptions[i]), fraQuality),
                              qualityLefts[i], 1035, qualityWidths[i], 255);
    }

    fraCopies = place(new QGroupBox(QStringLiteral("Copies"), this), 3375, 2655, 1710, 1515);
    txtCopies = place(new QLineEdit(QStringLiteral("1"), fraCopies), 285, 435, 615, 285);
    VScroll = place(new QScrollBar(Qt::Vertical, fraCopies), 945, 375, 270, 390);
    // A scroll bar standing in for a spinner: 1 at its top arrow, 999 at its bottom arrow.
    VScroll->setRange(1, 999);
    imgCopies = picture(fraCopies, SetupPictures::copies(), 105, 945, 1470, 450);

    fraColor = place(new QGroupBox(this), 225, 4110, 3045, 510);
    optColor[0] = place(new QRadioButton(QStringLiteral("Color"), fraColor), 135, 195, 900, 255);
    optColor[1] = place(new QRadioButton(QStringLiteral("Grayscale"), fraColor), 1080, 210, 1500, 255);

    cmdPreview = place(new QPushButton(QStringLiteral("Preview"), this), 5220, 2745, 1140, 465);
    cmdPrint = place(new QPushButton(QStringLiteral("Print"), this), 5220, 3225, 1140, 465);
    cmdQuit = place(new QPushButton(QStringLiteral("Cancel"), this), 5220, 3720, 1140, 465);
    cmdPrint->setDefault(true);

    // These defaults are checked before the signals are connected, so building the dialog sends
    // nothing to the printer. The duplex and orientation pictures were already created for index 0
    // to match.
    optDuplex[0]->setChecked(true);
    optOrien[0]->setChecked(true);
    optQuality[1]->setChecked(true);
    optColor[0]->setChecked(true);

    connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this] { cboPrinter_Click(); });
    for (int i = 0; i < 3; ++i) {
        connect(optDuplex[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of choice toggles two buttons, one off and one on; only the one turned on
            // may run the handler.
            if (on) {
                optDuplex_Click(i);
            }
        });
        connect(optQuality[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                optQuality_Click(i);
            }
        });
    }
    for (int i = 0; i < 2; ++i) {
        connect(optOrien[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                optOrien_Click(i);
            }
        });
    }
    connect(txtCopies, &QLineEdit::textChanged, this, [this] { txtCopies_Change(); });
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { VScroll_Change(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
    txtCopies->installEventFilter(this);
}

void frmPrinterSetUp::showModal() {
    frmPrinterSetUp* dialog = platform::forms::instance<frmPrinterSetUp>();
    dialog->unloadWhenClosed_ = false;
    platform::Dialogs::execModal(dialog);
    // The flag is raised by closeEvent and applyPrinterSettings but acted on here, after the modal
    // loop has ended, so the dialog is not unloaded while one of its own handlers is running.
    if (dialog->unloadWhenClosed_) {
        platform::forms::unload<frmPrinterSetUp>();
    }
}

// In this dialog 2 means landscape; without a job the answer is 1, portrait.
int frmPrinterSetUp::jobOrientation() const {
    return modMultiPgPreview::printPreview ? modMultiPgPreview::printPreview->Orientation() : 1;
}

void frmPrinterSetUp::Form_Load() {
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    chosenPrinter_ = settings().value(kPrinterKey, QStringLiteral("None")).toString();
    // Text that differs from the initial "1" raises textChanged, so a stored value passes through
    // the range check in txtCopies_Change and also moves the scroll bar.
    txtCopies->setText(settings().value(kCopiesKey, QStringLiteral("1")).toString());

    const QString current = SystemPrinter::instance().deviceName();
    int selected = -1;
    bool savedFound = false;
    // The first item added to an empty combo box becomes current by itself; unblocked, that would
    // run cboPrinter_Click and select the first printer.
    cboPrinter->blockSignals(true);
    for (const platform::PrinterInfo& printer : platform::PrinterCollection::printers()) {
        cboPrinter->addItem(printer.deviceName);
        const int index = cboPrinter->count() - 1;
        // The saved printer wins over the current one wherever it stands in the list. With
        // printers A, B, C, current A and saved C, selected goes from 0 to 2; if C is absent it
        // stays 0, and if neither is listed it stays -1 and the box remains empty.
        if (printer.deviceName == chosenPrinter_) {
            selected = index;
            savedFound = true;
        } else if (!savedFound && selected < 0 && printer.deviceName == current) {
            selected = index;
        }
    }
    // Going back to -1 makes the later setCurrentIndex a real change even for index 0, so
    // cboPrinter_Click runs and fills in the driver and port.
    cboPrinter->setCurrentIndex(-1);
    cboPrinter->blockSignals(false);
    if (selected >= 0) {
        cboPrinter->setCurrentIndex(selected);
    }

    const int orientation = jobOrientation();
    tryApply([orientation](SystemPrinter& p) { p.setOrientation(orientation); });
    optOrien[orientation == 2 ? 1 : 0]->setChecked(true);
}

void frmPrinterSetUp::cboPrinter_Click() {
    const QString name = cboPrinter->currentText();
    SystemPrinter& printer = SystemPrinter::instance();
    // When the selection fails, chosenPrinter_ and the driver and port boxes keep the last printer
    // that was selected successfully.
    if (!printer.select(name)) {
        return;
    }
    txtDriver->setText(printer.driverName());
    chosenPrinter_ = name;
    txtPort->setText(printer.port());
    // Choosing a printer brings back the job's orientation, reduced to 1 or 2, whatever the
    // buttons showed; subtracting 1 below gives the button index.
    const int orientation = jobOrientation() == 2 ? 2 : 1;
    tryApply([orientation](SystemPrinter& p) { p.setOrientation(orientation); });
    optDuplex[PrinterChoices::duplexOption(printer.duplex(), orientation)]->setChecked(true);
    optOrien[orientation - 1]->setChecked(true);
}

void frmPrinterSetUp::optOrien_Click(int index) {
    if (!tryApply([index](SystemPrinter& p) { p.setOrientation(index + 1); })) {
        // If landscape is refused, checking Portrait runs this handler again for index 0 before
        // returning. If portrait itself is refused, the button is already checked, no signal
        // follows, and the recursion stops.
        optOrien[0]->setChecked(true);
        index = 0;
    }
    imgPrinterOrien->setPixmap(SetupPictures::orientation(index));
}

// Only the picture changes here. The printer gets its duplex mode in applyPrinterSettings, because
// the translation also needs the final orientation.
void frmPrinterSetUp::optDuplex_Click(int index) {
    imgPrinterDuplex->setPixmap(SetupPictures::duplex(index));
}

void frmPrinterSetUp::optQuality_Click(int index) {
    tryApply([index](SystemPrinter& p) { p.setPrintQuality(PrinterChoices::qualityValue(index)); });
}

void frmPrinterSetUp::txtCopies_Change() {
    const QString inRange = PrinterChoices::copiesInRange(txtCopies->text());
    if (inRange != txtCopies->text()) {
        // setText runs this handler again through textChanged before it returns; the nesting ends
        // once copiesInRange hands its input back unchanged.
        txtCopies->setText(inRange);
    }
    VScroll->setValue(static_cast<int>(std::nearbyint(leadingNumber(txtCopies->text()))));
}

void frmPrinterSetUp::VScroll_Change() {
    const QString value = QString::number(VScroll->value());
    // Box and scroll bar update each other, and this test helps end the exchange. Moving the bar
    // from 4 to 5 writes "5", txtCopies_Change sets the bar to 5 again, and an unchanged value
    // raises no signal.
    if (txtCopies->text() != value) {
        txtCopies->setText(value);
    }
}

// Only digits reach the copies box; Enter moves on to the next control.
bool frmPrinterSetUp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCopies && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            // Consuming Enter keeps it from the dialog, where it would press the default Print
            // button.
            return true;
        }
        const QString typed = key->text();
        if (key->key() == Qt::Key_Backspace ||
            (!typed.isEmpty() &&
             !(typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9')))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrinterSetUp::cmdPreview_Click() {
    // Preview and Print differ only in this flag on the job; without a job just the printer
    // settings are applied.
    if (modMultiPgPreview::printPreview) {
        modMultiPgPreview::printPreview->setSendToPrinter(false);
    }
    applyPrinterSettings();
}

void frmPrinterSetUp::cmdPrint_Click() {
    if (modMultiPgPreview::printPreview) {
        modMultiPgPreview::printPreview->setSendToPrinter(true);
    }
    applyPrinterSettings();
}

// Applies everything the dialog shows, so the printer is set as shown whatever happened before.
void frmPrinterSetUp::applyPrinterSettings() {
    const int orientation = optOrien[1]->isChecked() ? 2 : 1;
    // Orientation goes first because the duplex step reads it back from the printer. If landscape
    // was refused, the duplex mode is then worked out for the orientation the printer kept.
    tryApply([orientation](SystemPrinter& p) { p.setOrientation(orientation); });
    for (int option = 0; option < 3; ++option) {
        if (optDuplex[option]->isChecked()) {
            tryApply([option](SystemPrinter& p) {
                p.setDuplex(PrinterChoices::duplexMode(option, p.orientation()));
            });
        }
        if (optQuality[option]->isChecked()) {
            tryApply([option](SystemPrinter& p) { p.setPrintQuality(PrinterChoices::qualityValue(option)); });
        }
    }
    // Grayscale is 1 and colour is 2; the job receives the value even when the printer refuses it.
    const int colorMode = optColor[1]->isChecked() ? 1 : 2;
    tryApply([colorMode](SystemPrinter& p) { p.setColorMode(colorMode); });
    if (modMultiPgPreview::printPreview) {
        modMultiPgPreview::printPreview->setColorMode(colorMode);
    }
    const int copies = static_cast<int>(std::nearbyint(leadingNumber(txtCopies->text())));
    tryApply([copies](SystemPrinter& p) { p.setCopies(copies); });
    QSettings store = settings();
    // This is the last printer selected successfully, or the value loaded at the start if none
    // was, rather than the text in the combo box.
    store.setValue(kPrinterKey, chosenPrinter_);
    store.setValue(kCopiesKey, txtCopies->text());
    // This undoes the true set by showEvent; accept does not pass through reject, so the value
    // stays false for runPrintJob.
    modMultiPgPreview::printCancelled = false;
    unloadWhenClosed_ = true;
    accept();
}

void frmPrinterSetUp::cmdQuit_Click() {
    reject();
}

// Until Preview or Print runs, the job counts as cancelled, whichever way the dialog goes away.
void frmPrinterSetUp::showEvent(QShowEvent* event) {
    modMultiPgPreview::printCancelled = true;
    QDialog::showEvent(event);
}

void frmPrinterSetUp::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent calls reject, just as Cancel does; this flag is what tells showModal to
    // unload the dialog after the close box.
    unloadWhenClosed_ = true;
    QDialog::closeEvent(event);
}

// Cancel, Escape and the close box all arrive here. The first two leave unloadWhenClosed_ false,
// so the instance stays loaded.
void frmPrinterSetUp::reject() {
    modMultiPgPreview::printCancelled = true;
    QDialog::reject();
}
