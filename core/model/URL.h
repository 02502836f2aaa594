#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vanto {

// An absolute URL in RFC 3986 syntax, held as its percent-escaped text. Only well-formed text gets in, so every
// URL value can be written out and read back unchanged. Two URLs are equal when their texts are.
class URL {
public:
    // The URL when `text` is an absolute URI (scheme ":" …) of RFC 3986: ASCII only, every "%" starting an escape
    // of two hexadecimal digits, a valid authority when it has one. Anything else (relative references, spaces,
    // raw non-ASCII characters, the empty text) gives none.
    static std::optional<URL> parse(std::string_view text);
    // The URL a browser's address bar makes of typed or pasted `text`: what URL text may not hold raw (characters
    // beyond ASCII, `"<>[\]^`{|}`, a "%" that starts no escape, a second "#") is percent-escaped as UTF-8, and a
    // host beyond ASCII takes its IDNA form ("xn--…"); the result is read as `parse` reads it. Blanks, control
    // characters, invalid UTF-8 and anything `parse` still refuses give none.
    static std::optional<URL> parseEncoding(std::string_view text);
    // "file://" followed by the absolute path, every byte outside the unreserved characters, the sub-delimiters,
    // ":", "@" and "/" escaped as %XX. Throws std::invalid_argument when the path does not begin with "/".
    static URL fileURL(std::string_view absolutePath);

    const std::string& text() const { return m_text; }
    // The scheme as written ("file", "https", …).
    std::string_view scheme() const { return std::string_view(m_text).substr(0, m_schemeLength); }
    // The scheme is "file" (in any letter case).
    bool isFileURL() const;
    // The decoded path of a file URL whose host is empty or "localhost"; none for any other URL and for a path
    // holding an escaped NUL.
    std::optional<std::string> filePath() const;

    friend bool operator==(const URL&, const URL&) = default;

private:
    // Rebuilds URLs from the texts of URLs it holds.
    friend class FileList;

    URL(std::string text, std::size_t schemeLength) : m_text(std::move(text)), m_schemeLength(schemeLength) {}

    std::string m_text;
    std::size_t m_schemeLength = 0;
};

}  // namespace vanto

template <>
struct std::hash<vanto::URL> {
    std::size_t operator()(const vanto::URL& url) const noexcept { return std::hash<std::string>()(url.text()); }
};
