#include "core/model/FileSize.h"

#include "core/support/Localization.h"

#include <array>

namespace vanto::FileSize {

namespace {

struct Unit {
    const char* format;  // localisation key
    int decimals;
};

// KB, MB, GB, TB, PB, EB: unit k is 1000^(k+1) bytes.
constexpr std::array<Unit, 6> units = {
    {{"%@ KB", 0}, {"%@ MB", 1}, {"%@ GB", 2}, {"%@ TB", 2}, {"%@ PB", 2}, {"%@ EB", 2}}};

std::uint64_t power10(int exponent) {
    std::uint64_t value = 1;
    while (exponent-- > 0) value *= 10;
    return value;
}

// `count` / 10^exponent rounded half up, in integers so that no figure is off by binary fractions.
std::uint64_t roundedQuotient(std::uint64_t count, int exponent) {
    std::uint64_t divisor = power10(exponent);
    std::uint64_t quotient = count / divisor;
    std::uint64_t remainder = count % divisor;
    return remainder >= divisor - remainder ? quotient + 1 : quotient;
}

}  // namespace

std::string string(std::int64_t bytes) {
    if (bytes == 0) return Localization::text("Zero KB");
    std::string sign = bytes < 0 ? "-" : "";
    std::uint64_t count = bytes < 0 ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    if (count == 1) return sign + Localization::text("1 byte");
    if (count < 1000) return Localization::format("%lld bytes", {}, {bytes});

    std::size_t k = 0;
    while (k + 1 < units.size() && count >= power10(3 * static_cast<int>(k + 2))) ++k;
    std::uint64_t scaled = roundedQuotient(count, 3 * static_cast<int>(k + 1) - units[k].decimals);
    // 999,950 bytes round to 1,000.0 KB: shown as the next unit instead.
    if (k + 1 < units.size() && scaled >= 1000 * power10(units[k].decimals)) {
        ++k;
        scaled = roundedQuotient(count, 3 * static_cast<int>(k + 1) - units[k].decimals);
    }
    std::uint64_t unit = power10(units[k].decimals);
    std::string number = std::to_string(scaled / unit);
    std::string fraction = std::to_string(scaled % unit + unit).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) number += "." + fraction;
    return Localization::format(units[k].format, {sign + number});
}

}  // namespace vanto::FileSize
