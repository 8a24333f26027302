/*
 * Builds the kitchen calculator window from tables of positions, captions and member pointers, and
 * wires its widgets to the conversion and keypad code. Conversions reach the boxes by number
 * through boxText and setBoxText, while a keypad button goes through press, which hands one key to
 * keypad_ and refreshes two labels from it. Changing the text of Text8 or Text22 fires
 * textChanged, so the litre and gram read-outs follow inside the same setText call. The
 * constructor builds the widgets, and Form_Load then resets the keypad and starts the clock timer.
 * The keypad has to be built before the grid, whose tab chain starts from a keypad button.
 */
#include "calculatorFRM.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "calculator/ClockText.h"

namespace calculator = ladlewise::calculator;
using calculator::Keypad;

namespace {

// The clock is rewritten a few times a second: often enough that no second is skipped.
constexpr int ClockIntervalMs = 250;

// Box sizes and the table positions below are in twips, 1440 to the inch, and go through
// platform::twipsRect before they reach a widget.
constexpr int BoxWidth = 975;
constexpr int BoxHeight = 285;

// Fill of the boxes that only show results, which sets them apart from the boxes the user types
// into.
const QColor ReadoutColour(0xC0, 0xFF, 0xC0);
const QColor ClockColour(0xFF, 0xE0, 0xC0);

// Picks how buildConversionGrid places a caption and to which side it may grow when its text does
// not fit.
enum class CaptionAt { Left, Above };

// One row of the grid table. The number decides the slot in boxes_ and the object name, so the
// table needs each number from 1 to 27 exactly once; a number left out would leave a null pointer
// that box() returns unchecked.
struct BoxPlace {
    int number;
    // Pointer to the window's own member, so the loop can fill Text1 to Text27 without naming them
    // one by one.
    QLineEdit* calculatorFRM::*member;
    int left;
    int top;
    const char* caption;
    CaptionAt captionAt;
    int captionLeft;  // where a caption left of its box begins
    // Set for the volume rows, whose captions use the larger row font.
    bool rowCaption;
};

// Every box with its caption, in tab order of the inputs; the read-outs come last.
const BoxPlace boxPlaces[] = {
    {1, &calculatorFRM::Text1, 600, 120, "tsp.", CaptionAt::Left, 60, true},
    {2, &calculatorFRM::Text2, 2280, 120, "tbsp.", CaptionAt::Left, 1635, true},
    {3, &calculatorFRM::Text3, 600, 480, "tbsp.", CaptionAt::Left, 60, true},
    {4, &calculatorFRM::Text4, 2280, 480, "oz.", CaptionAt::Left, 1635, true},
    {6, &calculatorFRM::Text6, 600, 840, "oz.", CaptionAt::Left, 60, true},
    {5, &calculatorFRM::Text5, 2280, 840, "cup", CaptionAt::Left, 1635, true},
    {9, &calculatorFRM::Text9, 600, 1200, "cup", CaptionAt::Left, 60, true},
    {10, &calculatorFRM::Text10, 2280, 1200, "pint", CaptionAt::Left, 1635, true},
    {11, &calculatorFRM::Text11, 600, 1560, "pint", CaptionAt::Left, 60, true},
    {12, &calculatorFRM::Text12, 2280, 1560, "qt.", CaptionAt::Left, 1635, true},
    {13, &calculatorFRM::Text13, 600, 1920, "qt.", CaptionAt::Left, 60, true},
    {14, &calculatorFRM::Text14, 2280, 1920, "gal.", CaptionAt::Left, 1635, true},
    {24, &calculatorFRM::Text24, 2040, 3960, "Fahrenheit", CaptionAt::Above, 2040, false},
    {25, &calculatorFRM::Text25, 3120, 3960, "Celcius", CaptionAt::Above, 3120, false},
    {26, &calculatorFRM::Text26, 3240, 3000, "Ounce", CaptionAt::Left, 2400, false},
    {27, &calculatorFRM::Text27, 3240, 3360, "Pounds", CaptionAt::Left, 2400, false},
    {7, &calculatorFRM::Text7, 840, 3000, "Decaliter", CaptionAt::Left, 0, false},
    {8, &calculatorFRM::Text8, 840, 3360, "Liter", CaptionAt::Left, 0, false},
    {15, &calculatorFRM::Text15, 840, 3720, "Deciliter", CaptionAt::Left, 0, false},
    {16, &calculatorFRM::Text16, 840, 4080, "Centiliter", CaptionAt::Left, 0, false},
    {17, &calculatorFRM::Text17, 840, 4440, "Milliliter", CaptionAt::Left, 0, false},
    {18, &calculatorFRM::Text18, 840, 4800, "Microliter", CaptionAt::Left, 0, false},
    {23, &calculatorFRM::Text23, 5280, 3000, "Kilogram", CaptionAt::Left, 4260, false},
    {22, &calculatorFRM::Text22, 5280, 3360, "Gram", CaptionAt::Left, 4260, false},
    {21, &calculatorFRM::Text21, 5280, 3720, "Centigram", CaptionAt::Left, 4260, false},
    {20, &calculatorFRM::Text20, 5280, 4080, "Milligram", CaptionAt::Left, 4260, false},
    {19, &calculatorFRM::Text19, 5280, 4440, "Microgram", CaptionAt::Left, 4260, false},
};

// One key of the keypad. Caption and handler stand side by side because the Command numbers do not
// follow the digits: the key captioned "1" is Command4, and the one captioned "7" is Command3.
struct KeyPlace {
    const char* name;
    QPushButton* calculatorFRM::*member;
    const char* caption;
    int left;
    int top;
    int width;
    void (calculatorFRM::*handler)();
};

constexpr int KeyWidth = 495;
constexpr int KeyHeight = 375;

// The keys in tab order.
const KeyPlace keyPlaces[] = {
    {"Command4", &calculatorFRM::Command4, "1", 3480, 1920, KeyWidth, &calculatorFRM::Command4_Click},
    {"Command13", &calculatorFRM::Command13, "2", 4080, 1920, KeyWidth, &calculatorFRM::Command13_Click},
    {"Command12", &calculatorFRM::Command12, "3", 4680, 1920, KeyWidth, &calculatorFRM::Command12_Click},
    {"Command7", &calculatorFRM::Command7, "4", 3480, 1440, KeyWidth, &calculatorFRM::Command7_Click},
    {"Command6", &calculatorFRM::Command6, "5", 4080, 1440, KeyWidth, &calculatorFRM::Command6_Click},
    {"Command5", &calculatorFRM::Command5, "6", 4680, 1440, KeyWidth, &calculatorFRM::Command5_Click},
    {"Command3", &calculatorFRM::Command3, "7", 3480, 960, KeyWidth, &calculatorFRM::Command3_Click},
    {"Command9", &calculatorFRM::Command9, "8", 4080, 960, KeyWidth, &calculatorFRM::Command9_Click},
    {"Command8", &calculatorFRM::Command8, "9", 4680, 960, KeyWidth, &calculatorFRM::Command8_Click},
    {"Command11", &calculatorFRM::Command11, "0", 3480, 2400, KeyWidth, &calculatorFRM::Command11_Click},
    {"Command22", &calculatorFRM::Command22, "+/-", 4080, 2400, KeyWidth, &calculatorFRM::Command22_Click},
    {"Command21", &calculatorFRM::Command21, ".", 4680, 2400, KeyWidth, &calculatorFRM::Command21_Click},
    {"Command10", &calculatorFRM::Command10, "/", 5280, 960, KeyWidth, &calculatorFRM::Command10_Click},
    {"Command16", &calculatorFRM::Command16, "*", 5280, 1440, KeyWidth, &calculatorFRM::Command16_Click},
    {"Command15", &calculatorFRM::Command15, "-", 5280, 1920, KeyWidth, &calculatorFRM::Command15_Click},
    {"Command14", &calculatorFRM::Command14, "+", 5280, 2400, KeyWidth, &calculatorFRM::Command14_Click},
    {"Command20", &calculatorFRM::Command20, "sqrt", 5880, 960, KeyWidth, &calculatorFRM::Command20_Click},
    {"Command17", &calculatorFRM::Command17, "%", 5880, 1440, KeyWidth, &calculatorFRM::Command17_Click},
    {"Command18", &calculatorFRM::Command18, "1/x", 5880, 1920, KeyWidth, &calculatorFRM::Command18_Click},
    {"Command19", &calculatorFRM::Command19, "=", 5880, 2400, KeyWidth, &calculatorFRM::Command19_Click},
    {"Command23", &calculatorFRM::Command23, "C", 5520, 480, 855, &calculatorFRM::Command23_Click},
    {"Command24", &calculatorFRM::Command24, "CE", 4560, 480, 855, &calculatorFRM::Command24_Click},
    {"Command25", &calculatorFRM::Command25, "Backspace", 3480, 480, 975, &calculatorFRM::Command25_Click},
};

// Makes a boxed label with a filled background. A valid colour wins and role is then ignored;
// without one, the background follows the palette role and so the system theme.
QLabel* framedLabel(QWidget* parent, const QRect& place, Qt::Alignment alignment, QPalette::ColorRole role,
                    const QColor& colour = QColor()) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // A label does not paint its own background by default, so neither the colour nor the role
    // would show without this.
    label->setAutoFillBackground(true);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour);
        label->setPalette(palette);
    } else {
        label->setBackgroundRole(role);
    }
    return label;
}

}  // namespace

