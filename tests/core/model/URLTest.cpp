/*
 * Pins down a URL type whose value is its exact text. Strict parsing takes a URI as written or
 * refuses it, while the encoding variant first escapes what a pasted address may hold raw. File
 * URLs are built from absolute paths and turned back into them, and the tests check that both
 * routes yield text the strict parser reads back as an equal value.
 */
#include "core/model/URL.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vanto {
namespace {

TEST(URLTest, AcceptsAbsoluteURIsOnly) {
    // The grammar is that of generic URIs, not just web addresses: IPv6 and future-version hosts
    // in brackets, an empty port, an escaped host and a scheme with nothing after the colon all
    // pass.
    const char* accepted[] = {
        "file:///home/ana/a.png",
        "file:///home/ana/My%20Photos/shot%20%231.png",
        "file://localhost/etc/hosts",
        "file:/tmp/x",
        "https://example.com",
        "https://user:pw@example.com:8080/a/b?q=1&r=a/b?c#frag/x?y",
        "HTTP://EXAMPLE.COM/",
        "http://[::1]:80/",
        "http://[2001:db8::7]/c=GB?objectClass?one",
        "http://[::ffff:192.0.2.1]/",
        "http://[v7.fe80::a+en1]/",
        "mailto:ana@example.com",
        "urn:oasis:names:specification:docbook:dtd:xml:4.1.2",
        "x-custom+scheme.v1-2:",
        "http://example.com:/",
        "http://host%20name/",
        "https://example.com/~user/!$&'()*+,;=:@",
    };
    for (const char* text : accepted) {
        std::optional<URL> url = URL::parse(text);
        // ASSERT ends the whole test on failure, so the dereference below isn't reached with an
        // empty optional.
        ASSERT_TRUE(url.has_value()) << text;
        // Parsing doesn't normalize: upper-case schemes and the empty port come back as they were
        // given.
        EXPECT_EQ(url->text(), text);
    }

    // Among the reasons for refusal are a missing scheme, raw spaces or non-ASCII bytes, a percent
    // sign without two hex digits, a second "#", and IPv6 hosts with nine groups, two "::" or a
    // five-digit group.
    const char* refused[] = {
        "",
        "/home/ana/a.png",
        "a.png",
        "//example.com/a",
        ":nothing",
        "1http://example.com",
        "ht tp://example.com",
        "file:///home/ana/My Photos",
        "file:///caf\xC3\xA9",
        "file:///100%",
        "file:///%4",
        "file:///%G0",
        "https://exa mple.com/",
        "https://example.com/a b",
        "https://example.com/a#b#c",
        "https://example.com/<tag>",
        "https://example.com/a\\b",
        "http://[::1/",
        "http://[1:2:3:4:5:6:7:8:9]/",
        "http://[::1::2]/",
        "http://[12345::]/",
        "http://[v.x]/",
        "http://example.com:80a/",
        "http://a@b@c/",
        "http://exa[mple.com/",
        "https://example.com/\"quoted\"",
        "https://example.com/{x}",
        "http://example.com/\x7F",
        "http://example.com/\n",
    };
    for (const char* text : refused) EXPECT_FALSE(URL::parse(text).has_value()) << text;
}

// As a browser's address bar reads a pasted address: what may not stand raw is escaped and a host beyond ASCII
// takes its IDNA form; the result is a URL that parse accepts as written.
TEST(URLTest, ParseEncodingEscapesWhatMayNotStandRaw) {
    // The treatment depends on the part of the URL. "ü" in a host becomes punycode, but in a path,
    // query, fragment or user name it becomes percent escapes. Existing escapes are kept, so
    // "%41%zz" turns into "%41%25zz": only the percent sign that starts no valid escape is escaped
    // itself.
    const struct {
        const char* text;
        const char* url;
    } encoded[] = {
        {"https://user:pw@example.com:8080/a/b?q=1#frag", "https://user:pw@example.com:8080/a/b?q=1#frag"},
        {"https://de.wikipedia.org/wiki/Straße", "https://de.wikipedia.org/wiki/Stra%C3%9Fe"},
        {"https://example.com/s?q=café&x=1#Überblick", "https://example.com/s?q=caf%C3%A9&x=1#%C3%9Cberblick"},
        {"https://bücher.example/", "https://xn--bcher-kva.example/"},
        {"https://example.com/a|b{c}^`\"<>\\[]", "https://example.com/a%7Cb%7Bc%7D%5E%60%22%3C%3E%5C%5B%5D"},
        {"https://example.com/100%", "https://example.com/100%25"},
        {"https://example.com/%41%zz", "https://example.com/%41%25zz"},
        {"https://example.com/a#b#c", "https://example.com/a#b%23c"},
        {"https://pä@example.com:8080/", "https://p%C3%A4@example.com:8080/"},
        {"http://[::1]:80/ü", "http://[::1]:80/%C3%BC"},
        {"mailto:jörg@example.com", "mailto:j%C3%B6rg@example.com"},
    };
    for (const auto& c : encoded) {
        const std::optional<URL> url = URL::parseEncoding(c.text);
        ASSERT_TRUE(url.has_value()) << c.text;
        EXPECT_EQ(url->text(), c.url);
        // The expected text must also pass the strict parser and compare equal, which shows that
        // encoding adds nothing beyond the text.
        EXPECT_EQ(URL::parse(c.url), url) << c.url;
    }

    // Encoding doesn't repair everything: whitespace and control characters are refused even in a
    // path, and so are a broken escape, malformed UTF-8 or an empty label in the host.
    const char* refused[] = {
        "",
        "example.com/ä",
        "1http://example.com/ä",
        "https://example.com/a b",
        "https://example.com/a\tb",
        "https://example.com/\x7F",
        "https://exa mple.com/",
        "https://exam\xC3(ple.com/",
        "https://a..bü/",
        "https://exa%zzmple.com/",
        "https://example.com:80a/",
        "http://[::1/ä",
    };
    for (const char* text : refused) EXPECT_FALSE(URL::parseEncoding(text).has_value()) << text;
}

TEST(URLTest, FileURLEscapesThePathAndDecodesItBack) {
    // Paths are escaped byte by byte, so even 0xFF, which isn't valid UTF-8, survives as %FF. "?",
    // "#" and "%" must be escaped, or the path would be cut short or decoded wrongly on the way
    // back.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/home/ana/a.png", "file:///home/ana/a.png"},
        {"/home/ana/My Photos/shot #1.png", "file:///home/ana/My%20Photos/shot%20%231.png"},
        {"/tmp/100%?x", "file:///tmp/100%25%3Fx"},
        {"/tmp/café", "file:///tmp/caf%C3%A9"},
        {"/tmp/a+b=c;d,e@f:g&h'i(j)k*l!m$n~o_p-q.r", "file:///tmp/a+b=c;d,e@f:g&h'i(j)k*l!m$n~o_p-q.r"},
        {"/tmp/[x]{y}\"z\"\\<>|^`", "file:///tmp/%5Bx%5D%7By%7D%22z%22%5C%3C%3E%7C%5E%60"},
        {"/tmp/line\nbreak\x01\xFF", "file:///tmp/line%0Abreak%01%FF"},
        {"/", "file:///"},
    };
    for (const auto& c : cases) {
        URL url = URL::fileURL(c.path);
        EXPECT_EQ(url.text(), c.text);
        EXPECT_EQ(url.scheme(), "file");
        EXPECT_TRUE(url.isFileURL());
        EXPECT_EQ(url.filePath(), c.path);
        // What fileURL writes, parse reads back as the same value.
        EXPECT_EQ(URL::parse(url.text()), url) << c.path;
    }
    // A path without a leading slash is a caller error and throws, unlike the parsers, which
    // report bad text with an empty optional.
    EXPECT_THROW(URL::fileURL("relative/a.png"), std::invalid_argument);
    EXPECT_THROW(URL::fileURL(""), std::invalid_argument);
}

