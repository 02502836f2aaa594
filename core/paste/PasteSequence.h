#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vanto {

// The items of a Paste-in-Order run and how many of them are pasted.
template <typename Element>
struct PasteSequence {
    enum class Status { pasted, next, waiting };

    std::vector<Element> items;
    std::size_t pastedCount = 0;

    PasteSequence() = default;
    explicit PasteSequence(std::vector<Element> elements) : items(std::move(elements)) {}

    bool isFinished() const { return pastedCount >= items.size(); }
    std::optional<Element> current() const {
        if (isFinished()) return std::nullopt;
        return items[pastedCount];
    }
    std::size_t remaining() const { return isFinished() ? 0 : items.size() - pastedCount; }
    // Counts one more as pasted and answers the new current element; a finished sequence stays as it is.
    std::optional<Element> advance() {
        if (isFinished()) return std::nullopt;
        ++pastedCount;
        return current();
    }
    Status status(std::size_t position) const {
        if (position < pastedCount) return Status::pasted;
        return position == pastedCount ? Status::next : Status::waiting;
    }

    friend bool operator==(const PasteSequence&, const PasteSequence&) = default;
};

}  // namespace vanto
