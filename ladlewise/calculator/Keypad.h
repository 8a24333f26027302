#pragma once

// The pocket calculator of the kitchen calculator window: the four operations chained from left to right as
// they are keyed, percent, square root, reciprocal, change of sign, decimal point, clear, clear entry and
// backspace. It holds what the keypad shows and the running calculation; the window only shows it.

#include <QString>
#include <optional>

namespace ladlewise::calculator {

class Keypad {
public:
    enum class Key {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equals,
        Percent,
        SquareRoot,
        Reciprocal,
        ChangeSign,
        Point,
        Clear,
        ClearEntry,
        Backspace
    };

    void press(Key key);

    // The display text: the number followed by one blank, or the number ending in a just-keyed point,
    // or the message of a failed operation.
    const QString& display() const { return display_; }
    // The symbol of the operator keyed last ("+", "-", "*", "/"), or empty.
    const QString& operatorSymbol() const { return operatorSymbol_; }
    double accumulator() const { return accumulator_; }
    bool hasError() const { return error_; }

private:
    // The operation keys; only the four arithmetic ones leave an operation pending.
    enum class Operation { Add, Subtract, Multiply, Divide, Reciprocal, Percent, SquareRoot };

    void digit(int d);
    void operatorKey(Operation op);
    void percent();
    void squareRoot();
    void reciprocal();
    void changeSign();
    void point();
    void clear();
    void backspace();
    // Applies the pending operation to the value shown; false when it failed.
    bool doTheOperations();

    std::optional<double> displayValue() const;
    void show(double value);
    // Shows the message of a failed operation; the next digit starts a new calculation.
    void fail(const QString& message);
    bool showResult(double value);

    QString display_ = QStringLiteral("0 ");
    QString operatorSymbol_;
    double accumulator_ = 0.0;
    bool newNumber_ = true;
    Operation pendingOp_ = Operation::Add;
    bool percentFlag_ = false;
    bool error_ = false;
};

}  // namespace ladlewise::calculator
