#pragma once

#include "core/store/KeychainError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace vanto::testing {

// The status of the KeychainError that `call` throws; a test failure when it throws none.
inline std::int32_t statusOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const KeychainError& error) {
        return error.status();
    }
    ADD_FAILURE() << "no KeychainError";
    return 1;
}

}  // namespace vanto::testing
