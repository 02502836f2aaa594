/*
 * Checks the table of type identifiers in both directions, from identifier to MIME type and
 * extension and back, together with the hierarchy that conformance follows and the art the
 * Classifier picks for a type. The reverse lookups accept more spellings than the forward ones
 * return, so aliases, letter case and charset parameters have tests of their own. Identifiers, by
 * contrast, match exactly, and one that is not in the table conforms to nothing.
 */
#include "core/classify/Classifier.h"
#include "core/classify/TypeIdentifiers.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

using Art = MediaInfo::Art;

// One identifier with what each lookup should return for it. A nullopt field is an expectation
// too: the forward lookup must find nothing, and the matching reverse lookup is left out.
struct TypeRow {
    std::string_view identifier;
    std::optional<std::string_view> mimeType;
    std::optional<std::string_view> extension;
    Art art;
};

TEST(TypeIdentifiers, TableOfCommonTypes) {
    // A MIME type or extension may stand in one row only, because each row's value must lead back
    // to that row's identifier. That is why public.webp has neither, leaving both to
    // org.webmproject.webp, and why the UTF-8 text type has no extension: "txt" leads to
    // public.plain-text.
    const TypeRow rows[] = {
        {"public.png", "image/png", "png", Art::photo},
        {"public.jpeg", "image/jpeg", "jpeg", Art::photo},
        {"public.tiff", "image/tiff", "tiff", Art::photo},
        {"com.compuserve.gif", "image/gif", "gif", Art::animatedImage},
        {"public.heic", "image/heic", "heic", Art::photo},
        {"org.webmproject.webp", "image/webp", "webp", Art::photo},
        {"public.webp", std::nullopt, std::nullopt, Art::photo},
        {"public.svg-image", "image/svg+xml", "svg", Art::photo},
        {"public.mpeg-4", "video/mp4", "mp4", Art::video},
        {"com.apple.quicktime-movie", "video/quicktime", "mov", Art::video},
        {"com.apple.m4v-video", "video/x-m4v", "m4v", Art::video},
        {"public.avi", "video/x-msvideo", "avi", Art::video},
        {"org.matroska.mkv", "video/x-matroska", "mkv", Art::video},
        {"org.webmproject.webm", "video/webm", "webm", Art::video},
        {"public.movie", std::nullopt, std::nullopt, Art::video},
        {"public.video", std::nullopt, std::nullopt, Art::video},
        {"public.mp3", "audio/mpeg", "mp3", Art::document},
        {"public.plain-text", "text/plain", "txt", Art::document},
        {"public.utf8-plain-text", "text/plain;charset=utf-8", std::nullopt, Art::document},
        {"public.html", "text/html", "html", Art::document},
        {"public.rtf", "text/rtf", "rtf", Art::document},
        {"com.adobe.pdf", "application/pdf", "pdf", Art::document},
        {"public.zip-archive", "application/zip", "zip", Art::document},
        {"public.data", "application/octet-stream", std::nullopt, Art::document},
        {"public.folder", "inode/directory", std::nullopt, Art::document},
    };
    for (const TypeRow& row : rows) {
        SCOPED_TRACE(row.identifier);
        EXPECT_TRUE(TypeIdentifiers::isKnown(row.identifier));
        EXPECT_EQ(TypeIdentifiers::preferredMIMEType(row.identifier), row.mimeType);
        EXPECT_EQ(TypeIdentifiers::preferredExtension(row.identifier), row.extension);
        EXPECT_EQ(Classifier::artForType(row.identifier), row.art);
        // Tested first because reading an empty optional is undefined.
        if (row.mimeType) {
            EXPECT_EQ(TypeIdentifiers::forMIMEType(*row.mimeType), row.identifier);
        }
        if (row.extension) {
            EXPECT_EQ(TypeIdentifiers::forExtension(*row.extension), row.identifier);
        }
    }
}

