#pragma once

#include "platform/LoginItem.h"

namespace vanto {

// A login item for tests: the status is the test's to set; `failure` makes every change fail with that text.
class FakeLoginItem : public LoginItem {
public:
    Status status() const override { return current; }
    std::optional<std::string> registerItem() override { return change(Status::enabled); }
    std::optional<std::string> unregisterItem() override { return change(Status::notRegistered); }

    Status current = Status::notRegistered;
    std::optional<std::string> failure;
    int changeCount = 0;

private:
    std::optional<std::string> change(Status status) {
        ++changeCount;
        if (failure) return failure;
        current = status;
        return std::nullopt;
    }
};

}  // namespace vanto
