#include "core/paste/SmartPasteRules.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace vanto {

namespace {

using Field = bool SmartPasteRules::*;
constexpr std::array<std::pair<const char*, Field>, 6> fields = {{
    {"isOn", &SmartPasteRules::isOn},
    {"safeTerminal", &SmartPasteRules::safeTerminal},
    {"removesInvisibles", &SmartPasteRules::removesInvisibles},
    {"rejoinsWrappedLines", &SmartPasteRules::rejoinsWrappedLines},
    {"matchesStyle", &SmartPasteRules::matchesStyle},
    {"removesLinkTracking", &SmartPasteRules::removesLinkTracking},
}};

}  // namespace

std::string SmartPasteRules::json() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, field] : fields) object[key] = this->*field;
    return object.dump();
}

std::optional<SmartPasteRules> SmartPasteRules::fromJSON(std::string_view json) {
    const nlohmann::json object = nlohmann::json::parse(json, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    SmartPasteRules rules;
    for (const auto& [key, field] : fields) {
        auto member = object.find(key);
        if (member == object.end()) continue;
        if (!member->is_boolean()) return std::nullopt;
        rules.*field = member->get<bool>();
    }
    return rules;
}

}  // namespace vanto
