#pragma once

namespace vanto::testing {

// The offscreen application the lifecycle tests run in (the desktop's URL handlers need one). Call first.
void ensureApplication();

}  // namespace vanto::testing
