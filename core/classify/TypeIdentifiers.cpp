/*
 * Answers every question about types by linear scans of one constant table. MIME type and
 * extension lookups walk the rows and return the identifier of the first match, so row order
 * settles ties. Conformance finds the row of an identifier and climbs from parent to parent until
 * it meets the wanted type or runs out of ancestors. Nothing is cached or changed after
 * compilation, and the returned views point to string literals of the table, so they stay valid
 * for the whole run.
 */
#include "core/classify/TypeIdentifiers.h"

#include "core/text/Text.h"

#include <array>
#include <string>

namespace vanto::TypeIdentifiers {

namespace {

// Up to three names; the unused places are empty.
using Names = std::array<std::string_view, 3>;

// One type: its identifier, the types it directly conforms to, and its MIME types and extensions, the
// preferred one first.
struct Entry {
    // Compared exactly by find(), both for callers' identifiers and for the parents named in other
    // rows, so the spelling must agree between rows.
    std::string_view identifier;
    // Only direct parents belong here, since descends() reaches the remoter ones through their own
    // rows. A parent without a row still matches nothing, because only the identifiers of rows are
    // compared.
    Names parents;
    // Must be written in lower case without blanks, the form normalisedMIME() gives to the input;
    // any other spelling would never match.
    Names mimeTypes;
    // Lower case and without the dot, since forExtension() lowers only its input and compares the
    // whole string.
    Names extensions;
};

// The hierarchy follows the platform's own: the physical tree (item, data, folder) and the functional one
// (content, text, image, audiovisual content). Where two entries share a MIME type or an extension, the first
// one wins the lookup.
constexpr Entry table[] = {
    {"public.item", {}, {}, {}},
    {"public.content", {"public.item"}, {}, {}},
    {"public.data", {"public.item"}, {"application/octet-stream"}, {}},
    {"public.directory", {"public.item"}, {}, {}},
    {"public.folder", {"public.directory"}, {"inode/directory"}, {}},
    {"public.composite-content", {"public.content"}, {}, {}},
    {"public.archive", {"public.data"}, {}, {}},
    {"public.url", {"public.data"}, {}, {}},
    {"public.file-url", {"public.url"}, {}, {}},

    // Text
    {"public.text", {"public.data", "public.content"}, {}, {}},
    {"public.utf8-plain-text", {"public.plain-text"}, {"text/plain;charset=utf-8"}, {}},
    {"public.plain-text", {"public.text"}, {"text/plain"}, {"txt", "text"}},
    {"public.html", {"public.text"}, {"text/html"}, {"html", "htm"}},
    {"public.rtf", {"public.text"}, {"text/rtf", "application/rtf"}, {"rtf"}},
    {"public.xml", {"public.text"}, {"application/xml", "text/xml"}, {"xml"}},
    {"public.json", {"public.text"}, {"application/json"}, {"json"}},
    {"public.comma-separated-values-text", {"public.text"}, {"text/csv"}, {"csv"}},
    {"net.daringfireball.markdown", {"public.plain-text"}, {"text/markdown"}, {"md", "markdown"}},
    {"public.source-code", {"public.plain-text"}, {}, {}},
    {"public.shell-script", {"public.source-code"}, {"application/x-shellscript"}, {"sh"}},
    {"public.python-script", {"public.source-code"}, {"text/x-python"}, {"py"}},
    {"com.netscape.javascript-source", {"public.source-code"}, {"text/javascript"}, {"js"}},
    {"public.vcard", {"public.text"}, {"text/vcard"}, {"vcf"}},
    {"public.calendar-event", {"public.text"}, {"text/calendar"}, {"ics"}},

    // Images
    {"public.image", {"public.data", "public.content"}, {}, {}},
    {"public.png", {"public.image"}, {"image/png"}, {"png"}},
    {"public.jpeg", {"public.image"}, {"image/jpeg"}, {"jpeg", "jpg", "jpe"}},
    {"public.tiff", {"public.image"}, {"image/tiff"}, {"tiff", "tif"}},
    {"com.compuserve.gif", {"public.image"}, {"image/gif"}, {"gif"}},
    {"public.heif-standard", {"public.image"}, {}, {}},
    {"public.heic", {"public.heif-standard"}, {"image/heic"}, {"heic"}},
    {"public.heif", {"public.heif-standard"}, {"image/heif"}, {"heif"}},
    {"org.webmproject.webp", {"public.image"}, {"image/webp"}, {"webp"}},
    // The name some Linux programs give WebP images.
    {"public.webp", {"public.image"}, {}, {}},
    {"public.avif", {"public.image"}, {"image/avif"}, {"avif"}},
    {"com.microsoft.bmp", {"public.image"}, {"image/bmp"}, {"bmp"}},
    {"com.microsoft.ico", {"public.image"}, {"image/vnd.microsoft.icon", "image/x-icon"}, {"ico"}},
    {"public.svg-image", {"public.image"}, {"image/svg+xml"}, {"svg"}},

    // Audio and video
    {"public.audiovisual-content", {"public.data", "public.content"}, {}, {}},
    {"public.movie", {"public.audiovisual-content"}, {}, {}},
    {"public.video", {"public.movie"}, {}, {}},
    {"public.audio", {"public.audiovisual-content"}, {}, {}},
    {"public.mpeg-4", {"public.movie"}, {"video/mp4"}, {"mp4", "mpeg4"}},
    {"com.apple.m4v-video", {"public.mpeg-4"}, {"video/x-m4v"}, {"m4v"}},
    {"com.apple.quicktime-movie", {"public.movie"}, {"video/quicktime"}, {"mov", "qt"}},
    {"public.avi", {"public.movie"}, {"video/x-msvideo", "video/avi"}, {"avi"}},
    {"public.mpeg", {"public.movie"}, {"video/mpeg"}, {"mpeg", "mpg"}},
    {"public.3gpp", {"public.movie"}, {"video/3gpp"}, {"3gp", "3gpp"}},
    {"org.matroska.mkv", {"public.movie"}, {"video/x-matroska"}, {"mkv"}},
    {"org.webmproject.webm", {"public.movie"}, {"video/webm"}, {"webm"}},
    {"public.mp3", {"public.audio"}, {"audio/mpeg"}, {"mp3"}},
    {"public.mpeg-4-audio", {"public.audio"}, {"audio/mp4"}, {"m4a"}},
    {"com.microsoft.waveform-audio", {"public.audio"}, {"audio/wav", "audio/x-wav"}, {"wav"}},
    {"org.xiph.flac", {"public.audio"}, {"audio/flac"}, {"flac"}},
    {"org.xiph.ogg-audio", {"public.audio"}, {"audio/ogg"}, {"ogg", "oga"}},

    // Documents and archives
    {"com.adobe.pdf", {"public.data", "public.composite-content"}, {"application/pdf"}, {"pdf"}},
    {"org.openxmlformats.wordprocessingml.document",
     {"public.data", "public.composite-content"},
     {"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
     {"docx"}},
    {"org.openxmlformats.spreadsheetml.sheet",
     {"public.data", "public.composite-content"},
     {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
     {"xlsx"}},
    {"org.openxmlformats.presentationml.presentation",
     {"public.data", "public.composite-content"},
     {"application/vnd.openxmlformats-officedocument.presentationml.presentation"},
     {"pptx"}},
    {"com.microsoft.word.doc", {"public.data", "public.composite-content"}, {"application/msword"}, {"doc"}},
    {"com.microsoft.excel.xls", {"public.data", "public.composite-content"}, {"application/vnd.ms-excel"}, {"xls"}},
    {"com.microsoft.powerpoint.ppt",
     {"public.data", "public.composite-content"},
     {"application/vnd.ms-powerpoint"},
     {"ppt"}},
    {"org.oasis-open.opendocument.text",
     {"public.data", "public.composite-content"},
     {"application/vnd.oasis.opendocument.text"},
     {"odt"}},
    {"org.oasis-open.opendocument.spreadsheet",
     {"public.data", "public.composite-content"},
     {"application/vnd.oasis.opendocument.spreadsheet"},
     {"ods"}},
    {"org.oasis-open.opendocument.presentation",
     {"public.data", "public.composite-content"},
     {"application/vnd.oasis.opendocument.presentation"},
     {"odp"}},
    {"public.zip-archive", {"public.archive"}, {"application/zip"}, {"zip"}},
    {"org.gnu.gnu-zip-archive", {"public.archive"}, {"application/gzip"}, {"gz", "gzip"}},
    {"public.tar-archive", {"public.archive"}, {"application/x-tar"}, {"tar"}},
    {"org.7-zip.7-zip-archive", {"public.archive"}, {"application/x-7z-compressed"}, {"7z"}},
};

// The returned pointer refers to the constant table and needs no release; null means that the
// identifier has no row.
const Entry* find(std::string_view identifier) {
    for (const Entry& entry : table)
        if (entry.identifier == identifier) return &entry;
    return nullptr;
}

// Depth-first climb through the parents, where a type counts as its own descendant. For
// "com.apple.m4v-video" and "public.movie" it visits public.mpeg-4, then public.movie, and
// succeeds. No visited rows are remembered: a shared ancestor may be checked twice, which is
// harmless, but a cycle among the parents would make the recursion endless.
bool descends(const Entry& entry, std::string_view parent) {
    if (entry.identifier == parent) return true;
    for (std::string_view p : entry.parents) {
        // Parents fill the array from the front, so the first empty place ends the list; a name
        // placed after a gap would be ignored.
        if (p.empty()) break;
        const Entry* up = find(p);
        // A failed branch does not end the search: public.png reaches public.content only through
        // the second parent of public.image, after the branch by way of public.data has failed.
        if (up != nullptr && descends(*up, parent)) return true;
    }
    return false;
}

// Lower case without blanks: "Text/Plain; charset=UTF-8" and "text/plain;charset=utf-8" name one target.
std::string normalisedMIME(std::string_view mimeType) {
    std::string out;
    for (char c : Text::asciiLowercased(mimeType))
        if (c != ' ' && c != '\t') out += c;
    return out;
}

// Expects the normalised form. The test for empty names matters because unused places are empty
// too: without it an empty MIME type would match the first row, public.item.
std::optional<std::string_view> lookupMIME(std::string_view mime) {
    for (const Entry& entry : table)
        for (std::string_view m : entry.mimeTypes)
            if (!m.empty() && m == mime) return entry.identifier;
    return std::nullopt;
}

}  // namespace

bool isKnown(std::string_view identifier) {
    return find(identifier) != nullptr;
}

// The identifier needs a row of its own, even when it equals the parent: an unknown name does not
// conform to itself.
bool conforms(std::string_view identifier, std::string_view parent) {
    const Entry* entry = find(identifier);
    return entry != nullptr && descends(*entry, parent);
}

// The abstract type public.image passes as well, not only concrete formats such as PNG.
bool isImage(std::string_view identifier) {
    return conforms(identifier, image);
}
bool isAnimatedImage(std::string_view identifier) {
    return conforms(identifier, gif);
}
bool isMovie(std::string_view identifier) {
    return conforms(identifier, movie);
}
// Narrower than isMovie(): public.video lies below public.movie, while MP4 and QuickTime hang
// directly from public.movie, so they are movies here but not videos.
bool isVideo(std::string_view identifier) {
    return conforms(identifier, video);
}

std::optional<std::string_view> forMIMEType(std::string_view mimeType) {
    std::string mime = normalisedMIME(mimeType);
    // The full string must be tried before the parameters are cut off. "text/plain;charset=utf-8"
    // has a row of its own and gives public.utf8-plain-text; cutting first would turn it into
    // public.plain-text.
    if (auto exact = lookupMIME(mime)) return exact;
    std::size_t parameters = mime.find(';');
    // Without parameters the base type is the string that has just failed, so a second lookup
    // could not succeed.
    if (parameters == std::string::npos) return std::nullopt;
    // "text/html;charset=utf-8" has no row, so the part before the semicolon, "text/html", decides
    // and gives public.html. The result views the table and not the local string, so it may
    // outlive this call.
    return lookupMIME(std::string_view(mime).substr(0, parameters));
}

std::optional<std::string_view> forExtension(std::string_view extension) {
    std::string lowered = Text::asciiLowercased(extension);
    // Skipping empty places keeps an empty extension from matching a row that has none. Every row
    // that lists extensions now descends from public.data; the conformance test would keep out one
    // placed under public.directory, which descends only from public.item.
    for (const Entry& entry : table)
        for (std::string_view e : entry.extensions)
            if (!e.empty() && e == lowered && descends(entry, data)) return entry.identifier;
    return std::nullopt;
}

std::optional<std::string_view> preferredMIMEType(std::string_view identifier) {
    const Entry* entry = find(identifier);
    // Only the first place is read, and nothing is inherited from parents. An unknown identifier
    // and a known one without MIME types, such as public.image, both give none.
    if (entry == nullptr || entry->mimeTypes[0].empty()) return std::nullopt;
    return entry->mimeTypes[0];
}

std::optional<std::string_view> preferredExtension(std::string_view identifier) {
    const Entry* entry = find(identifier);
    // public.jpeg gives "jpeg", its first extension, though "jpg" is recognised too.
    // public.utf8-plain-text gives none and does not borrow "txt" from its parent.
    if (entry == nullptr || entry->extensions[0].empty()) return std::nullopt;
    return entry->extensions[0];
}

}  // namespace vanto::TypeIdentifiers
