#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// A payment card network: the leading numbers and the counts of digits of its card numbers.
struct CardNetwork {
    // Closed range of leading numbers; it tests as many leading digits as `lower` has.
    struct Start {
        long long lower = 0;
        long long upper = 0;
    };

    std::optional<std::string> name;  // none: still a card, labelled "Card"
    std::vector<Start> starts;
    std::vector<int> lengths;

    // Whether a string of digits has one of `lengths` and a start this network accepts.
    bool matches(std::string_view digits) const;
};

// The networks in the order that decides which one names a number.
const std::vector<CardNetwork>& cardNetworks();
// The first network that accepts the digits, or none.
const CardNetwork* cardNetwork(std::string_view digits);
// That network's name (none also for an unnamed network).
std::optional<std::string> cardBrand(std::string_view digits);

// The Luhn check over a string of digits (an empty string passes; a character without a whole-number value
// fails).
bool passesLuhn(std::string_view digits);

}  // namespace vanto::SensitiveDataDetector
