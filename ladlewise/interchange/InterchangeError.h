#pragma once

#include <QString>
#include <stdexcept>

namespace ladlewise {

// A failed export or import, carrying the sentence the user is shown.
class InterchangeError : public std::runtime_error {
public:
    explicit InterchangeError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace ladlewise
