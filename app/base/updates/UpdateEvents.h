#pragma once

#include "platform/UpdateFramework.h"

#include <functional>

namespace vanto {

// Hands the framework's results to the handlers its owner (Updates) gives it. Main thread only.
class UpdateEvents : public UpdateFramework::UpdaterDelegate {
public:
    struct Handlers {
        std::function<void(const UpdateFramework::FoundUpdate&)> found;
        std::function<void()> notFound;
        std::function<void(const UpdateFramework::Error&)> failed;
    };

    explicit UpdateEvents(Handlers handlers) : m_handlers(std::move(handlers)) {}

    void didFindValidUpdate(const UpdateFramework::FoundUpdate& update) override { m_handlers.found(update); }
    void didNotFindUpdate() override { m_handlers.notFound(); }
    void didAbort(const UpdateFramework::Error& error) override { m_handlers.failed(error); }

private:
    Handlers m_handlers;
};

}  // namespace vanto
