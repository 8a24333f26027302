// The printer set-up dialog on a machine with two made-up printers and the PDF printer, driven through
// its controls while it is shown modally.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "PrintFixture.h"
#include "forms/Forms.h"
#include "print/PrinterChoices.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"
#include "printer/SystemPrinter.h"

using modMultiPgPreview::printCancelled;
using modMultiPgPreview::printPreview;
using platform::SystemPrinter;

namespace {

// Opens the user's INI settings anew on each call. Objects for the same file within one process
// share their values, so a test sees what the dialog has just stored. QSettings cannot be copied;
// the returned object is built directly in the caller.
QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                     QStringLiteral("Ladlewise"));
}

class PrinterSetUpTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        // The fourth value is the printer's own duplex mode: 1 for the laser, which is
        // single-sided, and 2 for the jet. The tests of the duplex options depend on this
        // difference.
        platform::PrinterInfo laser{QStringLiteral("Office Laser"),
                                    QStringLiteral("Laser 3000"),
                                    QStringLiteral("ipp://laser"),
                                    1,
                                    true,
                                    false};
        platform::PrinterInfo duplexJet{QStringLiteral("Duplex Jet"),
                                        QStringLiteral("Jet 42"),
                                        QStringLiteral("usb://jet"),
                                        2,
                                        true,
                                        false};
        // The laser is made the current printer, which the dialog shows when no usable name is
        // saved.
        usePrinters({laser, duplexJet}, laser.deviceName);
        // The dialog reads and changes this global job, so each test starts with a new one and no
        // choice is carried over.
        printPreview = std::make_unique<clsMultiPgPreview>();
    }

    // Shows the dialog; `drive` works its controls while it is open.
    void show(const std::function<void(frmPrinterSetUp&)>& drive) {
        // The handler has to be registered first, because showModal returns only when the dialog
        // is done. Checks after show() therefore see the final state.
        dialogs.onModal([drive](QDialog* dialog) {
            drive(*static_cast<frmPrinterSetUp*>(dialog));
            return dialog->result();
        });
        frmPrinterSetUp::showModal();
    }
};

TEST_F(PrinterSetUpTest, FirstRunShowsTheCurrentPrinterAndDefaults) {
    show([](frmPrinterSetUp& d) {
        EXPECT_EQ(d.windowTitle(), "Printer Setup");
        QStringList names;
        for (int i = 0; i < d.cboPrinter->count(); ++i) {
            names << d.cboPrinter->itemText(i);
        }
        // The PDF printer follows the installed ones, although it was not among those handed to
        // usePrinters.
        EXPECT_EQ(names, (QStringList{"Office Laser", "Duplex Jet", "PDF file"}));
        EXPECT_EQ(d.cboPrinter->currentText(), "Office Laser");
        EXPECT_EQ(d.txtDriver->text(), "Laser 3000");
        EXPECT_EQ(d.txtPort->text(), "ipp://laser");
        EXPECT_EQ(d.txtCopies->text(), "1");
        EXPECT_TRUE(d.optOrien[0]->isChecked());
        EXPECT_TRUE(d.optQuality[1]->isChecked());
        EXPECT_TRUE(d.optColor[0]->isChecked());
        EXPECT_TRUE(d.optDuplex[0]->isChecked());
        EXPECT_TRUE(d.cmdPrint->isDefault());
        d.cmdQuit->click();
    });
    EXPECT_TRUE(printCancelled);
    EXPECT_TRUE(platform::forms::isLoaded<frmPrinterSetUp>()) << "Cancel only hides the dialog";
    // Cancelling stores nothing, not even the values that were shown as defaults.
    EXPECT_FALSE(settings().contains("Options/Printer"));
    EXPECT_FALSE(settings().contains("Options/Copies"));
}

TEST_F(PrinterSetUpTest, PrintAndPreviewApplyTheChoicesAndRememberThem) {
    // The button is held as a pointer to member, because every round works on a new dialog and the
    // button exists only once that dialog is open.
    struct Case {
        QPushButton* frmPrinterSetUp::*button;
        bool sendToPrinter;
    };
    for (const Case& c :
         {Case{&frmPrinterSetUp::cmdPrint, true}, Case{&frmPrinterSetUp::cmdPreview, false}}) {
        printPreview = std::make_unique<clsMultiPgPreview>();
        show([&](frmPrinterSetUp& d) {
            // The printer comes first: choosing another one shows that printer's own settings and
            // resets the orientation, which would undo the clicks below if they came earlier.
            d.cboPrinter->setCurrentText(QStringLiteral("Duplex Jet"));
            d.optOrien[1]->click();
            d.optColor[1]->click();
            d.optQuality[2]->click();
            d.txtCopies->setText(QStringLiteral("3"));
            (d.*c.button)->click();
        });
        EXPECT_FALSE(printCancelled);
        EXPECT_EQ(printPreview->SendToPrinter(), c.sendToPrinter);
        EXPECT_EQ(printPreview->ColorMode(), 1);
        // Print and Preview both unload the dialog, unlike Cancel, so the next one is built from
        // the saved settings.
        EXPECT_FALSE(platform::forms::isLoaded<frmPrinterSetUp>()) << "unloaded";
        const SystemPrinter& printer = SystemPrinter::instance();
        EXPECT_EQ(printer.deviceName(), "Duplex Jet");
        // The option index is not the stored value: the second orientation button gives 2 and the
        // third quality button gives -4, while the second colour button gives 1.
        EXPECT_EQ(printer.orientation(), 2);
        EXPECT_EQ(printer.colorMode(), 1);
        EXPECT_EQ(printer.printQuality(), -4);
        EXPECT_EQ(printer.copies(), 3);
        EXPECT_EQ(settings().value("Options/Printer").toString(), "Duplex Jet");
        EXPECT_EQ(settings().value("Options/Copies").toString(), "3");
    }
}