// Sets flags, size and font first, then builds the children, which inherit the font and are
// measured with it.
calculatorFRM::calculatorFRM() : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("calculatorFRM"));
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button are asked for.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so it must be created with new, and pointers to it are dead once
    // it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Calculator"));
    setFixedSize(platform::twips(6465), platform::twips(5205));
    // The layout is measured for a small dialog font.
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    // The order matters: buildConversionGrid links its first tab stop to Command25, which
    // buildKeypad creates.
    buildKeypad();
    buildConversionGrid();
    buildClock();
}

void calculatorFRM::buildKeypad() {
    Label7 = framedLabel(this, platform::twipsRect(3480, 120, 2895, 255), Qt::AlignRight, QPalette::Base);
    Label7->setForegroundRole(QPalette::Text);
    // Placed at 6960 twips in a window 6465 wide, so it lies beyond the right edge, yet it still
    // receives the operator text on each key press.
    Label8 = new QLabel(this);
    Label8->setGeometry(platform::twipsRect(6960, 1680, 255, 255));

    QWidget* previous = nullptr;
    for (const KeyPlace& k : keyPlaces) {
        auto* key = new QPushButton(QString::fromLatin1(k.caption), this);
        key->setObjectName(QString::fromLatin1(k.name));
        key->setGeometry(platform::twipsRect(k.left, k.top, k.width, KeyHeight));
        key->setAutoDefault(false);
        // Stores the button in its named member; the window owns it as its parent, so nothing here
        // deletes it.
        this->*(k.member) = key;
        connect(key, &QPushButton::clicked, this, k.handler);
        // Chains each key to the one before it, which makes the row order of keyPlaces the tab
        // order. The first key has no predecessor.
        if (previous) {
            setTabOrder(previous, key);
        }
        previous = key;
    }
}

