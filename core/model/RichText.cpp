/*
 * Compares and hashes rich text, taking the plain part through CanonicalText in both so that equal
 * values hash alike. In a comparison, a missing RTF or HTML buffer differs from an empty one.
 */
#include "core/model/RichText.h"

#include "core/model/CanonicalText.h"
#include "core/model/Hashing.h"

namespace vanto {

bool operator==(const RichText& a, const RichText& b) {
    return CanonicalText::equal(a.plain, b.plain) && a.rtf == b.rtf && a.html == b.html;
}

}  // namespace vanto

std::size_t std::hash<vanto::RichText>::operator()(const vanto::RichText& text) const noexcept {
    std::size_t seed = vanto::CanonicalText::hash(text.plain);
    vanto::hashCombine(seed, vanto::bytesHash(text.rtf));
    vanto::hashCombine(seed, vanto::bytesHash(text.html));
    return seed;
}