TEST_F(PrinterSetUpTest, TheCloseBoxCancelsAndUnloads) {
    show([](frmPrinterSetUp& d) {
        d.txtCopies->setText(QStringLiteral("7"));
        // Closing counts as Cancel but also unloads the dialog, so the typed 7 is lost instead of
        // waiting for the next showing.
        d.close();
    });
    EXPECT_TRUE(printCancelled);
    EXPECT_FALSE(platform::forms::isLoaded<frmPrinterSetUp>());
    EXPECT_FALSE(settings().contains("Options/Copies"));
}

TEST_F(PrinterSetUpTest, SavedPrinterWinsWhileItIsInstalled) {
    struct Case {
        const char* saved;
        const char* shown;
    };
    // A saved name that is not in the list falls back to the current printer, as "Gone" does to
    // the laser.
    for (const Case& c :
         {Case{"Duplex Jet", "Duplex Jet"}, Case{"PDF file", "PDF file"}, Case{"Gone", "Office Laser"}}) {
        settings().setValue("Options/Printer", QLatin1String(c.saved));
        settings().setValue("Options/Copies", "12");
        // Print in the round before has selected another printer. Without this line the fallback
        // for "Gone" would be the PDF printer.
        SystemPrinter::instance().select(QStringLiteral("Office Laser"));
        show([&](frmPrinterSetUp& d) {
            EXPECT_EQ(d.cboPrinter->currentText(), QLatin1String(c.shown)) << c.saved;
            EXPECT_EQ(d.txtCopies->text(), "12");
            EXPECT_EQ(d.VScroll->value(), 12);
            d.cmdPrint->click();
        });
        // Print stores the printer that was shown, so an unknown saved name is replaced by the
        // fallback.
        EXPECT_EQ(settings().value("Options/Printer").toString(), QLatin1String(c.shown));
        EXPECT_EQ(SystemPrinter::instance().copies(), 12);
    }
}

TEST_F(PrinterSetUpTest, CopiesBoxTakesOnlyNumbersFromOneTo999) {
    show([](frmPrinterSetUp& d) {
        QLineEdit* box = d.txtCopies;
        box->setFocus();
        box->selectAll();
        // The digits arrive one at a time, so 1, 10 and 100 are accepted and only the fourth takes
        // the number past the limit, where it becomes 999.
        QTest::keyClicks(box, QStringLiteral("1000"));
        EXPECT_EQ(box->text(), "999");
        EXPECT_EQ(d.VScroll->value(), 999);
        box->selectAll();
        // Deleting the selected text empties the box, and an empty box turns into 1.
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), "1");
        // The caret goes behind the 1 so that the 2 makes 12. The other three characters are
        // refused.
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("2x-."));
        EXPECT_EQ(box->text(), "12");
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "12") << "Backspace is not taken";
        EXPECT_EQ(d.VScroll->value(), 12);
        // The link works both ways: typing moves the bar, and moving the bar rewrites the box.
        d.VScroll->setValue(40);
        EXPECT_EQ(box->text(), "40");
        // The spinner runs from 1 at its top arrow to 999 at its bottom arrow.
        const auto clickArrow = [&](QStyle::SubControl arrow) {
            // Asks the style where the arrow lies instead of assuming a position, since styles
            // place and size the arrows differently. The option carries the bar's range and value,
            // as the style computes the parts from them.
            QStyleOptionSlider bar;
            bar.initFrom(d.VScroll);
            bar.orientation = Qt::Vertical;
            bar.minimum = d.VScroll->minimum();
            bar.maximum = d.VScroll->maximum();
            bar.sliderPosition = bar.sliderValue = d.VScroll->value();
            bar.singleStep = d.VScroll->singleStep();
            bar.pageStep = d.VScroll->pageStep();
            const QRect at = d.VScroll->style()->subControlRect(QStyle::CC_ScrollBar, &bar, arrow, d.VScroll);
            QTest::mouseClick(d.VScroll, Qt::LeftButton, {}, at.center());
        };
        clickArrow(QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(box->text(), "41") << "the bottom arrow adds a copy";
        clickArrow(QStyle::SC_ScrollBarSubLine);
        // Two clicks on the top arrow take 41 down to 39.
        clickArrow(QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(box->text(), "39") << "the top arrow takes one off";
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_NE(d.focusWidget(), box) << "Enter moves on";
        EXPECT_TRUE(d.isVisible()) << "and does not press Print";
        d.cmdQuit->click();
    });
}

