#pragma once

// The uninstall tests' own folders.

#include <cstdlib>
#include <filesystem>

namespace vanto::testing {

// The folder an environment variable names (the isolation wrapper sets the test's own); empty when unset.
inline std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace vanto::testing
