#pragma once

#include "platform/UpdateFramework.h"

#include <QPointer>

namespace vanto {

class Updates;

// Hands the framework's results to `Updates`; once that is gone, they are dropped. Main thread only.
class UpdateEvents : public UpdateFramework::UpdaterDelegate {
public:
    explicit UpdateEvents(Updates* updates);

    void didFindValidUpdate(const UpdateFramework::FoundUpdate& update) override;
    void didNotFindUpdate() override;
    void didAbort(const UpdateFramework::Error& error) override;

private:
    QPointer<Updates> m_updates;
};

}  // namespace vanto
