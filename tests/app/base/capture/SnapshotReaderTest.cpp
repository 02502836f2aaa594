/*
 * Puts chosen representations on a fake clipboard and checks what the snapshot reader makes of
 * them: what it keeps, what it only measures, and what it does not even ask for. Tests go through
 * readResult, or read when only the snapshot matters; both replace the clipboard content, empty
 * the log of reads and let the reader call back. wasRead then searches that log, so it speaks for
 * the latest read alone. Real files come from writeFile, and the last test calls the thumbnail
 * code directly, without a clipboard.
 */
#include "tests/app/base/capture/CaptureTesting.h"

#include "app/base/capture/SnapshotReader.h"
#include "app/base/capture/Thumbnails.h"
#include "core/classify/PasteboardMarker.h"

#include <sys/inotify.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace vanto;
using namespace vanto::testing;

namespace {

class SnapshotReaderTest : public CaptureTest {
protected:
    SnapshotReader::Result readResult(std::vector<Pasteboard::Representation> content,
                                      std::optional<Pasteboard::WindowId> owner = std::nullopt) {
        pasteboard.copy(std::move(content), owner);
        // Cleared after the copy and before the snapshot, so the log holds just what this one
        // makeSnapshot asked for.
        pasteboard.reads.clear();
        std::optional<SnapshotReader::Result> result;
        // The callback writes to a local by reference, so it has to run before this method
        // returns.
        reader.makeSnapshot(pasteboard, [&](SnapshotReader::Result read) { result = std::move(read); });
        EXPECT_TRUE(result) << "the fake clipboard answers at once";
        // EXPECT_TRUE does not stop the test, so a missing answer becomes an empty Result. The
        // caller then fails on its own check of the snapshot.
        return result ? std::move(*result) : SnapshotReader::Result{};
    }

    // Drops tooLarge and hasTimedOut; tests that need those call readResult.
    std::optional<PasteboardSnapshot> read(std::vector<Pasteboard::Representation> content,
                                           std::optional<Pasteboard::WindowId> owner = std::nullopt) {
        return readResult(std::move(content), owner).snapshot;
    }

    bool wasRead(const std::string& type) const {
        return std::find(pasteboard.reads.begin(), pasteboard.reads.end(), type) != pasteboard.reads.end();
    }

    // The QFile closes as it goes out of scope, so the data has left its buffer before the caller
    // hands the path to the reader.
    std::string writeFile(const QString& name, const Bytes& data) {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
        return path.toStdString();
    }

    static std::string uri(const std::string& path) { return URL::fileURL(path).text(); }

