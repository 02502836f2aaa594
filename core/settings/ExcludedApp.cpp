#include "core/settings/ExcludedApp.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vanto {

const std::vector<ExcludedApp>& ExcludedApp::defaults() {
    // The password managers Debian and Flathub ship, by the ids of their desktop entries.
    static const std::vector<ExcludedApp> apps = {
        {"org.keepassxc.KeePassXC", "KeePassXC"},
        {"keepass2", "KeePass2"},
        {"org.gnome.seahorse.Application", "Passwords and Keys"},
        {"org.gnome.World.Secrets", "Secrets"},
        {"org.kde.kwalletmanager5", "KWalletManager"},
        {"pwsafe", "PasswordSafe"},
        {"qtpass", "QtPass"},
        {"com.bitwarden.desktop", "Bitwarden"},
        {"me.proton.Pass", "Proton Pass"},
        {"net.keeweb.KeeWeb", "KeeWeb"},
    };
    return apps;
}

bool ExcludedApp::isBuiltIn(std::string_view bundleID) {
    // Earlier versions' defaults, which their settings files may still hold: two identifiers no Linux application
    // has, and two that vendors' own packages use.
    static const std::vector<std::string_view> earlier = {"com.apple.Passwords", "com.apple.keychainaccess",
                                                          "bitwarden", "1password"};
    return std::find(earlier.begin(), earlier.end(), bundleID) != earlier.end() ||
           std::any_of(defaults().begin(), defaults().end(),
                       [&](const ExcludedApp& app) { return app.bundleID == bundleID; });
}

std::string ExcludedApp::encodeList(const std::vector<ExcludedApp>& apps) {
    nlohmann::json array = nlohmann::json::array();
    for (const ExcludedApp& app : apps) array.push_back({{"bundleID", app.bundleID}, {"name", app.name}});
    // Invalid UTF-8 becomes U+FFFD rather than making the whole list unwritable.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<ExcludedApp>> ExcludedApp::decodeList(std::string_view json) {
    const nlohmann::json array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array()) return std::nullopt;
    std::vector<ExcludedApp> apps;
    for (const nlohmann::json& entry : array) {
        if (!entry.is_object()) return std::nullopt;
        const auto bundleID = entry.find("bundleID");
        const auto name = entry.find("name");
        if (bundleID == entry.end() || name == entry.end() || !bundleID->is_string() || !name->is_string())
            return std::nullopt;
        apps.push_back({bundleID->get<std::string>(), name->get<std::string>()});
    }
    return apps;
}

std::string ExcludedApp::displayName(const InstalledName& installedName) const {
    if (std::optional<std::string> installed = installedName(bundleID); installed && !installed->empty())
        return *installed;
    return name;
}

}  // namespace vanto
