/*
 * Compares and hashes the payload that the kind selects. Both operations switch on the kind first,
 * which guarantees that the matching accessor returns a non-null pointer. They must treat each
 * case alike, so that equal contents get equal hashes.
 */
#include "core/model/ClipContent.h"

#include "core/model/CanonicalText.h"
#include "core/model/Hashing.h"

namespace vanto {

const RichText* ClipContent::asRichText() const {
    // Access goes by index because RichText occurs twice in the variant, and a lookup by type
    // would not compile.
    if (const RichText* text = std::get_if<0>(&m_storage)) return text;
    return std::get_if<1>(&m_storage);
}

RichText* ClipContent::asRichText() {
    if (RichText* text = std::get_if<0>(&m_storage)) return text;
    return std::get_if<1>(&m_storage);
}

bool operator==(const ClipContent& a, const ClipContent& b) {
    // Text and code with the same payload are therefore unequal.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ClipKind::text:
        case ClipKind::code:
            return *a.asRichText() == *b.asRichText();
        case ClipKind::link:
            return CanonicalText::equal(*a.asLink(), *b.asLink());
        case ClipKind::color:
            return *a.asColor() == *b.asColor();
        case ClipKind::media:
            return *a.asMedia() == *b.asMedia();
        case ClipKind::secret:
            return *a.asSecret() == *b.asSecret();
    }
    return false;
}

}  // namespace vanto

std::size_t std::hash<vanto::ClipContent>::operator()(const vanto::ClipContent& content) const noexcept {
    // The kind seeds the hash, so text and code with the same payload start from different values.
    std::size_t seed = static_cast<std::size_t>(content.kind());
    switch (content.kind()) {
        case vanto::ClipKind::text:
        case vanto::ClipKind::code:
            vanto::hashCombine(seed, std::hash<vanto::RichText>()(*content.asRichText()));
            break;
        case vanto::ClipKind::link:
            // Must be the canonical hash, because links are compared by canonical equivalence and
            // equal ones may differ in bytes.
            vanto::hashCombine(seed, vanto::CanonicalText::hash(*content.asLink()));
            break;
        case vanto::ClipKind::color:
            vanto::hashCombine(seed, std::hash<vanto::ColorValue>()(*content.asColor()));
            break;
        case vanto::ClipKind::media:
            vanto::hashCombine(seed, std::hash<vanto::MediaInfo>()(*content.asMedia()));
            break;
        case vanto::ClipKind::secret:
            vanto::hashCombine(seed, std::hash<vanto::Secret>()(*content.asSecret()));
            break;
    }
    return seed;
}