TEST(URLTest, FilePathOnlyForLocalFileURLs) {
    // An absent host, an empty one and "localhost" all mean this machine. Query and fragment
    // aren't part of the path.
    EXPECT_EQ(URL::parse("file://localhost/etc/hosts")->filePath(), "/etc/hosts");
    EXPECT_EQ(URL::parse("FILE:///etc/hosts")->filePath(), "/etc/hosts");
    EXPECT_EQ(URL::parse("file:/etc/hosts")->filePath(), "/etc/hosts");
    EXPECT_EQ(URL::parse("file:///a%20b?query#fragment")->filePath(), "/a b");
    // Another host gives no path, since "/share/a" would name a local file instead.
    EXPECT_EQ(URL::parse("file://server/share/a")->filePath(), std::nullopt);
    EXPECT_EQ(URL::parse("https://example.com/a")->filePath(), std::nullopt);
    EXPECT_FALSE(URL::parse("https://example.com/a")->isFileURL());
    // An escaped NUL would name a different file once the path reaches the system.
    EXPECT_EQ(URL::parse("file:///etc/passwd%00.png")->filePath(), std::nullopt);
}

TEST(URLTest, EqualityIsByFullText) {
    EXPECT_EQ(*URL::parse("file:///a%20b"), URL::fileURL("/a b"));
    // The two escapes decode to the same byte, but equality compares text, so the case of hex
    // digits matters.
    EXPECT_NE(*URL::parse("file:///a%2Fb"), *URL::parse("file:///a%2fb"));
    EXPECT_NE(*URL::parse("HTTP://x/"), *URL::parse("http://x/"));
    // Equal values must hash alike for unordered containers to find them.
    EXPECT_EQ(std::hash<URL>()(*URL::parse("file:///a%20b")), std::hash<URL>()(URL::fileURL("/a b")));
    // The scheme keeps its case, so code comparing it with a lower-case name has to allow for
    // that.
    EXPECT_EQ(URL::parse("HTTPS://x/")->scheme(), "HTTPS");
}

}  // namespace
}  // namespace vanto
