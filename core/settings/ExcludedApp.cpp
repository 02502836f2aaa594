#include "core/settings/ExcludedApp.h"

#include <nlohmann/json.hpp>

namespace vanto {

const std::vector<ExcludedApp>& ExcludedApp::defaults() {
    static const std::vector<ExcludedApp> apps = {
        {"com.apple.Passwords", "Passwords"},          {"com.apple.keychainaccess", "Keychain Access"},
        {"org.keepassxc.KeePassXC", "KeePassXC"},      {"org.gnome.seahorse.Application", "Passwords and Keys"},
        {"org.kde.kwalletmanager5", "KWalletManager"}, {"bitwarden", "Bitwarden"},
        {"com.bitwarden.desktop", "Bitwarden"},        {"1password", "1Password"},
    };
    return apps;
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
