#pragma once

#include "core/model/Bytes.h"
#include "core/model/FileList.h"
#include "core/model/URL.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// An image, a video or one or several files.
struct MediaInfo {
    // How the media is drawn and treated; stored as the raw value.
    enum class Art { window, photo, animatedImage, video, document };

    // Display name (for files, the name of the first file).
    std::string name{};
    Art art = Art::photo;
    // Uniform type identifier ("public.png", …) of the media or of the first file.
    std::string typeIdentifier{};
    // The (first) file; absent for image data.
    std::optional<URL> fileURL{};
    std::optional<std::int64_t> pixelWidth{};
    std::optional<std::int64_t> pixelHeight{};
    // Size in bytes; for several files the sum.
    std::int64_t byteCount = 0;
    std::optional<Bytes> thumbnailPNG{};
    std::optional<double> durationSeconds{};
    // The further files of a copy of several files, after the first.
    std::optional<FileList> moreFileURLs{};

    static std::string_view rawValue(Art art);
    // Exactly the five raw values; anything else gives none.
    static std::optional<Art> artFromRawValue(std::string_view raw);

    // `moreFileURLs` is present and non-empty.
    bool isGroup() const;
    // The entries of `moreFileURLs` plus one.
    std::int64_t fileCount() const;
    // `fileURL` when present, then every entry of `moreFileURLs`.
    std::vector<URL> allFileURLs() const;
    // `art` is not document.
    bool isVisual() const { return art != Art::document; }
    // `name`, or "name and N more" for a group.
    std::string displayName() const;

    friend bool operator==(const MediaInfo& a, const MediaInfo& b);
};

}  // namespace vanto

template <>
struct std::hash<vanto::MediaInfo> {
    std::size_t operator()(const vanto::MediaInfo& media) const noexcept;
};