// Creates the two buttons, then one line edit and one caption for each row of boxPlaces. Input
// boxes join the tab chain and the others become read-only results.
void calculatorFRM::buildConversionGrid() {
    QFont rowFont = font();
    rowFont.setPointSizeF(9.75);

    Command1 = new QPushButton(QStringLiteral("Calculate"), this);
    Command1->setGeometry(platform::twipsRect(2280, 2400, 1095, 375));
    Command2 = new QPushButton(QStringLiteral("Reset"), this);
    Command2->setGeometry(platform::twipsRect(1080, 2400, 1095, 375));
    // Reset stays disabled until a calculation has run to its end; see Command1_Click.
    Command2->setEnabled(false);
    for (QPushButton* button : {Command1, Command2}) {
        button->setAutoDefault(false);
    }
    connect(Command1, &QPushButton::clicked, this, &calculatorFRM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &calculatorFRM::Command2_Click);
    setTabOrder(Command25, Command1);

    QWidget* previous = Command1;
    for (const BoxPlace& b : boxPlaces) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text%1").arg(b.number));
        edit->setGeometry(platform::twipsRect(b.left, b.top, BoxWidth, BoxHeight));
        this->*(b.member) = edit;
        // Box numbers start at 1 and the array at 0, so box 7 goes to slot 6; box() subtracts the
        // same 1 when it looks a box up.
        boxes_[static_cast<std::size_t>(b.number - 1)] = edit;

        auto* caption = new QLabel(QString::fromLatin1(b.caption), this);
        // The caption fills a strip 255 twips high that ends at the top of the box: Fahrenheit's
        // box is at 3960, so its caption starts at 3705.
        if (b.captionAt == CaptionAt::Above) {
            caption->setGeometry(platform::twipsRect(b.captionLeft, b.top - 255, BoxWidth, 255));
        } else {
            // The width leaves a gap of 60 twips before the box. For "tsp." it is 600 - 60 - 60 =
            // 480, so the caption runs from 60 to 540 and the box starts at 600.
            caption->setGeometry(
                platform::twipsRect(b.captionLeft, b.top, b.left - 60 - b.captionLeft, BoxHeight));
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // Has to come before the size hint is taken below, since the larger font needs more room.
        if (b.rowCaption) {
            caption->setFont(rowFont);
        }
        // A caption left of its box grows to the left, one above it to the right, rather than be cut.
        const int missing = caption->sizeHint().width() - caption->width();
        if (missing > 0) {
            // If the text needs 70 pixels and the label has 64, missing is 6. A left caption moves
            // its left edge by -6 and keeps its right edge, so the text still ends beside the box.
            caption->setGeometry(b.captionAt == CaptionAt::Left
                                     ? caption->geometry().adjusted(-missing, 0, 0, 0)
                                     : caption->geometry().adjusted(0, 0, missing, 0));
        }

        // inputBoxes() decides which boxes are typed into, so the grid and setInputsReadOnly work
        // from the same list.
        const bool input = std::find(calculator::inputBoxes().begin(), calculator::inputBoxes().end(),
                                     b.number) != calculator::inputBoxes().end();
        if (input) {
            setTabOrder(previous, edit);
            previous = edit;
            // Box 14 ends the volume rows. Reset follows it in the tab order, and the temperature
            // and weight inputs come after Reset.
            if (b.number == 14) {
                setTabOrder(previous, Command2);
                previous = Command2;
            }
        } else {
            edit->setReadOnly(true);
            // The Tab key passes over a result, but a click still focuses it, so its text can be
            // selected and copied.
            edit->setFocusPolicy(Qt::ClickFocus);
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, ReadoutColour);
            edit->setPalette(palette);
        }
    }
    // These two boxes drive the metric read-outs. textChanged also fires for setText, unlike
    // textEdited, so results written by calculate start the cascades; with textEdited the other
    // metric boxes would stay empty.
    connect(Text8, &QLineEdit::textChanged, this, &calculatorFRM::Text8_Change);
    connect(Text22, &QLineEdit::textChanged, this, &calculatorFRM::Text22_Change);
}

