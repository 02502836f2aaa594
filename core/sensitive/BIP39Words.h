#pragma once

#include <string_view>
#include <vector>

namespace vanto::BIP39Words {

// The BIP-39 English word list: 2048 words in the standard's (alphabetical) order; a word's position is its
// 11-bit value. Read from the embedded resource once, on first use.
const std::vector<std::string_view>& all();

}  // namespace vanto::BIP39Words
