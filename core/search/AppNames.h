#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Short readable names and "@" slugs of the applications copies come from. Application identifiers are the
// desktop-file ids the capture records ("org.gnome.Terminal", "code"); the tables also keep the identifiers of
// copies made on macOS, which an imported history may hold.
namespace vanto::AppNames {

struct Nickname {
    std::string name;
    // The word typed after "@": lower-case ASCII letters and digits. Empty only when neither the name nor the
    // identifier holds one; such an application is never offered or matched.
    std::string slug;
    std::vector<std::string> aliases;

    friend bool operator==(const Nickname&, const Nickname&) = default;
};

// By identifier (after the helper table); else by the tidied name; else the tidied name and its slug, or, when
// the name gives no slug, the identifier's.
Nickname nickname(const std::optional<std::string>& bundleID, std::string_view appName);
// The nickname's slug alone.
std::string slug(const std::optional<std::string>& bundleID, std::string_view appName);
// The identifier to show for a process: the application a helper process stands for, else itself.
std::string visibleBundleID(const std::string& bundleID);
// Lower-cased, then only ASCII letters and digits kept: "VS Code" gives "vscode".
std::string slugify(std::string_view text);
// Without surrounding blanks, a leading "Adobe " or "Microsoft " and a trailing version number:
// "Adobe Photoshop 2025" gives "Photoshop".
std::string tidy(std::string_view name);

}  // namespace vanto::AppNames
