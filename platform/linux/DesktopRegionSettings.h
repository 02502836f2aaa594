#pragma once

#include "platform/RegionSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vanto {

// The region page of GNOME's Settings or of KDE's System Settings, whichever is installed (in that order),
// started as its own process with fixed arguments.
class DesktopRegionSettings : public RegionSettings {
public:
    struct Command {
        QString program;
        QStringList arguments;
    };

    // The first installed program on PATH that opens the page; none on other desktops.
    static std::optional<Command> command();

    bool isAvailable() const override;
    void open() override;
};

}  // namespace vanto
