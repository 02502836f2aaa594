#pragma once

#include "core/model/Bytes.h"
#include "core/model/ClipItem.h"

#include <optional>
#include <string_view>
#include <variant>

namespace vanto {

// Why a copy is not recorded. The monitor logs the name and turns `tooLarge` into a not-saved placeholder.
enum class SkipReason { markedThrowaway, excludedApp, fromOtherDevice, tooLarge, empty };

namespace SkipReasons {
// The case name: "markedThrowaway", "excludedApp", …
std::string_view name(SkipReason reason);
}  // namespace SkipReasons

// The classifier's answer: an item to add (with the image bytes of an image copy) or a reason to keep nothing.
class Classification {
public:
    struct Capture {
        ClipItem item;
        // The full image data of an image copy; absent for everything else.
        std::optional<Bytes> blob;

        friend bool operator==(const Capture&, const Capture&) = default;
    };

    static Classification capture(ClipItem item, std::optional<Bytes> blob = std::nullopt) {
        return Classification(Capture{std::move(item), std::move(blob)});
    }
    static Classification skip(SkipReason reason) { return Classification(reason); }

    // The capture, or null for a skip.
    const Capture* asCapture() const { return std::get_if<Capture>(&m_value); }
    Capture* asCapture() { return std::get_if<Capture>(&m_value); }
    // The reason, or none for a capture.
    std::optional<SkipReason> skipReason() const;

    friend bool operator==(const Classification&, const Classification&) = default;

private:
    explicit Classification(std::variant<Capture, SkipReason> value) : m_value(std::move(value)) {}

    std::variant<Capture, SkipReason> m_value;
};

}  // namespace vanto
