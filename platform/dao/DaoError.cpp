/*
 * Turns a number and its description into a thrown VbError.
 */
#include "DaoError.h"

namespace platform::dao::err {

void raise(int number, const QString& description) {
    throw VbError(number, description);
}

}  // namespace platform::dao::err
