/*
 * Maps the kinds of art to their stored names and back, answers questions about the files and
 * defines equality and hashing. The file functions treat the first file and the further ones as
 * one sequence with the first in front. Equality and hash cover the same fields and both take the
 * name and type through CanonicalText, so a new field belongs in both.
 */
#include "core/model/MediaInfo.h"

#include "core/model/CanonicalText.h"
#include "core/model/Hashing.h"
#include "core/support/Localization.h"

namespace vanto {

std::string_view MediaInfo::rawValue(Art art) {
    switch (art) {
        case Art::window:
            return "window";
        case Art::photo:
            return "photo";
        case Art::animatedImage:
            return "animatedImage";
        case Art::video:
            return "video";
        case Art::document:
            return "document";
    }
    // Every case returns, so this serves only a value outside the enumeration.
    return "photo";
}

// Searching through rawValue() keeps both directions in step. A new kind must be added to this
// list too, or its stored name could be written but not read.
std::optional<MediaInfo::Art> MediaInfo::artFromRawValue(std::string_view raw) {
    for (Art art : {Art::window, Art::photo, Art::animatedImage, Art::video, Art::document})
        if (rawValue(art) == raw) return art;
    return std::nullopt;
}

bool MediaInfo::isGroup() const {
    return moreFileURLs && !moreFileURLs->empty();
}

// Counts one even without fileURL: plain image data gives 1, although allFileURLs() is then empty.
std::int64_t MediaInfo::fileCount() const {
    return static_cast<std::int64_t>(moreFileURLs ? moreFileURLs->size() : 0) + 1;
}

std::vector<URL> MediaInfo::allFileURLs() const {
    std::vector<URL> urls;
    if (fileURL) urls.push_back(*fileURL);
    if (moreFileURLs) {
        urls.reserve(urls.size() + moreFileURLs->size());
        urls.insert(urls.end(), moreFileURLs->begin(), moreFileURLs->end());
    }
    return urls;
}

std::string MediaInfo::displayName() const {
    // A group has a non-empty list, so the dereference below is valid. Three files give the first
    // name and the number 2.
    if (!isGroup()) return name;
    return Localization::format("%@ and %lld more", {name}, {static_cast<long long>(moreFileURLs->size())});
}

bool operator==(const MediaInfo& a, const MediaInfo& b) {
    return CanonicalText::equal(a.name, b.name) && a.art == b.art &&
           CanonicalText::equal(a.typeIdentifier, b.typeIdentifier) && a.fileURL == b.fileURL &&
           a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight && a.byteCount == b.byteCount &&
           a.thumbnailPNG == b.thumbnailPNG && a.durationSeconds == b.durationSeconds &&
           a.moreFileURLs == b.moreFileURLs;
}

}  // namespace vanto

// An absent list and an empty one get the same hash although operator== tells them apart, which a
// hash may do; the reverse, equal media with different hashes, would break hashed containers.
std::size_t std::hash<vanto::MediaInfo>::operator()(const vanto::MediaInfo& media) const noexcept {
    std::size_t seed = vanto::CanonicalText::hash(media.name);
    vanto::hashCombine(seed, static_cast<std::size_t>(media.art));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(media.typeIdentifier));
    vanto::hashCombine(seed, vanto::optionalHash(media.fileURL));
    vanto::hashCombine(seed, vanto::optionalHash(media.pixelWidth));
    vanto::hashCombine(seed, vanto::optionalHash(media.pixelHeight));
    vanto::hashCombine(seed, std::hash<std::int64_t>()(media.byteCount));
    vanto::hashCombine(seed, vanto::bytesHash(media.thumbnailPNG));
    // 0 and -0 are equal durations.
    vanto::hashCombine(seed, media.durationSeconds ? std::hash<double>()(*media.durationSeconds + 0.0) : 0);
    // A URL hashes as its text.
    if (media.moreFileURLs)
        for (std::size_t i = 0; i < media.moreFileURLs->size(); ++i)
            vanto::hashCombine(seed, std::hash<std::string_view>()(media.moreFileURLs->text(i)));
    return seed;
}
