/*
 * Drives the calculator window as a user would, typing into its numbered conversion boxes and
 * clicking keys by caption, then reads the results from boxes and labels. The fixture shows a
 * window for each test and unloads the forms afterwards, so no entry or pending operation passes
 * from one test to the next. Within a test the cases share one window, which the conversion and
 * keypad tables clear before each case. The clock tests put a fixed time in place of the real one.
 */
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <utility>
#include <vector>

#include "calculator/calculatorFRM.h"
#include "forms/Forms.h"

// Readable failures: gtest finds this through the argument's namespace.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using BoxTexts = std::vector<std::pair<int, const char*>>;

class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form = platform::forms::instance<calculatorFRM>();
        form->show();
    }
    void TearDown() override { platform::forms::unloadAll(); }

    QLineEdit* box(int number) const {
        return form->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
    }

    // Picks the key by its caption, so a test breaks when a caption changes; the first match wins.
    QPushButton* key(const QString& caption) const {
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            if (button->text() == caption) {
                return button;
            }
        }
        ADD_FAILURE() << "no key " << caption.toStdString();
        return nullptr;
    }

    void click(const QString& caption) const { QTest::mouseClick(key(caption), Qt::LeftButton); }

    // Adds to whatever the box holds, in the order given. Being key events, the text is refused by
    // a read-only box, which setText would not be.
    void type(const BoxTexts& texts) const {
        for (const auto& [number, text] : texts) {
            QTest::keyClicks(box(number), QString::fromLatin1(text));
        }
    }

    // Clicks the keys of a sequence written with blanks between them ("2 + 3 =").
    QString keyIn(const char* sequence) const {
        // Skipping empty parts lets an empty sequence click nothing, so that keyIn just reads the
        // display.
        for (const QString& caption :
             QString::fromLatin1(sequence).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            click(caption);
        }
        return form->Label7->text();
    }

    // Taken from the form registry and never deleted here; once the window has closed, it must be
    // fetched again before use.
    calculatorFRM* form = nullptr;
};

// Only the boxes listed in shown are compared, so a box left out may hold anything. ranToEnd is
// false for a run that stops part way.
struct ConversionCase {
    const char* what;
    BoxTexts typed;
    BoxTexts shown;
    bool ranToEnd;
};

}  // namespace