TEST(TypeIdentifiers, UnknownIdentifiersConformToNothingAndDrawAsDocuments) {
    // Near misses next to plain unknowns: "public.PNG" shows that identifiers are case-sensitive,
    // and "image/png" that a MIME type is not taken for one.
    for (std::string_view unknown : {"", "dyn.ah62d4rv4ge80", "public.PNG", "image/png"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(TypeIdentifiers::isKnown(unknown));
        EXPECT_FALSE(TypeIdentifiers::conforms(unknown, TypeIdentifiers::item));
        // A known type conforms to itself, an unknown one does not. A shortcut that returned true
        // for equal strings before looking the type up would break this.
        EXPECT_FALSE(TypeIdentifiers::conforms(unknown, unknown));
        EXPECT_EQ(TypeIdentifiers::preferredExtension(unknown), std::nullopt);
        EXPECT_EQ(Classifier::artForType(unknown), Art::document);
    }
}

TEST(TypeIdentifiers, ConformanceFollowsTheHierarchy) {
    using namespace TypeIdentifiers;
    EXPECT_TRUE(conforms("public.png", "public.png"));
    EXPECT_TRUE(conforms("public.png", TypeIdentifiers::image));
    EXPECT_TRUE(conforms("public.png", data));
    EXPECT_TRUE(conforms("public.png", content));
    EXPECT_TRUE(conforms("public.png", item));
    // Conformance runs upwards only: a PNG is an image, but an image need not be a PNG.
    EXPECT_FALSE(conforms(TypeIdentifiers::image, "public.png"));
    EXPECT_TRUE(conforms("com.apple.m4v-video", mpeg4));
    // Follows from the line above together with the hierarchy: M4V conforms to MPEG-4 and also
    // counts as a movie.
    EXPECT_TRUE(isMovie("com.apple.m4v-video"));
    EXPECT_TRUE(isVideo("public.video"));
    EXPECT_FALSE(isVideo(mpeg4));  // a movie, not a video-only stream
    EXPECT_TRUE(isAnimatedImage(gif));
    // WebP counts as a still image here although the format can hold animation; the table above
    // likewise expects the photo art for it.
    EXPECT_FALSE(isAnimatedImage("org.webmproject.webp"));
    EXPECT_TRUE(conforms(utf8PlainText, TypeIdentifiers::text));
    EXPECT_TRUE(conforms(fileURL, url));
    EXPECT_TRUE(conforms(folder, item));
    // Folders and data are separate branches below item, so a check against data keeps folders out
    // while a check against item lets them in.
    EXPECT_FALSE(conforms(folder, data));
    EXPECT_FALSE(isImage("public.mp3"));
}

TEST(TypeIdentifiers, MIMETypesAsClipboardTargetsOfferThem) {
    using TypeIdentifiers::forMIMEType;
    EXPECT_EQ(forMIMEType("IMAGE/PNG"), "public.png");
    // For plain text the charset decides the type. UTF-8 is recognised with or without a space and
    // in either case; another charset, as in the ISO-8859-1 line, falls back to public.plain-text.
    // For HTML the parameter makes no difference.
    EXPECT_EQ(forMIMEType("text/plain;charset=utf-8"), "public.utf8-plain-text");
    EXPECT_EQ(forMIMEType("text/plain; charset=UTF-8"), "public.utf8-plain-text");
    EXPECT_EQ(forMIMEType("text/plain;charset=iso-8859-1"), "public.plain-text");
    EXPECT_EQ(forMIMEType("text/html; charset=utf-8"), "public.html");
    // An alias: the preferred MIME type of public.rtf is text/rtf, so this one is accepted but not
    // returned by the forward lookup.
    EXPECT_EQ(forMIMEType("application/rtf"), "public.rtf");
    EXPECT_EQ(forMIMEType("image/x-icon"), "com.microsoft.ico");
    // Clipboards also offer targets that name no type in the table, such as Qt's own image target
    // or X11's UTF8_STRING. They must give nullopt, not a generic type.
    EXPECT_EQ(forMIMEType("application/x-qt-image"), std::nullopt);
    EXPECT_EQ(forMIMEType("UTF8_STRING"), std::nullopt);
    EXPECT_EQ(forMIMEType(""), std::nullopt);
}

TEST(TypeIdentifiers, ExtensionsFindOnlyDataTypes) {
    using TypeIdentifiers::forExtension;
    // Several extensions may lead to one type: "JPG" finds public.jpeg, whose preferred extension
    // is "jpeg". Letter case is ignored.
    EXPECT_EQ(forExtension("JPG"), "public.jpeg");
    EXPECT_EQ(forExtension("Mov"), "com.apple.quicktime-movie");
    EXPECT_EQ(forExtension("htm"), "public.html");
    EXPECT_EQ(forExtension("md"), "net.daringfireball.markdown");
    EXPECT_EQ(forExtension(""), std::nullopt);
    EXPECT_EQ(forExtension("nosuchext"), std::nullopt);
    // The dot is not stripped, so callers have to pass the extension without it.
    EXPECT_EQ(forExtension(".png"), std::nullopt);
}

}  // namespace
}  // namespace vanto
