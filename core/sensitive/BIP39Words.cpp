#include "core/sensitive/BIP39Words.h"

#include "core/support/Resources.h"

#include <stdexcept>

namespace vanto::BIP39Words {

const std::vector<std::string_view>& all() {
    static const std::vector<std::string_view> words = [] {
        auto list = Resources::get("bip39-english");
        if (!list) throw std::logic_error("the BIP-39 word list is not embedded");
        std::vector<std::string_view> split;
        split.reserve(2048);
        std::string_view rest = *list;
        auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
        std::size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && isSpace(rest[i])) ++i;
            std::size_t start = i;
            while (i < rest.size() && !isSpace(rest[i])) ++i;
            if (i > start) split.push_back(rest.substr(start, i - start));
        }
        return split;
    }();
    return words;
}

}  // namespace vanto::BIP39Words
