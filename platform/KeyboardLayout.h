#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vanto {

// Between the stored key codes (Mac virtual key codes) and the characters they type in the user's current keyboard
// layout.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // What the key types in the current layout group with no modifier (or Ctrl alone when `withCommand`), as it
    // is: a space for the space bar, a control character for Return. A key the layout cannot name (a dead key, an
    // unknown code) gives its fallback name: "V" for 9, "Space" for 49, "Enter" for 36, else "?".
    virtual std::string character(std::uint32_t keyCode, bool withCommand) = 0;
    // The first key code from 0 to 127 that types the character (compared in lower case), else `fallback`.
    virtual std::uint32_t keyCode(std::string_view character, std::uint32_t fallback, bool withCommand) = 0;

protected:
    static std::string fallbackName(std::uint32_t keyCode);
    // keyCode() over a translation that gives the empty text for keys it cannot name.
    static std::uint32_t firstKeyCode(std::string_view character, std::uint32_t fallback,
                                      const std::function<std::string(std::uint32_t)>& translate);
};

}  // namespace vanto
