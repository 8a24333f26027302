#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A numbered runtime error, as the classic error numbers are tested by the callers
// (3021 no current record, 3204 database exists, 3024 file not found, 32755 dialog cancelled).
class VbError : public std::runtime_error {
public:
    VbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

namespace vberr {
constexpr int NoCurrentRecord = 3021;
constexpr int FileNotFound = 3024;
constexpr int DatabaseExists = 3204;
constexpr int CancelError = 32755;
}  // namespace vberr

}  // namespace platform