TEST(PrinterChoices, DuplexModesFollowTheOrientation) {
    struct Case {
        int option, orientation, mode;
    };
    // Option 0 is mode 1 in either orientation. Options 1 and 2 trade modes when the page is
    // turned: option 1 is mode 3 upright and mode 2 in landscape, and option 2 the reverse. The
    // loop checks both directions, so the two functions must stay inverses of each other.
    const Case cases[] = {{0, 1, 1}, {0, 2, 1}, {1, 1, 3}, {1, 2, 2}, {2, 1, 2}, {2, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrinterChoices::duplexMode(c.option, c.orientation), c.mode)
            << c.option << "/" << c.orientation;
        EXPECT_EQ(PrinterChoices::duplexOption(c.mode, c.orientation), c.option)
            << c.mode << "/" << c.orientation;
    }
}

TEST_F(PrinterSetUpTest, APrintersOwnDuplexModeIsShownAndKept) {
    struct Case {
        int printerMode;
        int orientation;
        int shownOption;
    };
    // Starts from the printer's mode: mode 2 shows as option 2 upright but as option 1 in
    // landscape.
    const Case cases[] = {{2, 1, 2}, {3, 1, 1}, {2, 2, 1}, {3, 2, 2}, {1, 1, 0}};
    for (const Case& c : cases) {
        platform::PrinterInfo jet{
            QStringLiteral("Duplex Jet"), QString(), QString(), c.printerMode, true, false};
        usePrinters({jet}, jet.deviceName);
        printPreview = std::make_unique<clsMultiPgPreview>();
        // Set on the job before the dialog opens, because the orientation decides which duplex
        // option stands for the printer's mode.
        printPreview->setOrientation(c.orientation);
        show([&](frmPrinterSetUp& d) {
            EXPECT_TRUE(d.optDuplex[c.shownOption]->isChecked()) << c.printerMode << "/" << c.orientation;
            EXPECT_TRUE(d.optOrien[c.orientation - 1]->isChecked());
            d.cmdPrint->click();
        });
        // Showing turns the mode into an option and Print turns it back, so the printer must end
        // with the mode it began with.
        EXPECT_EQ(SystemPrinter::instance().duplex(), c.printerMode) << "Print keeps what was shown";
    }
}

TEST_F(PrinterSetUpTest, ChoicesOfAHiddenDialogAreAppliedToTheNextJob) {
    // Cancel keeps the dialog loaded with these three choices still set on its controls.
    show([](frmPrinterSetUp& d) {
        d.optOrien[1]->click();
        d.optDuplex[PrinterChoices::Book]->click();
        d.optQuality[0]->click();
        d.cmdQuit->click();
    });
    // A new job puts the printer back to portrait; the dialog still shows landscape.
    printPreview = std::make_unique<clsMultiPgPreview>();
    // A value different from the dialog's choice, so the -1 found at the end can only come from
    // pressing Print.
    SystemPrinter::instance().setPrintQuality(-3);
    // Confirms that the new job did reset the orientation. Otherwise the 2 expected below would
    // prove nothing.
    ASSERT_EQ(SystemPrinter::instance().orientation(), 1);
    show([](frmPrinterSetUp& d) {
        EXPECT_TRUE(d.optOrien[1]->isChecked());
        d.cmdPrint->click();
    });
    EXPECT_EQ(SystemPrinter::instance().orientation(), 2);
    // Book is option 2, which means mode 3 in landscape; upright it would be mode 2.
    EXPECT_EQ(SystemPrinter::instance().duplex(), 3) << "book, landscape";
    EXPECT_EQ(SystemPrinter::instance().printQuality(), -1);
}

TEST_F(PrinterSetUpTest, ChoosingAnotherPrinterShowsItsOwnSettings) {
    show([](frmPrinterSetUp& d) {
        // Landscape is chosen only to show that it is dropped when the printer changes.
        d.optOrien[1]->click();
        d.cboPrinter->setCurrentText(QStringLiteral("Duplex Jet"));
        EXPECT_EQ(d.txtDriver->text(), "Jet 42");
        EXPECT_EQ(d.txtPort->text(), "usb://jet");
        EXPECT_TRUE(d.optOrien[0]->isChecked()) << "back to the job's orientation";
        // The jet reports mode 2, which upright is the book option.
        EXPECT_TRUE(d.optDuplex[PrinterChoices::Book]->isChecked()) << "long-edge binding, upright";
        d.cboPrinter->setCurrentText(QStringLiteral("PDF file"));
        EXPECT_EQ(d.txtPort->text(), "FILE:");
        EXPECT_TRUE(d.optDuplex[PrinterChoices::SingleSided]->isChecked());
        d.cmdQuit->click();
    });
}

}  // namespace
