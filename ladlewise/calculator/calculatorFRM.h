#pragma once

// The kitchen calculator window: the conversion grid (upper left and the lower band), the keypad
// calculator (upper right) and a clock. It shares nothing with the rest of the program.

#include <QTime>
#include <QWidget>
#include <array>
#include <functional>

#include "calculator/Keypad.h"
#include "calculator/UnitConversion.h"
#include "forms/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class calculatorFRM : public QWidget,
                      public platform::FormEvents,
                      private ladlewise::calculator::ConversionBoxes {
    Q_OBJECT

public:
    calculatorFRM();

    void Form_Load() override;

    // The clock reads the time of day from here; tests set a fixed time.
    void setTimeSource(std::function<QTime()> now) { now_ = std::move(now); }

    void Command1_Click();  // Calculate
    void Command2_Click();  // Reset
    void Text8_Change();
    void Text22_Change();
    void Timer1_Timer();

    void Command3_Click();   // 7
    void Command4_Click();   // 1
    void Command5_Click();   // 6
    void Command6_Click();   // 5
    void Command7_Click();   // 4
    void Command8_Click();   // 9
    void Command9_Click();   // 8
    void Command10_Click();  // /
    void Command11_Click();  // 0
    void Command12_Click();  // 3
    void Command13_Click();  // 2
    void Command14_Click();  // +
    void Command15_Click();  // -
    void Command16_Click();  // *
    void Command17_Click();  // %
    void Command18_Click();  // 1/x
    void Command19_Click();  // =
    void Command20_Click();  // sqrt
    void Command21_Click();  // .
    void Command22_Click();  // +/-
    void Command23_Click();  // C
    void Command24_Click();  // CE
    void Command25_Click();  // Backspace

    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11,
        *Text12, *Text13, *Text14, *Text15, *Text16, *Text17, *Text18, *Text19, *Text20, *Text21, *Text22,
        *Text23, *Text24, *Text25, *Text26, *Text27;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8,
        *Command9, *Command10, *Command11, *Command12, *Command13, *Command14, *Command15, *Command16,
        *Command17, *Command18, *Command19, *Command20, *Command21, *Command22, *Command23, *Command24,
        *Command25;
    QLabel* Label7;   // keypad display
    QLabel* Label8;   // operator keyed last, kept outside the visible area
    QLabel* Label30;  // 12-hour clock
    QLabel* Label31;  // 24-hour clock
    QTimer* Timer1;

private:
    QString boxText(int box) const override;
    void setBoxText(int box, const QString& text) override;
    QLineEdit* box(int number) const { return boxes_[static_cast<std::size_t>(number - 1)]; }

    void buildConversionGrid();
    void buildKeypad();
    void buildClock();
    void setInputsReadOnly(bool readOnly);
    void press(ladlewise::calculator::Keypad::Key key);

    std::array<QLineEdit*, ladlewise::calculator::box::Count> boxes_{};
    ladlewise::calculator::Keypad keypad_;
    std::function<QTime()> now_ = &QTime::currentTime;
};
