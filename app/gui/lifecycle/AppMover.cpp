#include "app/gui/lifecycle/AppMover.h"

namespace vanto::AppMover {

bool offerToMoveIfNeeded() {
    return false;
}

}  // namespace vanto::AppMover
