#pragma once

#include "core/model/ClipKind.h"
#include "core/model/ColorValue.h"
#include "core/model/MediaInfo.h"
#include "core/model/RichText.h"
#include "core/model/Secret.h"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace vanto {

// What an item holds: exactly one of text, code, link, colour, media or secret. The alternative's index is the
// ClipKind.
class ClipContent {
public:
    static ClipContent text(RichText text) { return ClipContent(Storage(std::in_place_index<0>, std::move(text))); }
    // Text that the classifier judged to be source code.
    static ClipContent code(RichText text) { return ClipContent(Storage(std::in_place_index<1>, std::move(text))); }
    // The link as the classifier trimmed it.
    static ClipContent link(std::string link) { return ClipContent(Storage(std::in_place_index<2>, std::move(link))); }
    static ClipContent color(ColorValue color) {
        return ClipContent(Storage(std::in_place_index<3>, std::move(color)));
    }
    static ClipContent media(MediaInfo media) { return ClipContent(Storage(std::in_place_index<4>, std::move(media))); }
    static ClipContent secret(Secret secret) { return ClipContent(Storage(std::in_place_index<5>, std::move(secret))); }

    ClipKind kind() const { return static_cast<ClipKind>(m_storage.index()); }

    // The payload when the content is of that case, else null. asRichText serves both text and code.
    const RichText* asRichText() const;
    RichText* asRichText();
    const std::string* asLink() const { return std::get_if<2>(&m_storage); }
    std::string* asLink() { return std::get_if<2>(&m_storage); }
    const ColorValue* asColor() const { return std::get_if<3>(&m_storage); }
    ColorValue* asColor() { return std::get_if<3>(&m_storage); }
    const MediaInfo* asMedia() const { return std::get_if<4>(&m_storage); }
    MediaInfo* asMedia() { return std::get_if<4>(&m_storage); }
    const Secret* asSecret() const { return std::get_if<5>(&m_storage); }
    Secret* asSecret() { return std::get_if<5>(&m_storage); }

    friend bool operator==(const ClipContent& a, const ClipContent& b);

private:
    using Storage = std::variant<RichText, RichText, std::string, ColorValue, MediaInfo, Secret>;
    explicit ClipContent(Storage storage) : m_storage(std::move(storage)) {}

    Storage m_storage;
};

}  // namespace vanto

template <>
struct std::hash<vanto::ClipContent> {
    std::size_t operator()(const vanto::ClipContent& content) const noexcept;
};
