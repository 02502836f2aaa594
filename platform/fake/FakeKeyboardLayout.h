#pragma once

#include "platform/KeyboardLayout.h"

#include <map>
#include <utility>

namespace vanto {

// A keyboard layout for tests; it starts as a US layout's letters, digits, Space and Return, the same with and
// without Ctrl. Tests change single keys with set().
class FakeKeyboardLayout : public KeyboardLayout {
public:
    FakeKeyboardLayout() {
        const char* letters = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm.";
        for (std::uint32_t code = 0; code < 48; ++code)
            if (letters[code] != '\0') setBoth(code, std::string(1, letters[code]));
        setBoth(36, "\r");
        setBoth(49, " ");
    }

    // The key's text; the empty text makes it a key the layout cannot name.
    void set(std::uint32_t keyCode, std::string text, bool withCommand) {
        m_keys[{keyCode, withCommand}] = std::move(text);
    }

    std::string character(std::uint32_t keyCode, bool withCommand) override {
        const std::string text = translate(keyCode, withCommand);
        return text.empty() ? fallbackName(keyCode) : text;
    }
    std::uint32_t keyCode(std::string_view character, std::uint32_t fallback, bool withCommand) override {
        return firstKeyCode(character, fallback, [&](std::uint32_t code) { return translate(code, withCommand); });
    }

private:
    void setBoth(std::uint32_t keyCode, const std::string& text) {
        set(keyCode, text, false);
        set(keyCode, text, true);
    }
    std::string translate(std::uint32_t keyCode, bool withCommand) const {
        const auto found = m_keys.find({keyCode, withCommand});
        return found != m_keys.end() ? found->second : std::string();
    }

    std::map<std::pair<std::uint32_t, bool>, std::string> m_keys;
};

}  // namespace vanto
