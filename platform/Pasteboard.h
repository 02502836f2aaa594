#pragma once

#include "core/model/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

// One clipboard (the system's CLIPBOARD, or the PRIMARY selection that the services entry reads). Targets are
// named as X11 offers them ("text/plain;charset=utf-8", "UTF8_STRING", "image/png", "org.nspasteboard.source").
// Main thread only.
class Pasteboard {
public:
    // An X11 window: the owner of the clipboard's content.
    using WindowId = std::uint32_t;

    struct Representation {
        std::string type;
        Bytes data;

        friend bool operator==(const Representation&, const Representation&) = default;
    };

    virtual ~Pasteboard() = default;

    // Grows by one with every change of the content, ours included; the capture loop compares it between polls.
    virtual std::int64_t changeCount() = 0;
    // The targets offered now, without the protocol's own (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS); empty when
    // nothing is offered, the owner has gone, or the list cannot be read.
    virtual std::vector<std::string> types() = 0;
    // The data of one target; none when the owner refuses it or its transfer fails. Ask for offered targets only:
    // some owners answer others with empty data.
    virtual std::optional<Bytes> data(const std::string& type) = 0;
    // The window that owns the content; none when nobody does.
    virtual std::optional<WindowId> ownerWindow() = 0;

    // Replaces the content with these targets, in this order, and counts one change at once. False when the
    // clipboard could not be taken (no display, or the server kept another owner).
    virtual bool write(const std::vector<Representation>& content) = 0;
    // Empties the clipboard (only while the content is ours) and counts one change at once.
    virtual void clear() = 0;
};

}  // namespace vanto