TEST_F(CalculatorWindow, CalculateConvertsEveryGivenEntry) {
    // Grams follow the cup's 227: one fluid ounce in box 4 gives 227 / 8 = 28.375. The rows share
    // the litre box 8 and the gram box 22, so the later row wins: box 9 replaces the 0.005 litres
    // of box 1 with 0.237. An entry of 1e308 gallons times 4 exceeds the largest double and stops
    // the run.
    const ConversionCase cases[] = {
        {"tbsp. into tsp., litres, grams and both read-out cascades",
         {{2, "2"}},
         {{1, "6"},
          {8, "0.03"},
          {7, "0.003"},
          {15, "0.3"},
          {16, "3"},
          {17, "30"},
          {18, "30000"},
          {22, "30"},
          {23, "0.03"},
          {21, "3000"},
          {20, "30000"},
          {19, "30000000"}},
         true},
        {"tsp. into tbsp.", {{1, "1"}}, {{2, "0.33"}, {8, "0.005"}, {22, "5"}, {17, "5"}}, true},
        {"cup into fluid ounces", {{5, "1"}}, {{6, "8"}, {8, "0.237"}, {22, "227"}}, true},
        {"gallon into quarts", {{14, "1"}}, {{13, "4"}, {8, "3.785"}, {22, "3628"}, {23, "3.628"}}, true},
        {"fluid ounces into tbsp. weigh an eighth of a cup each",
         {{4, "1"}},
         {{3, "2"}, {8, "0.03"}, {22, "28.375"}, {23, "0.028375"}},
         true},
        {"8 fluid ounces into a cup weigh as the cup",
         {{6, "8"}},
         {{5, "1"}, {8, "0.237"}, {22, "227"}},
         true},
        {"fluid ounces after an earlier row get their own grams",
         {{1, "1"}, {6, "8"}},
         {{2, "0.33"}, {5, "1"}, {8, "0.237"}, {22, "227"}},
         true},
        {"a result too small for two places shows 0 and the run goes on",
         {{1, "0.01"}, {24, "212"}},
         {{2, "0"}, {8, "0"}, {22, "0.05"}, {25, "100"}},
         true},
        {"an entry of 0", {{3, "0"}}, {{4, "0"}, {8, "0"}, {22, "0"}, {7, "0"}, {19, "0"}}, true},
        {"212 Fahrenheit", {{24, "212"}}, {{25, "100"}}, true},
        {"0 Fahrenheit", {{24, "0"}}, {{25, "-17.778"}}, true},
        {"37 Celsius", {{25, "37"}}, {{24, "98.6"}}, true},
        {"-40 Fahrenheit", {{24, "-40"}}, {{25, "-40"}}, true},
        {"-40 Celsius", {{25, "-40"}}, {{24, "-40"}}, true},
        {"rows with both boxes filled are left alone",
         {{1, "1"}, {2, "1"}, {24, "1"}, {25, "1"}},
         {{1, "1"}, {2, "1"}, {8, ""}, {22, ""}, {24, "1"}, {25, "1"}},
         true},
        {"the last computing row holds the litre and gram boxes",
         {{1, "1"}, {9, "1"}},
         {{2, "0.33"}, {10, "0.5"}, {8, "0.237"}, {22, "227"}},
         true},
        {"pounds write the gram box after ounces",
         {{26, "1"}, {27, "1"}},
         {{22, "450"}, {23, "0.45"}, {21, "45000"}, {20, "450000"}, {19, "450000000"}, {8, ""}},
         true},
        {"ounces overwrite a row's grams but not its litres",
         {{1, "1"}, {26, "2"}},
         {{8, "0.005"}, {22, "56"}},
         true},
        {"text that is no number stops the run where it stands",
         {{1, "1"}, {3, "1"}, {6, "abc"}, {9, "1"}, {24, "212"}, {26, "1"}},
         {{2, "0.33"}, {4, "0.5"}, {5, ""}, {10, ""}, {25, ""}, {8, "0.015"}, {22, "15"}},
         false},
        {"an overflowing result stops the run", {{14, "1e308"}, {24, "212"}}, {{13, ""}, {25, ""}}, false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlocks and empties the boxes after a complete run; they would otherwise refuse the next
        // case's typing.
        click(QStringLiteral("Reset"));
        type(c.typed);
        click(QStringLiteral("Calculate"));
        for (const auto& [number, text] : c.shown) {
            EXPECT_EQ(box(number)->text(), QString::fromLatin1(text)) << "Text" << number;
        }
        // A complete run locks the entries and enables Reset; a stopped one does neither, so the
        // entry can still be corrected.
        EXPECT_EQ(box(1)->isReadOnly(), c.ranToEnd);
        EXPECT_EQ(form->Command2->isEnabled(), c.ranToEnd);
        if (!c.ranToEnd) {
            // Reset is disabled after a stopped run; empty the boxes as the user would.
            for (int number = 1; number <= 27; ++number) {
                box(number)->clear();
            }
        }
    }
}

TEST_F(CalculatorWindow, InputsAreLockedAfterCalculateUntilReset) {
    EXPECT_FALSE(form->Command2->isEnabled());
    type({{1, "1"}, {26, "1"}});
    // Leaves 7 * 6 pending, to show further down that Reset spares the keypad: the display stays
    // at 6 and = still gives 42.
    keyIn("7 * 6");
    click(QStringLiteral("Calculate"));
    QTest::keyClicks(box(1), QStringLiteral("9"));
    QTest::keyClicks(box(3), QStringLiteral("9"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(box(3)->text(), QString());

    // A second Calculate skips the filled rows; the ounce step runs again.
    box(22)->setText(QStringLiteral("1"));
    // Box 26 still holds one ounce, so the 1 put into the gram box by hand must turn into 28,
    // while the litres from box 1 stay at 0.005.
    click(QStringLiteral("Calculate"));
    EXPECT_EQ(box(22)->text(), QStringLiteral("28"));
    EXPECT_EQ(box(8)->text(), QStringLiteral("0.005"));

    click(QStringLiteral("Reset"));
    for (int number = 1; number <= 27; ++number) {
        EXPECT_EQ(box(number)->text(), QString()) << "Text" << number;
    }
    EXPECT_FALSE(box(1)->isReadOnly());
    EXPECT_FALSE(form->Command2->isEnabled());
    EXPECT_EQ(form->Label7->text(), QStringLiteral("6 "));
    EXPECT_EQ(keyIn("="), QStringLiteral("42 "));
}

// Operations run from left to right: 2 + 3 * 4 gives 20. A repeated = takes the display as
// operand: 5, then 5 + 5 = 10, then 20. In 7 * 2 = + 1 = the + also repeats the multiplication, so
// it goes 14, 14 * 14 = 196, 197. Percent is a plain hundredth, 200 + 0.1, not a share of the 200.
// The display ends in a blank except just after a point is keyed.
TEST_F(CalculatorWindow, KeypadSequences) {
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"", "0 "},
        {"2 + 3 =", "5 "},
        {"2 + 3 = =", "10 "},
        {"2 + 3 = = =", "20 "},
        {"2 + 3 * 4 =", "20 "},
        {"3 * = =", "81 "},
        {"6 - =", "0 "},
        {"8 / =", "1 "},
        {"2 + 3 = 4 =", "9 "},
        {"2 + 3 = 4 5 =", "50 "},
        {"7 * 2 = + 1 =", "197 "},
        {"2 0 0 + 1 0 %", "200.1 "},
        {"2 0 0 + 1 0 % =", "200.1 "},
        {"5 0 * 1 0 %", "5 "},
        {"5 0 + 1 0 % % + 5 =", "50.15 "},
        {"2 + 9 sqrt =", "3 "},
        {"9 sqrt + 1 =", "4 "},
        {"4 1/x", "0.25 "},
        {"5 +/-", "-5 "},
        {"0 0 0", "0 "},
        {"1 . . 5", "1.5 "},
        {"1 .", "1."},
        {"0 . 1 + 0 . 2 =", "0.3 "},
        {"1 2 3 Backspace Backspace", "1 "},
        {"7 Backspace", "0 "},
        {"4 CE", "0 "},
        {"4 + 5 CE 2 =", "6 "},
        // A point keyed where a new number begins starts that number.
        {". 5", "0.5 "},
        {"2 + . 5 =", "2.5 "},
        {"3 = . 2", "0.2 "},
        // Backspacing a negative number down to its sign leaves 0, not a lone sign.
        {"5 +/- Backspace", "0 "},
        {"5 +/- Backspace + 2 =", "2 "},
        // C ends the whole calculation, including a percent still waiting.
        {"1 + 2 = C 3 =", "3 "},
        {"9 sqrt % C 2 + 3 =", "5 "},
        // Failed operations say so; the next digit starts afresh, C clears.
        {"5 / 0 =", "Cannot divide by zero "},
        {"0 1/x", "Cannot divide by zero "},
        {"4 +/- sqrt", "Invalid input "},
        {"5 / 0 = + * =", "Cannot divide by zero "},
        {"5 / 0 = 7", "7 "},
        {"5 / 0 = 7 + 1 =", "8 "},
        {"5 / 0 = C", "0 "},
        {"5 / 0 = Backspace", "0 "},
    };
    for (const auto& c : cases) {
        keyIn("C");
        EXPECT_EQ(keyIn(c.keys), QString::fromLatin1(c.display)) << c.keys;
    }
}

TEST_F(CalculatorWindow, OperatorKeysKeepTheirSymbolOutOfSight) {
    keyIn("5 /");
    EXPECT_EQ(form->Label8->text(), QStringLiteral("/"));
    // The label must lie wholly outside the window's rectangle, so that it holds the pending
    // symbol without being seen.
    EXPECT_FALSE(form->rect().intersects(form->Label8->geometry()));
    keyIn("C");
    EXPECT_EQ(form->Label8->text(), QString());
}

TEST_F(CalculatorWindow, ClockShowsBothFormsOfTheTimeOfDay) {
    EXPECT_EQ(form->Label30->text(), QStringLiteral("00:00"));
    // These come from the system locale, so the expected texts fit the machine. The 12-hour form
    // pads each field to two digits, the 24-hour form pads none.
    const QString am = QLocale::system().amText();
    const QString pm = QLocale::system().pmText();
    const struct {
        QTime time;
        QString twelve;
        QString twentyFour;
    } cases[] = {
        {QTime(14, 5, 9), "02:05:09 " + pm, "14:5:9"},   {QTime(9, 5, 7), "09:05:07 " + am, "9:5:7"},
        {QTime(0, 0, 0), "12:00:00 " + am, "0:0:0"},     {QTime(12, 30, 59), "12:30:59 " + pm, "12:30:59"},
        {QTime(23, 59, 1), "11:59:01 " + pm, "23:59:1"},
    };
    for (const auto& c : cases) {
        // The source reads this pass's c by reference, so it must not be called once the pass is
        // over; calling the handler directly avoids waiting for a tick.
        form->setTimeSource([&] { return c.time; });
        form->Timer1_Timer();
        EXPECT_EQ(form->Label30->text(), c.twelve);
        EXPECT_EQ(form->Label31->text(), c.twentyFour);
    }
}

TEST_F(CalculatorWindow, ClockTicksAFewTimesASecond) {
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_GE(form->Timer1->interval(), 100);
    EXPECT_LE(form->Timer1->interval(), 500);
    form->setTimeSource([] { return QTime(14, 5, 9); });
    // At the slowest interval allowed, 500 ms, two seconds leave room for about four ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Label31->text() == QStringLiteral("14:5:9"); }, 2000));
}

TEST_F(CalculatorWindow, ClosingUnloadsAndTheNextOpeningStartsAfresh) {
    type({{1, "1"}});
    click(QStringLiteral("Calculate"));
    keyIn("9 +");
    form->close();
    // A deferred delete waits for the event loop, which does not run here, so it is carried out by
    // hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::forms::isLoaded<calculatorFRM>());

    form = platform::forms::instance<calculatorFRM>();
    EXPECT_EQ(box(1)->text(), QString());
    EXPECT_FALSE(box(1)->isReadOnly());
    EXPECT_FALSE(form->Command2->isEnabled());
    EXPECT_EQ(form->Label7->text(), QStringLiteral("0 "));
    EXPECT_EQ(form->Label8->text(), QString());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Calculator"));
}
