#pragma once

#include <optional>
#include <string_view>

namespace vanto {

// Uniform type identifiers ("public.png", "com.compuserve.gif", …), the names by which items record what their
// media is. Linux speaks MIME types and file extensions; this table translates between the three and answers
// the conformance questions the classifier and the views ask. Lookups of MIME types and extensions ignore
// letter case; identifiers compare exactly.
namespace TypeIdentifiers {

inline constexpr std::string_view item = "public.item";
inline constexpr std::string_view data = "public.data";
inline constexpr std::string_view content = "public.content";
inline constexpr std::string_view text = "public.text";
inline constexpr std::string_view plainText = "public.plain-text";
inline constexpr std::string_view utf8PlainText = "public.utf8-plain-text";
inline constexpr std::string_view html = "public.html";
inline constexpr std::string_view rtf = "public.rtf";
inline constexpr std::string_view url = "public.url";
inline constexpr std::string_view fileURL = "public.file-url";
inline constexpr std::string_view image = "public.image";
inline constexpr std::string_view png = "public.png";
inline constexpr std::string_view jpeg = "public.jpeg";
inline constexpr std::string_view tiff = "public.tiff";
inline constexpr std::string_view gif = "com.compuserve.gif";
inline constexpr std::string_view heic = "public.heic";
inline constexpr std::string_view movie = "public.movie";
inline constexpr std::string_view video = "public.video";
inline constexpr std::string_view mpeg4 = "public.mpeg-4";
inline constexpr std::string_view quickTimeMovie = "com.apple.quicktime-movie";
inline constexpr std::string_view pdf = "com.adobe.pdf";
inline constexpr std::string_view folder = "public.folder";

// The identifier names a type of the table.
bool isKnown(std::string_view identifier);
// The type is `parent` or descends from it. Unknown identifiers conform to nothing.
bool conforms(std::string_view identifier, std::string_view parent);

bool isImage(std::string_view identifier);
// GIF and what descends from it.
bool isAnimatedImage(std::string_view identifier);
bool isMovie(std::string_view identifier);
bool isVideo(std::string_view identifier);

// The type of a MIME type as a clipboard target offers it ("image/png", "text/plain;charset=utf-8"). Parameters
// matter only where the table has a type for them (UTF-8 plain text); otherwise the base type decides.
std::optional<std::string_view> forMIMEType(std::string_view mimeType);
// The type of a file extension (without the dot) among the types that conform to public.data.
std::optional<std::string_view> forExtension(std::string_view extension);

std::optional<std::string_view> preferredMIMEType(std::string_view identifier);
// Without the dot ("png", "jpeg"); none when the type has no extension of its own.
std::optional<std::string_view> preferredExtension(std::string_view identifier);

}  // namespace TypeIdentifiers
}  // namespace vanto
