#pragma once

#include "platform/ApplicationBus.h"

#include <utility>
#include <vector>

namespace vanto {

// An application bus for tests: the claim answers `claim`; calls are recorded and answered with `reply`, the
// activations with their action's name and the token as arguments.
class FakeApplicationBus : public ApplicationBus {
public:
    Claim claimName() override { return claim; }
    Reply call(const QString& method, const QStringList& arguments) override {
        calls.emplace_back(method, arguments);
        return reply;
    }
    Reply activate(const QString& activationToken) override {
        calls.emplace_back(QStringLiteral("Activate"), QStringList{activationToken});
        return reply;
    }
    Reply activateAction(const QString& name, const QString& activationToken) override {
        calls.emplace_back(QStringLiteral("ActivateAction"), QStringList{name, activationToken});
        return reply;
    }

    Claim claim = Claim::owned;
    Reply reply{Reply::Status::answered, {}};
    std::vector<std::pair<QString, QStringList>> calls;
};

}  // namespace vanto
