#pragma once

// "Printer Setup": the modal dialog every print command shows before it draws. The user chooses the
// printer, orientation, two-sided printing, quality, colour and copies, then Preview, Print or Cancel.
// The dialog sets the system printer directly, tells the job (modMultiPgPreview::printPreview) where to
// draw, reports a cancelled job in modMultiPgPreview::printCancelled and remembers the printer and the
// copies in the settings section "Options".

#include <QDialog>
#include <array>

#include "forms/Forms.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmPrinterSetUp : public QDialog, public platform::FormEvents {
    Q_OBJECT

public:
    frmPrinterSetUp();

    // Shows the single instance modally the way print commands do; Preview, Print and the close box
    // unload it afterwards, Cancel only hides it.
    static void showModal();

    void Form_Load() override;

    std::array<QLabel*, 3> lblLabels{};
    QComboBox* cboPrinter = nullptr;
    QLineEdit* txtDriver = nullptr;
    QLineEdit* txtPort = nullptr;
    QGroupBox* fraDuplex = nullptr;
    std::array<QRadioButton*, 3> optDuplex{};
    QLabel* imgPrinterDuplex = nullptr;
    QGroupBox* fraOrientation = nullptr;
    std::array<QRadioButton*, 2> optOrien{};
    QLabel* imgPrinterOrien = nullptr;
    QGroupBox* fraQuality = nullptr;
    std::array<QLabel*, 3> Image1{};
    std::array<QRadioButton*, 3> optQuality{};
    QGroupBox* fraCopies = nullptr;
    QLineEdit* txtCopies = nullptr;
    QScrollBar* VScroll = nullptr;
    QLabel* imgCopies = nullptr;
    QGroupBox* fraColor = nullptr;
    std::array<QRadioButton*, 2> optColor{};
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdQuit = nullptr;

    void cboPrinter_Click();
    void optOrien_Click(int index);
    void optDuplex_Click(int index);
    void optQuality_Click(int index);
    void txtCopies_Change();
    void VScroll_Change();
    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdQuit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void applyPrinterSettings();
    int jobOrientation() const;

    QString chosenPrinter_;
    bool unloadWhenClosed_ = false;
};
