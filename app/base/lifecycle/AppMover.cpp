/*
 * Answers that nothing is to be moved, so launching goes on.
 */
#include "app/base/lifecycle/AppMover.h"

namespace vanto::AppMover {

bool offerToMoveIfNeeded() {
    return false;
}

}  // namespace vanto::AppMover
