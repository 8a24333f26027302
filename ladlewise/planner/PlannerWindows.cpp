#include "PlannerWindows.h"

#include "core/mainBookFRM.h"

namespace PlannerWindows {

QWidget* owner() {
    return platform::forms::loaded<mainBookFRM>();
}

}  // namespace PlannerWindows