void calculatorFRM::buildClock() {
    auto* twelve = new QLabel(QStringLiteral("12 Hour"), this);
    twelve->setGeometry(platform::twipsRect(2160, 4440, 855, 255));
    auto* twentyFour = new QLabel(QStringLiteral("24 Hour"), this);
    twentyFour->setGeometry(platform::twipsRect(3480, 4440, 855, 255));
    Label30 = framedLabel(this, platform::twipsRect(1920, 4680, 1125, 255), Qt::AlignHCenter,
                          QPalette::Window, ClockColour);
    Label31 = framedLabel(this, platform::twipsRect(3240, 4680, 1125, 255), Qt::AlignHCenter,
                          QPalette::Window, ClockColour);
    // Placeholder shown until the timer first fires, 250 ms after Form_Load starts it.
    Label30->setText(QStringLiteral("00:00"));
    Label31->setText(QStringLiteral("00:00"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(ClockIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &calculatorFRM::Timer1_Timer);
}

// Replaces the keypad state with a fresh one and shows it, so that loading again discards a
// half-entered sum.
void calculatorFRM::Form_Load() {
    keypad_ = Keypad();
    Label7->setText(keypad_.display());
    Label8->setText(keypad_.operatorSymbol());
    Timer1->start();
}

QString calculatorFRM::boxText(int number) const {
    return box(number)->text();
}

// Works on read-only boxes too, because setReadOnly blocks typing and not setText. For boxes 8 and
// 22 a changed text runs the cascade before this returns.
void calculatorFRM::setBoxText(int number, const QString& text) {
    box(number)->setText(text);
}

void calculatorFRM::setInputsReadOnly(bool readOnly) {
    for (int number : calculator::inputBoxes()) {
        box(number)->setReadOnly(readOnly);
    }
}

// Locks the inputs only when every given conversion succeeded, so the shown results keep matching
// what was typed. After a failure the inputs stay open for correction, and results written before
// the stop remain.
void calculatorFRM::Command1_Click() {
    // ConversionBoxes is a private base, so this conversion of *this compiles only inside the
    // class.
    if (calculator::calculate(*this)) {
        setInputsReadOnly(true);
        Command2->setEnabled(true);
    }
}

// Undoes Command1_Click: unlocks the inputs, empties the boxes and disables itself until the next
// complete calculation.
void calculatorFRM::Command2_Click() {
    setInputsReadOnly(false);
    // Emptying Text8 and Text22 fires their cascades as well. These stop at a box without a
    // number, so they write nothing back into the grid being cleared.
    calculator::clearBoxes(*this);
    Command2->setEnabled(false);
}

void calculatorFRM::Text8_Change() {
    calculator::litreCascade(*this);
}

void calculatorFRM::Text22_Change() {
    calculator::gramCascade(*this);
}

// Takes the time through now_, so a source set with setTimeSource drives both labels.
void calculatorFRM::Timer1_Timer() {
    Label30->setText(calculator::twelveHourText(now_()));
    Label31->setText(calculator::twentyFourHourText(now_()));
}

// Single path for all keypad buttons. keypad_ holds the state and the labels merely mirror it, so
// both are rewritten after each key, whichever of them changed.
void calculatorFRM::press(Keypad::Key key) {
    keypad_.press(key);
    Label7->setText(keypad_.display());
    Label8->setText(keypad_.operatorSymbol());
}

// The handlers from here on differ only in the key they pass. Each has to match the caption beside
// it in keyPlaces: Command3 is captioned "7" and so sends Digit7.
void calculatorFRM::Command3_Click() {
    press(Keypad::Key::Digit7);
}
void calculatorFRM::Command4_Click() {
    press(Keypad::Key::Digit1);
}
void calculatorFRM::Command5_Click() {
    press(Keypad::Key::Digit6);
}
void calculatorFRM::Command6_Click() {
    press(Keypad::Key::Digit5);
}
void calculatorFRM::Command7_Click() {
    press(Keypad::Key::Digit4);
}
void calculatorFRM::Command8_Click() {
    press(Keypad::Key::Digit9);
}
void calculatorFRM::Command9_Click() {
    press(Keypad::Key::Digit8);
}
void calculatorFRM::Command10_Click() {
    press(Keypad::Key::Divide);
}
void calculatorFRM::Command11_Click() {
    press(Keypad::Key::Digit0);
}
void calculatorFRM::Command12_Click() {
    press(Keypad::Key::Digit3);
}
void calculatorFRM::Command13_Click() {
    press(Keypad::Key::Digit2);
}
void calculatorFRM::Command14_Click() {
    press(Keypad::Key::Add);
}
void calculatorFRM::Command15_Click() {
    press(Keypad::Key::Subtract);
}
void calculatorFRM::Command16_Click() {
    press(Keypad::Key::Multiply);
}
void calculatorFRM::Command17_Click() {
    press(Keypad::Key::Percent);
}
void calculatorFRM::Command18_Click() {
    press(Keypad::Key::Reciprocal);
}
void calculatorFRM::Command19_Click() {
    press(Keypad::Key::Equals);
}
void calculatorFRM::Command20_Click() {
    press(Keypad::Key::SquareRoot);
}
void calculatorFRM::Command21_Click() {
    press(Keypad::Key::Point);
}
void calculatorFRM::Command22_Click() {
    press(Keypad::Key::ChangeSign);
}
void calculatorFRM::Command23_Click() {
    press(Keypad::Key::Clear);
}
void calculatorFRM::Command24_Click() {
    press(Keypad::Key::ClearEntry);
}
void calculatorFRM::Command25_Click() {
    press(Keypad::Key::Backspace);
}
