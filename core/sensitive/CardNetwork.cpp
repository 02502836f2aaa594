#include "core/sensitive/CardNetwork.h"

#include "core/sensitive/CharacterScan.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace vanto::SensitiveDataDetector {

namespace {

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

int decimalDigitCount(long long value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// The first `n` characters read as a decimal number; none unless they are n ASCII digits.
std::optional<long long> leadingNumber(std::string_view digits, int n) {
    if (digits.size() < static_cast<std::size_t>(n)) return std::nullopt;
    long long value = 0;
    for (int i = 0; i < n; ++i) {
        char c = digits[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool CardNetwork::matches(std::string_view digits) const {
    const int count = static_cast<int>(codePointCount(digits));
    if (std::find(lengths.begin(), lengths.end(), count) == lengths.end()) return false;
    for (const Start& start : starts) {
        auto leading = leadingNumber(digits, decimalDigitCount(start.lower));
        if (leading && *leading >= start.lower && *leading <= start.upper) return true;
    }
    return false;
}

const std::vector<CardNetwork>& cardNetworks() {
    static const std::vector<CardNetwork> networks = {
        {"Visa", {{4, 4}}, {13, 16, 19}},
        {"Mastercard", {{51, 55}, {2221, 2720}}, {16}},
        {"Amex", {{34, 34}, {37, 37}}, {15}},
        {"Discover", {{6011, 6011}, {644, 649}, {65, 65}}, {16, 17, 18, 19}},
        {std::nullopt, {{300, 305}, {36, 36}, {38, 38}}, {14, 15, 16, 17, 18, 19}},
        {std::nullopt, {{3528, 3589}}, {16, 17, 18, 19}},
        {std::nullopt, {{62, 62}, {81, 81}}, {16, 17, 18, 19}},
        {std::nullopt, {{50, 50}, {56, 69}}, {12, 13, 14, 15, 16, 17, 18, 19}},
        {std::nullopt, {{60, 60}, {65, 65}, {81, 82}, {508, 508}}, {16}},
        {std::nullopt, {{2200, 2204}}, {16, 17, 18, 19}},
        {std::nullopt, {{9792, 9792}}, {16}},
    };
    return networks;
}

const CardNetwork* cardNetwork(std::string_view digits) {
    for (const CardNetwork& network : cardNetworks())
        if (network.matches(digits)) return &network;
    return nullptr;
}

std::optional<std::string> cardBrand(std::string_view digits) {
    const CardNetwork* network = cardNetwork(digits);
    return network ? network->name : std::nullopt;
}

bool passesLuhn(std::string_view digits) {
    long long sum = 0;
    std::size_t position = 0;
    std::size_t offset = digits.size();
    while (offset > 0) {
        std::optional<long long> value;
        if (const char last = digits[offset - 1]; last >= '0' && last <= '9') {
            value = last - '0';
            --offset;
        } else {
            value = CharacterScan::wholeNumberValue(Utf8::previous(digits, offset));
        }
        if (!value) return false;
        long long v = *value;
        if (position % 2 == 1) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum = (sum + v) % 10;
        ++position;
    }
    return sum == 0;
}

}  // namespace vanto::SensitiveDataDetector