    // Built after the base class, whose constructor must already have filled in settings, because
    // it is dereferenced here and not in SetUp.
    SnapshotReader reader{workspace, *settings};
};

// The closing \par is what puts the line feed at the end of the text expected from this sample,
// "Rich text\n". The HTML sample's two paragraphs give a line feed between them and none at the
// end.
const Pasteboard::Representation rtf{"text/rtf", bytesOf("{\\rtf1\\ansi Rich \\b text\\b0\\par}")};
const Pasteboard::Representation html{"text/html", bytesOf("<p>Hyper <b>text</b></p><p>second</p>")};

// No types at all means no snapshot, unlike a throwaway copy, which still gives one without text.
TEST_F(SnapshotReaderTest, AClipboardWithoutTargetsGivesNothing) {
    EXPECT_EQ(read({}), std::nullopt);
}

// Precedence from strongest to weakest: the remote-clipboard marker, the source marker, the owner
// window's application, the active window's application.
TEST_F(SnapshotReaderTest, NamesTheSourceByMarkerOwnerOrActiveWindow) {
    workspace.frontmost = RunningApplication{"org.gnome.Terminal", "Terminal"};
    workspace.owners[7] = RunningApplication{"firefox", "Firefox"};
    // Firefox is called "Firefox" by its window and "Firefox Web Browser" by its desktop entry, so
    // the expected name shows which of the two was used.
    workspace.installed = {{"org.gnome.Terminal", "Terminal"}, {"firefox", "Firefox Web Browser"}};
    struct Row {
        const char* name;
        std::vector<Pasteboard::Representation> content;
        std::optional<Pasteboard::WindowId> owner;
        std::optional<std::string> bundleID, appName;
    };
    // Window 9 is not in owners, which makes it an owner that tells nothing. In the row for
    // com.example.Gone the ID comes from the marker, but no installed entry matches it, so the
    // name stays the window's "Firefox" and not "Firefox Web Browser". The screenshot row carries
    // no text, only the marker, and still has to give a snapshot.
    const Row rows[] = {
        {"the owner's application, named by its desktop entry", {text("a")}, 7, "firefox", "Firefox Web Browser"},
        {"an owner that tells nothing: the active window", {text("a")}, 9, "org.gnome.Terminal", "Terminal"},
        {"no owner: the active window", {text("a")}, std::nullopt, "org.gnome.Terminal", "Terminal"},
        {"a marker naming an installed application",
         {text("a"), text("org.gnome.Terminal", "org.nspasteboard.source")},
         7,
         "org.gnome.Terminal",
         "Terminal"},
        {"a marker naming one that is not installed keeps the found name",
         {text("a"), text("com.example.Gone", "org.nspasteboard.source")},
         7,
         "com.example.Gone",
         "Firefox"},
        {"the screenshot tool",
         {text("com.apple.screencaptureui", "org.nspasteboard.source")},
         7,
         "com.apple.screencaptureui",
         "Screenshot"},
        {"a remote copy, whatever its marker",
         {text("a"), text("org.gnome.Terminal", "org.nspasteboard.source"), text("", "com.apple.is-remote-clipboard")},
         7,
         "com.apple.universal-clipboard",
         "Universal Clipboard"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto snapshot = read(row.content, row.owner);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->sourceBundleID, row.bundleID);
        EXPECT_EQ(snapshot->sourceAppName, row.appName);
    }
}

TEST_F(SnapshotReaderTest, ThrowawayExcludedAndConcealedCopiesAreReadNoFurtherThanNeeded) {
    // Eight bytes make a well-formed colour, so its absence below comes from the concealment and
    // not from bad data.
    const Pasteboard::Representation color{"application/x-color", Bytes(8, 0xFF)};
    const auto throwaway = read({text("one-time code"), rtf, text("", "org.nspasteboard.TransientType")});
    ASSERT_TRUE(throwaway);
    EXPECT_FALSE(throwaway->string);
    // The type's presence is enough: not even the marker's own content is fetched.
    EXPECT_TRUE(pasteboard.reads.empty());

    const auto excluded = read({text("vault"), text("org.keepassxc.KeePassXC", "org.nspasteboard.source")});
    ASSERT_TRUE(excluded);
    EXPECT_EQ(excluded->sourceBundleID, "org.keepassxc.KeePassXC");
    EXPECT_FALSE(excluded->string);
    // The source marker has to be read to learn who copied, so the log is not empty here; what
    // counts is that the text was left alone.
    EXPECT_FALSE(wasRead("UTF8_STRING"));

    // Concealed by the marker or by the Linux password managers' hint: text only.
    for (const auto& marker :
         {text("", "org.nspasteboard.ConcealedType"), text("secret", "x-kde-passwordManagerHint")}) {
        SCOPED_TRACE(marker.type);
        // The colour, RTF and HTML are all valid and would be kept from an ordinary copy.
        const auto concealed = read({text("hunter2"), marker, color, rtf, html});
        ASSERT_TRUE(concealed);
        EXPECT_TRUE(concealed->isMarkedConcealed());
        EXPECT_EQ(concealed->string, "hunter2");
        EXPECT_FALSE(concealed->color || concealed->rtf || concealed->html);
    }
    // For this hint the value decides, not the presence: "secret" conceals and "no" does not. The
    // ConcealedType marker above works with empty content.
    const auto notSecret = read({text("plain"), text("no", "x-kde-passwordManagerHint")});
    EXPECT_FALSE(notSecret->isMarkedConcealed());
}

TEST_F(SnapshotReaderTest, ReadsPlainTextByTargetPreference) {
    // The best target is offered last and the weakest first, so taking the first one on the
    // clipboard would give "latin".
    const auto snapshot =
        read({text("latin", "text/plain"), text("utf8", "UTF8_STRING"), text("charset", "text/plain;charset=utf-8")});
    EXPECT_EQ(snapshot->string, "charset");
    // Every offered type is listed, including the two whose text was passed over.
    EXPECT_EQ(snapshot->types,
              (std::set<std::string, std::less<>>{"text/plain", "UTF8_STRING", "text/plain;charset=utf-8"}));
    // A C terminator goes, invalid UTF-8 is repaired, surrounding white space stays.
    EXPECT_EQ(read({text(std::string_view(" a\xFF\n\0", 5))})->string, " a\xEF\xBF\xBD\n");
}

TEST_F(SnapshotReaderTest, TextWinsOverImagesAndTheFirstImageTypeWins) {
    const Pasteboard::Representation gif{"image/gif", gifImage()};
    const Pasteboard::Representation png{"image/png", encodedImage(QSize(8, 6), "PNG")};
    const auto withText = read({text("caption"), png});
    EXPECT_EQ(withText->string, "caption");
    EXPECT_FALSE(withText->image);
    EXPECT_FALSE(wasRead("image/png"));

    // The PNG is offered first and the GIF still wins, so the order that counts is the reader's
    // own and not the clipboard's.
    const auto image = read({png, gif});
    ASSERT_TRUE(image->image);
    EXPECT_EQ(image->image->typeIdentifier, "com.compuserve.gif");
    // The original bytes are kept as they came, not encoded again.
    EXPECT_EQ(image->image->data, gif.data);
    EXPECT_EQ(image->image->pixelWidth, 1);
    EXPECT_EQ(image->image->pixelHeight, 1);
    EXPECT_TRUE(image->image->thumbnailPNG);
    EXPECT_FALSE(image->rtf || image->html);

}

TEST_F(SnapshotReaderTest, ReadsFilesBeforeImagesAndRichText) {
    // The clipboard also offers a 2 by 2 image, so a thumbnail made from this larger file cannot
    // be confused with one made from that image.
    const std::string picture = writeFile("photo.png", encodedImage(QSize(500, 250), "PNG"));
    const std::string notes = writeFile("notes", bytesOf("twelve bytes"));
    QDir(folder.path()).mkdir("Folder.d");
    const std::string directory = folder.filePath("Folder.d").toStdString();
    // Three URIs and a comment line, with CRLF ends as the format asks. The first URI becomes file
    // and the other two go to moreFiles in list order.
    const std::string list = uri(picture) + "\r\n# a comment\r\n" + uri(notes) + "\r\n" + uri(directory) + "\r\n";

    const auto snapshot = read({text("photo.png"),
                                {"text/uri-list", bytesOf(list)},
                                rtf,
                                html,
                                {"image/png", encodedImage(QSize(2, 2), "PNG")}});
    ASSERT_TRUE(snapshot->file);
    EXPECT_EQ(snapshot->string, "photo.png");
    EXPECT_EQ(snapshot->file->url, URL::fileURL(picture));
    EXPECT_EQ(snapshot->file->typeIdentifier, "public.png");
    ASSERT_TRUE(snapshot->file->thumbnailPNG);
    QImage thumbnail;
    thumbnail.loadFromData(snapshot->file->thumbnailPNG->data(), int(snapshot->file->thumbnailPNG->size()));
    // The longer side shrinks to 320 and the shape stays: 500 by 250 times 0.64 is 320 by 160.
    EXPECT_EQ(thumbnail.size(), QSize(320, 160));
    ASSERT_EQ(snapshot->moreFiles.size(), 2u);
    // Without an extension the type is the general one, although the content is text.
    EXPECT_EQ(snapshot->moreFiles[0].typeIdentifier, "public.data");
    EXPECT_EQ(snapshot->moreFiles[0].byteCount, 12);
    EXPECT_FALSE(snapshot->moreFiles[0].thumbnailPNG);
    // A folder counts as a copied file, with a size of 0.
    EXPECT_EQ(snapshot->moreFiles[1].byteCount, 0);
    EXPECT_FALSE(snapshot->image || snapshot->rtf || snapshot->html);
    EXPECT_FALSE(wasRead("text/rtf") || wasRead("image/png"));

    // The GNOME file managers' list, with its "copy" line and a sloppy (unescaped) URI.
    const std::string spaced = writeFile("my file.txt", bytesOf("x"));
    // The space in the path is not written as %20, yet the result must equal the URL built from
    // the plain path. The first line, "copy", must not be taken for a file.
    const auto gnome = read({{"x-special/gnome-copied-files", bytesOf("copy\nfile://" + spaced)}});
    ASSERT_TRUE(gnome->file);
    EXPECT_EQ(gnome->file->url, URL::fileURL(spaced));
    EXPECT_EQ(gnome->file->typeIdentifier, "public.plain-text");
    // Lists without local files are no file copy.
    EXPECT_FALSE(read({{"text/uri-list", bytesOf("https://example.com/\r\n")}})->file);
}

TEST_F(SnapshotReaderTest, DerivesTextFromRtfElseHtml) {
    // Both could give text; RTF is tried first, so nothing of the HTML shows up.
    EXPECT_EQ(read({rtf, html})->string, "Rich text\n");
    // RTF that yields no text falls through to the HTML, but its bytes are still kept in the
    // snapshot.
    const auto fromHtml = read({{"text/rtf", bytesOf("not rtf at all")}, html});
    EXPECT_EQ(fromHtml->string, "Hyper text\nsecond");
    EXPECT_TRUE(fromHtml->rtf && fromHtml->html);
    // UTF-16 with a byte-order mark, as browsers offer it.
    const QString utf16Text = QStringLiteral("<p>caf\u00e9</p>");
    // FF FE announces little-endian order, so the loop writes the low byte first: U+00E9 becomes
    // E9 00 here and C3 A9 in the UTF-8 result.
    Bytes utf16{0xFF, 0xFE};
    for (QChar c : utf16Text) {
        utf16.push_back(static_cast<std::uint8_t>(c.unicode() & 0xFF));
        utf16.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    }
    EXPECT_EQ(read({{"text/html", utf16}})->string, "caf\xC3\xA9");
    // With plain text, rich text is kept but not used; past the text limit it is not even read.
    const auto both = read({text("plain"), rtf, {"application/rtf", bytesOf("{\\rtf1 other}")}});
    EXPECT_EQ(both->string, "plain");
    EXPECT_EQ(both->rtf, rtf.data);
}

TEST_F(SnapshotReaderTest, WhatIsTooLargeToKeepIsMeasuredNotKept) {
    const std::int64_t textLimit = AppSettings::maximumTextBytes;
    // One byte over, so the limit itself is still allowed by what this test asks.
    const std::string longText(textLimit + 1, 'x');
    const std::string notes = writeFile("notes.txt", bytesOf("x"));
    // The data still begins as a real PNG, so it is turned down for its size and not because it
    // cannot be decoded.
    Bytes hugeImage = encodedImage(QSize(8, 6), "PNG");
    hugeImage.resize(AppSettings::maximumImageBytes + 1);
    struct Row {
        const char* name;
        std::vector<Pasteboard::Representation> content;
        // Empty when there is nothing to report: either something usable was kept, or the copy was
        // concealed and is dropped without a word.
        std::optional<NotSaved> tooLarge;
        bool hasText, hasFile;
    };
    // The sizes differ on purpose: the long text has textLimit + 1 bytes and the lone HTML
    // textLimit + 2, so each report must carry the measure of its own content. An oversized text
    // does not stop the file list from being used, and then nothing is reported.
    const Row rows[] = {
        {"a long text, and its rich text is not read",
         {text(longText), rtf, html},
         NotSaved{.isImage = false, .byteCount = textLimit + 1},
         false,
         false},
        {"a large image",
         {{"image/png", hugeImage}},
         NotSaved{.isImage = true, .byteCount = AppSettings::maximumImageBytes + 1},
         false,
         false},
        {"rich text alone that is too long", {{"text/html", Bytes(textLimit + 2, 'h')}},
         NotSaved{.isImage = false, .byteCount = textLimit + 2}, false, false},
        {"files named by a long text are still files",
         {text(longText), {"text/uri-list", bytesOf(uri(notes))}},
         std::nullopt,
         false,
         true},
        // A secret cut short would be a wrong one.
        {"a concealed long text is dropped",
         {text(longText), text("", "org.nspasteboard.ConcealedType")},
         std::nullopt,
         false,
         false},
        {"rich text too long beside a text that fits is left out",
         {text("fits"), {"text/rtf", Bytes(textLimit + 1, 'r')}},
         std::nullopt,
         true,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SnapshotReader::Result result = readResult(row.content);
        ASSERT_TRUE(result.snapshot);
        EXPECT_EQ(result.tooLarge, row.tooLarge);
        EXPECT_EQ(result.snapshot->string.has_value(), row.hasText);
        EXPECT_EQ(result.snapshot->file.has_value(), row.hasFile);
        EXPECT_FALSE(result.snapshot->image || result.snapshot->rtf || result.snapshot->html);
    }
    // Past the text limit, rich text is not even asked for.
    readResult({text(longText), rtf});
    // This needs a read of its own, since the log left by the loop belongs to its last row.
    EXPECT_FALSE(wasRead("text/rtf"));
}

TEST_F(SnapshotReaderTest, AnOwnerThatDoesNotAnswerInTimeGivesNothing) {
    // The fake does not really wait: the reader still has to call back within makeSnapshot, now
    // with hasTimedOut set and no snapshot.
    pasteboard.hangs = true;
    const SnapshotReader::Result result = readResult({text("never sent")});
    EXPECT_TRUE(result.hasTimedOut);
    EXPECT_FALSE(result.snapshot);
}

TEST_F(SnapshotReaderTest, HtmlFromOutsideMakesNothingBeRead) {
    // Qt's importer would read a local style sheet that the markup names.
    const std::string sheet = writeFile("style.css", bytesOf("p { color: red }"));
    // Non-blocking, so that the read below returns at once when there are no events instead of
    // hanging the test.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Added after writeFile has finished, otherwise its own opening of the file would be reported.
    inotify_add_watch(watch, sheet.c_str(), IN_OPEN);
    // The link names the file by URI and the image by plain path, so one watch covers both ways of
    // reaching it.
    const std::string html = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + uri(sheet) +
                             "\"></head><body><p>styled</p><img src=\"" + sheet + "\"></body></html>";
    // Only the start is compared, because what the image leaves in the text does not matter here.
    EXPECT_TRUE(read({{"text/html", bytesOf(html)}})->string->starts_with("styled"));
    char event[256];
    // The leading colons pick the system call; a bare read would find the fixture's method. A
    // negative result means that the queue is empty and nothing opened the file.
    EXPECT_LT(::read(watch, event, sizeof event), 0) << "the style sheet was opened";
    ::close(watch);
}

TEST_F(SnapshotReaderTest, ReadsColours) {
    // Four 16-bit channels in the machine's own byte order: red, green, blue and opacity. FFFF,
    // 8000 and 0 come out as FF, 80 and 00, and the opacity is not part of the hex form.
    const std::uint16_t channels[4] = {0xFFFF, 0x8000, 0, 0xFFFF};
    Bytes data(sizeof channels);
    std::memcpy(data.data(), channels, sizeof channels);
    const auto snapshot = read({{"application/x-color", data}});
    ASSERT_TRUE(snapshot->color);
    EXPECT_EQ(snapshot->color->string(ColorFormat::hex), "#FF8000");
    // Three bytes cannot hold four channels, so there is no colour, though the snapshot itself is
    // still made.
    EXPECT_FALSE(read({{"application/x-color", Bytes(3, 0)}})->color);
}

TEST_F(SnapshotReaderTest, ThumbnailsAreTurnedUpright) {
    const Bytes jpeg = sidewaysJpeg(QSize(400, 200));
    const auto png = Thumbnails::png(jpeg);
    ASSERT_TRUE(png);
    QImage thumbnail;
    thumbnail.loadFromData(png->data(), int(png->size()));
    // Stored as 400 by 200, the picture stands 200 by 400 once turned, and fitting the longer side
    // into 320 gives 160 by 320.
    EXPECT_EQ(thumbnail.size(), QSize(160, 320));
    // The pixel size is the stored one.
    EXPECT_EQ(Thumbnails::pixelSize(jpeg), (Thumbnails::PixelSize{400, 200}));
}

}  // namespace
