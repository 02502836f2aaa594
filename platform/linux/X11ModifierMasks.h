#pragma once

#include <cstdint>
#include <set>

struct xcb_connection_t;

namespace vanto {

// Which of Mod1 to Mod5 carry Alt, Super and NumLock in the current modifier mapping; the usual Mod1, Mod4 and
// Mod2 where the mapping does not say.
struct X11ModifierMasks {
    std::uint16_t alt = 0;
    std::uint16_t super = 0;
    std::uint16_t numLock = 0;

    static X11ModifierMasks read(xcb_connection_t* connection);

    // The grabs of one key: X11 matches modifiers exactly, so each state of the `ignored` NumLock and CapsLock is a
    // grab of its own.
    static std::set<std::uint16_t> grabVariants(std::uint16_t modifiers, std::uint16_t ignored);
};

}  // namespace vanto
