#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// An application whose copies are never recorded. Capture matches by `bundleID` (the application identifier);
// `name` is kept for showing the entry once the application is gone.
struct ExcludedApp {
    std::string bundleID;
    std::string name;

    // Looks up the name of an installed application by identifier (on Linux, its desktop entry's Name).
    using InstalledName = std::function<std::optional<std::string>(const std::string& bundleID)>;

    // The installed application's current name wins over the stored one.
    std::string displayName(const InstalledName& installedName) const;

    // The password managers excluded until the user changes the list.
    static const std::vector<ExcludedApp>& defaults();
    // One of the defaults, or of an earlier version's defaults: a list entry the user did not choose, shown only
    // while that application is installed.
    static bool isBuiltIn(std::string_view bundleID);

    // The stored form: a JSON array of {"bundleID", "name"} objects.
    static std::string encodeList(const std::vector<ExcludedApp>& apps);
    // None unless the text is a JSON array of objects that each hold the two keys as strings; other keys are
    // ignored.
    static std::optional<std::vector<ExcludedApp>> decodeList(std::string_view json);

    friend bool operator==(const ExcludedApp&, const ExcludedApp&) = default;
};

}  // namespace vanto
