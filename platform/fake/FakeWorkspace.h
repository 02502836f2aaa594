#pragma once

#include "platform/Workspace.h"

#include <map>
#include <optional>
#include <string>

namespace vanto {

// Applications set by the test: the frontmost one, the owners of windows, the installed names and icons.
class FakeWorkspace : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    std::optional<RunningApplication> applicationOwning(Pasteboard::WindowId window) override {
        const auto found = owners.find(window);
        return found == owners.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> applicationName(const std::string& bundleID) override {
        const auto found = installed.find(bundleID);
        return found == installed.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<std::string> applicationIcon(const std::string& bundleID) override {
        ++iconLookups;
        const auto found = icons.find(bundleID);
        return found == icons.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<RunningApplication> frontmost;
    std::map<Pasteboard::WindowId, RunningApplication> owners;
    // Installed applications: identifier → display name.
    std::map<std::string, std::string> installed;
    // Icons of installed applications: identifier → icon name or path.
    std::map<std::string, std::string> icons;
    int iconLookups = 0;
};

}  // namespace vanto
