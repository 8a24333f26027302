/*
 * Runs a calculator as a small state machine in which each key press goes to one handler. The
 * display text is itself the operand being typed, accumulator_ holds the left operand or running
 * result, and operatorSymbol_ with pendingOp_ says what is still to be applied. An operator key
 * first applies the operation keyed before it and then records its own, which gives chaining from
 * left to right without precedence. While newNumber_ is set, the next digit replaces the display
 * instead of extending it.
 */
#include "Keypad.h"

#include <algorithm>
#include <cmath>

#include "NumberText.h"

namespace ladlewise::calculator {

namespace {

// Indexed by the first four Operation values, Add to Divide, without a bounds check, so
// isArithmetic must hold for the argument.
const QString& symbolOf(int op) {
    static const QString symbols[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                      QStringLiteral("/")};
    return symbols[op];
}

bool isArithmetic(int op) {
    return op >= 0 && op <= 3;
}

QString divideByZeroMessage() {
    return QStringLiteral("Cannot divide by zero");
}

}  // namespace

void Keypad::press(Key key) {
    const int code = static_cast<int>(key);
    if (error_) {
        // After a failed operation only a fresh start is possible: a digit or point begins a new
        // calculation, the clear keys clear the message, everything else waits.
        if (key > Key::Digit9 && key != Key::Point && key != Key::Clear && key != Key::ClearEntry &&
            key != Key::Backspace) {
            return;
        }
        clear();
        if (key == Key::Clear || key == Key::ClearEntry || key == Key::Backspace) {
            return;
        }
    }
    // Relies on the digit keys standing first and in ascending order in the Key enumeration.
    if (key <= Key::Digit9) {
        digit(code - static_cast<int>(Key::Digit0));
        return;
    }
    switch (key) {
        case Key::Add:
            operatorKey(Operation::Add);
            break;
        case Key::Subtract:
            operatorKey(Operation::Subtract);
            break;
        case Key::Multiply:
            operatorKey(Operation::Multiply);
            break;
        case Key::Divide:
            operatorKey(Operation::Divide);
            break;
        case Key::Equals:
            doTheOperations();
            break;
        case Key::Percent:
            percent();
            break;
        case Key::SquareRoot:
            squareRoot();
            break;
        case Key::Reciprocal:
            reciprocal();
            break;
        case Key::ChangeSign:
            changeSign();
            break;
        case Key::Point:
            point();
            break;
        case Key::Clear:
            clear();
            break;
        case Key::ClearEntry:
            // Only the operand is reset; the left operand and operator stay, so 12 + 7, clear
            // entry, 5 and equals gives 17.
            display_ = QStringLiteral("0 ");
            break;
        case Key::Backspace:
            backspace();
            break;
        default:
            break;
    }
}

void Keypad::digit(int d) {
    const QString digitText = QString::number(d);
    const QString shown = display_.trimmed();
    // Repeated leading zeros are dropped. A zero typed after "0." is still added, because that
    // text is not "0".
    if (d == 0 && shown == QLatin1String("0")) {
        return;
    }
    if (newNumber_) {
        display_ = digitText + QLatin1Char(' ');
        newNumber_ = false;
    } else if (shown == QLatin1String("0")) {
        display_ = digitText + QLatin1Char(' ');
    } else {
        display_ = shown + digitText + QLatin1Char(' ');
    }
}

void Keypad::operatorKey(Operation op) {
    // Only the first operator takes its left operand from the display; later ones use the running
    // result in accumulator_. Keying 2 + 3 * 4 = therefore takes it through 2, 5 and 20.
    if (operatorSymbol_.isEmpty()) {
        const std::optional<double> value = displayValue();
        if (!value) {
            return;
        }
        accumulator_ = *value;
    }
    // The earlier operation has to run before pendingOp_ and the symbol are overwritten below.
    if (!doTheOperations()) {
        return;
    }
    newNumber_ = true;
    pendingOp_ = op;
    operatorSymbol_ = symbolOf(static_cast<int>(op));
}

bool Keypad::doTheOperations() {
    const int op = static_cast<int>(pendingOp_);
    // After percent, square root or reciprocal there is no arithmetic operation to apply;
    // returning here also keeps symbolOf within its four entries.
    if (!isArithmetic(op)) {
        return true;
    }
    const bool percentOfValue = percentFlag_;
    percentFlag_ = false;
    // At the start pendingOp_ is Add but the symbol is empty, so nothing is calculated until an
    // operator has been keyed; the call then merely ends the number being typed.
    if (operatorSymbol_ == symbolOf(op)) {
        std::optional<double> value = displayValue();
        if (!value) {
            return false;
        }
        if (percentOfValue) {
            *value /= 100.0;
        }
        double result = 0.0;
        switch (pendingOp_) {
            case Operation::Add:
                result = accumulator_ + *value;
                break;
            case Operation::Subtract:
                result = accumulator_ - *value;
                break;
            case Operation::Multiply:
                result = accumulator_ * *value;
                break;
            default:
                if (*value == 0.0) {
                    fail(divideByZeroMessage());
                    return false;
                }
                result = accumulator_ / *value;
                break;
        }
        if (!showResult(result)) {
            return false;
        }
        accumulator_ = result;
    }
    newNumber_ = true;
    return true;
}

// Divides the right operand by 100 and completes the pending operation at once: 200 * 10 % gives
// 200 * 0.1 = 20. Percent then becomes pendingOp_, so an equals key straight afterwards does not
// apply the operator again.
void Keypad::percent() {
    percentFlag_ = true;
    if (!doTheOperations()) {
        return;
    }
    newNumber_ = true;
    pendingOp_ = Operation::Percent;
}

void Keypad::squareRoot() {
    const std::optional<double> value = displayValue();
    if (!value) {
        return;
    }
    if (*value < 0.0) {
        fail(QStringLiteral("Invalid input"));
        return;
    }
    // The root of a finite value that is not negative is finite, so the overflow check of
    // showResult is not needed.
    show(std::sqrt(*value));
    newNumber_ = true;
    pendingOp_ = Operation::SquareRoot;
}

void Keypad::reciprocal() {
    const std::optional<double> value = displayValue();
    if (!value) {
        return;
    }
    if (*value == 0.0) {
        fail(divideByZeroMessage());
        return;
    }
    // Dividing by a number extremely close to zero can overflow even though zero itself was ruled
    // out above.
    if (!showResult(1.0 / *value)) {
        return;
    }
    newNumber_ = true;
    pendingOp_ = Operation::Reciprocal;
}

// Leaves newNumber_ alone, so a number being typed can go on: 5, change sign, 3 shows -53.
void Keypad::changeSign() {
    if (const std::optional<double> value = displayValue()) {
        show(*value * -1.0);
    }
}

void Keypad::point() {
    if (newNumber_) {
        // The point begins the new number, so the digits that follow keep it.
        display_ = QStringLiteral("0.");
        newNumber_ = false;
        return;
    }
    const QString shown = display_.trimmed();
    if (!shown.contains(QLatin1Char('.'))) {
        display_ = shown + QLatin1Char('.');
    }
}

void Keypad::clear() {
    *this = Keypad();
}

// Once no digit is left the display falls back to zero, so removing the 5 of "-5" does not leave a
// lone minus sign.
void Keypad::backspace() {
    const QString shown = display_.trimmed();
    if (shown == QLatin1String("0")) {
        return;
    }
    const QString rest = shown.left(shown.size() - 1);
    const bool hasDigit = std::any_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
    display_ = hasDigit ? rest + QLatin1Char(' ') : QStringLiteral("0 ");
}

// Empty when the display is not a number, as with the "1e+" that two backspaces leave of "1e+20";
// the handlers then stop and leave the display as it is.
std::optional<double> Keypad::displayValue() const {
    return readNumber(display_);
}

void Keypad::show(double value) {
    display_ = numberText(value) + QLatin1Char(' ');
}

// Leaves the accumulator and operator as they were; error_ makes press call clear before it
// accepts another digit, and that discards them.
void Keypad::fail(const QString& message) {
    display_ = message + QLatin1Char(' ');
    error_ = true;
    newNumber_ = true;
}

bool Keypad::showResult(double value) {
    if (!std::isfinite(value)) {
        fail(QStringLiteral("Result too large"));
        return false;
    }
    show(value);
    return true;
}

}  // namespace ladlewise::calculator
