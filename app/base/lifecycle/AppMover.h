#pragma once

namespace vanto {

// The offer to move the running copy somewhere it can keep its permissions and start at login. On Linux a program
// runs where its package or the user put it (no disk image, no quarantined copy, no Applications folder), so
// there is never anything to move.
namespace AppMover {

// True when a moved copy is starting and this one must stop launching; on Linux always false.
bool offerToMoveIfNeeded();

}  // namespace AppMover
}  // namespace vanto
