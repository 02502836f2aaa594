// The preview's rules that are numbers, texts and choices, as tables.

#include "app/gui/previews/ColorPreview.h"
#include "app/gui/previews/FileGroupGrid.h"
#include "app/gui/previews/MediaPreview.h"
#include "app/gui/previews/MemoryVideoLoader.h"
#include "app/gui/previews/QuickLookView.h"
#include "app/gui/previews/SecretPreview.h"
#include "app/gui/previews/SyntaxColors.h"
#include "app/gui/previews/TextPreview.h"
#include "core/text/Utf8.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>

using namespace vanto;
using namespace vanto::testing;

namespace {

ClipItem textItem(std::string text) {
    return {.content = ClipContent::text({.plain = std::move(text)})};
}

ClipItem codeItem(std::string text) {
    return {.content = ClipContent::code({.plain = std::move(text)})};
}

// `liveText` is the text recognised in the picture; leaving it out gives a media item without any.
ClipItem mediaItem(MediaInfo media, std::optional<std::string> liveText = std::nullopt) {
    return {.content = ClipContent::media(std::move(media)), .liveText = std::move(liveText)};
}

// Without a file this stands for a copied picture that exists only as bytes; with one, for a
// picture on disk. Several rules below turn on that difference.
MediaInfo picture(std::optional<URL> file = std::nullopt) {
    return {.name = "Shot.png", .art = MediaInfo::Art::window, .typeIdentifier = "public.png", .fileURL = file};
}

// The first file goes into `fileURL` and the others into `moreFileURLs`, so `group(3)` holds f0,
// then f1 and f2. The name and type describe the first file only.
MediaInfo group(std::size_t count) {
    MediaInfo media{.name = "f0.txt", .art = MediaInfo::Art::document, .typeIdentifier = "public.plain-text"};
    media.fileURL = URL::fileURL("/nonexistent/f0.txt");
    std::vector<URL> more;
    for (std::size_t i = 1; i < count; ++i) more.push_back(URL::fileURL("/nonexistent/f" + std::to_string(i) + ".txt"));
    media.moreFileURLs = more;
    return media;
}

// The order matters: the first entry stands for the item's own content, so choosing "json" must
// change nothing, while "compact" replaces the text.
std::vector<PasteFormat> jsonFormats() {
    return {{"json", "Pretty", "{\n  \"a\": 1\n}"}, {"compact", "Compact", "{\"a\":1}"}};
}

// Wraps an item with every other input at its default: no formats, no chosen id and Shift not
// held.
QuickLookView::Inputs inputsFor(ClipItem item) {
    return {.item = std::move(item)};
}

}  // namespace

namespace vanto {
// GoogleTest finds this printer by argument-dependent lookup, so it has to be in a namespace tied
// to the type, not in the unnamed one. Without it a failed comparison would show raw bytes instead
// of the fields.
void PrintTo(const QuickLookView::Content& content, std::ostream* out) {
    *out << "{kind " << int(content.kind) << ", \"" << content.text << "\", " << content.fontSize
         << (content.monospaced ? " monospaced" : "") << (content.highlights ? " highlighted" : "") << "}";
}
}  // namespace vanto

namespace {

// The application is set up once for the whole suite, and the tests share no other state, so they
// can run in any order.
class PreviewRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

// Up to 100,000 characters a text shows whole; past them, its start and the note. Each line shows at most its first
// 5,000 characters and "…" (a line that long costs layout far more than many short ones). Hostile texts (one
// character of millions of marks, flags) are cut before any layout, never inside a character that could be kept.
TEST_F(PreviewRulesTest, LongTextsShowTheirStartWithinTheBudget) {
    const std::size_t characters = TextPreview::budget.characters;
    std::string prose;
    while (prose.size() < characters) prose += "The quick brown fox jumps over the lazy dog.\n";
    // The loop overshoots: 2,223 lines of 45 bytes make 100,035. Cutting by bytes gives the exact
    // character count only because the prose is ASCII.
    prose.resize(characters);
    // The limit is inclusive: a text of exactly the budget comes back unchanged and is not marked
    // as shortened.
    EXPECT_EQ(TextPreview::shown(prose), (TextPreview::Shown{prose, false}));
    // One character more: the start and the note.
    const TextPreview::Shown over = TextPreview::shown(prose + "b");
    EXPECT_EQ(over.text, prose);
    EXPECT_TRUE(over.isShortened);

    // Two-byte letters in lines: 100,000 characters of 200,000 bytes show whole; the next one is cut.
    std::string accented;
    // Every fiftieth character is a line break, so no line has more than 49 letters and the line
    // budget stays out of play. A limit counted in bytes would cut this text far too early.
    for (std::size_t i = 1; i <= characters; ++i) accented += i % 50 == 0 ? "\n" : "é";
    EXPECT_EQ(TextPreview::shown(accented), (TextPreview::Shown{accented, false}));
    EXPECT_EQ(TextPreview::shown(accented + "é"), (TextPreview::Shown{accented, true}));

    // A long line shows its first 5,000 characters and "…"; the lines after it stay whole.
    const std::size_t lineCharacters = TextPreview::lineBudget.characters;
    std::string longLine;
    // 5,001 letters, one more than a line may show.
    for (std::size_t i = 0; i < lineCharacters + 1; ++i) longLine += "é";
    // `substr` counts bytes and "é" takes two, so 2 * 5,000 = 10,000 bytes keep exactly 5,000
    // letters.
    const std::string cutLine = longLine.substr(0, 2 * lineCharacters) + "…";
    // The whole text is far below the total budget, yet it must count as shortened because one
    // line lost its end. The CR LF after the cut line still becomes a single line feed, and the
    // next line survives.
    EXPECT_EQ(TextPreview::shown("start\n" + longLine + "\r\nnext"),
              (TextPreview::Shown{"start\n" + cutLine + "\nnext", true}));
    // A line of exactly 5,000 characters is not cut; the line limit is inclusive too.
    EXPECT_EQ(TextPreview::shown(longLine.substr(0, 2 * lineCharacters)).isShortened, false);
    // A megabyte on one line.
    EXPECT_EQ(TextPreview::shown(std::string(1'000'000, 'x')).text, std::string(lineCharacters, 'x') + "…");

    // One character of two million combining marks is cut inside, at a code point.
    std::string mark = "a";
    // These two bytes are U+0301, a combining acute accent. All of them attach to the "a", so the
    // text is over four million bytes long and still one character.
    for (int i = 0; i < 2'000'000; ++i) mark += "\xCC\x81";
    const TextPreview::Shown stacked = TextPreview::shown(mark);
    // Counting characters would let this through whole, so a separate limit on the bytes of one
    // character has to apply.
    EXPECT_LE(stacked.text.size(), TextBudget::characterBytes);
    // A cut between the two bytes of a mark would leave invalid UTF-8.
    EXPECT_TRUE(Utf8::isValid(stacked.text));
    EXPECT_TRUE(stacked.isShortened);

    // Flags are joined emoji: as many as the budget allows, each whole.
    std::string flags;
    // A flag is two regional indicators of four bytes each, eight bytes in all.
    for (int i = 0; i < 100'001; ++i) flags += "🇫🇷";
    const TextPreview::Shown cut = TextPreview::shown(flags);
    // The size is a whole number of flags, with no three-byte "…" after them: the limit on joined
    // emoji ends the text here, before the line budget does.
    EXPECT_EQ(cut.text.size(), 8 * TextPreview::budget.joinedEmoji);
    EXPECT_TRUE(cut.isShortened);

    // A CR LF pair is one line break in the view, so positions match the view's own; every break ends a line.
    EXPECT_EQ(TextPreview::shown("a\r\nb\rc\n").text, "a\nb\rc\n");
    // U+2029 is a paragraph separator. If it did not end a line, this would be one line of 10,001
    // characters and would be cut; as two lines of 5,000 each it stays whole.
    const std::string separated = std::string(lineCharacters, 'a') + "\u2029" + std::string(lineCharacters, 'b');
    EXPECT_EQ(TextPreview::shown(separated), (TextPreview::Shown{separated, false}));
}

// The samples are built from whole 29-byte lines and end up at 39,991 and 60,001 bytes, one on
// each side of the limit. Code above it gets no spans at all, rather than colours for its first
// part.
TEST_F(PreviewRulesTest, CodeUpToFiftyThousandBytesIsColoured) {
    const std::string line = "let value = 42 // the answer\n";
    std::string small;
    while (small.size() + line.size() <= 40'000) small += line;
    std::string large;
    while (large.size() < 60'000) large += line;
    EXPECT_FALSE(SyntaxColors::attributed(small).empty());
    EXPECT_TRUE(SyntaxColors::attributed(large).empty());

    // Byte ranges become UTF-16 positions: the emoji before the number takes two units, not four.
    const auto spans = SyntaxColors::attributed("x = \"😀\" + 7");
    // Stops the test here on a wrong count, since the next lines index into the result.
    ASSERT_EQ(spans.size(), 2u);
    // A span is a start and a length. The string starts at 4 and takes 4 units: two quotes and the
    // two units of the emoji.
    EXPECT_EQ(spans[0], (SyntaxColors::Span{4, 4, SyntaxHighlighter::TokenKind::string}));
    // The 7 is at byte 13 but at UTF-16 position 11, as the emoji is two units shorter there. Byte
    // offsets would colour the wrong place in a Qt document.
    EXPECT_EQ(spans[1], (SyntaxColors::Span{11, 1, SyntaxHighlighter::TokenKind::number}));
}

TEST_F(PreviewRulesTest, TokenKindsTakeTheThemeColours) {
    using Kind = SyntaxHighlighter::TokenKind;
    // Both appearances run through the same checks, so a colour fixed for light mode would fail in
    // the dark round.
    for (const Theme& theme : {lightTheme(), darkTheme()}) {
        const bool dark = theme.isDark();
        EXPECT_EQ(SyntaxColors::format(Kind::keyword, theme).foreground().color(),
                  Theme::system(Theme::SystemColor::pink, dark));
        EXPECT_EQ(SyntaxColors::format(Kind::keyword, theme).fontWeight(), QFont::DemiBold);
        EXPECT_EQ(SyntaxColors::format(Kind::string, theme).foreground().color(),
                  Theme::system(Theme::SystemColor::red, dark));
        EXPECT_EQ(SyntaxColors::format(Kind::number, theme).foreground().color(),
                  Theme::system(Theme::SystemColor::purple, dark));
        EXPECT_EQ(SyntaxColors::format(Kind::comment, theme).foreground().color(), theme.secondaryLabel());
        EXPECT_EQ(SyntaxColors::format(Kind::type, theme).foreground().color(),
                  Theme::system(Theme::SystemColor::teal, dark));
        // Only keywords change the font.
        EXPECT_FALSE(SyntaxColors::format(Kind::string, theme).hasProperty(QTextFormat::FontWeight));
    }
}

// Each row sets up inputs where one rule should win, including rows where a later choice must
// lose, such as a chosen format on a colour or on media.
TEST_F(PreviewRulesTest, TheContentIsTheFirstRuleThatHolds) {
    using Kind = QuickLookView::Content::Kind;
    const ClipItem colour{.content = ClipContent::color(ColorValue::fromRGB8(255, 0, 0))};
    const std::vector<PasteFormat> colourFormats = {{"hex", "HEX", "#FF0000"}, {"rgb", "RGB", "rgb(255 0 0)"}};
    // The spaces and the line break around the text must be gone in the expected content below.
    ClipItem photo = mediaItem(picture(), "  Total: 12\n");
    ClipItem blankPhoto = mediaItem(picture(), " \n\t");
    struct Case {
        const char* name;
        QuickLookView::Inputs inputs;
        QuickLookView::Content expected;
    };
    // The expected text rows read: kind, text, font size, monospaced, highlighted. Plain text uses
    // 14, a link 15, and code or a chosen rendering 13. Rows that name only the kind also require
    // the other fields to keep their defaults.
    const Case cases[] = {
        {"plain text", inputsFor(textItem("hello")), {Kind::text, "hello", 14, false, false}},
        {"code", inputsFor(codeItem("let a = 1")), {Kind::text, "let a = 1", 13, true, true}},
        {"link",
         inputsFor({.content = ClipContent::link("https://example.com")}),
         {Kind::text, "https://example.com", 15, false, false}},
        {"JSON text is code-like",
         {.item = textItem("{ \"a\" : 1 }"), .formats = jsonFormats()},
         {Kind::text, "{ \"a\" : 1 }", 13, true, true}},
        {"the first option is the item's own content",
         {.item = textItem("{ \"a\" : 1 }"), .formats = jsonFormats(), .chosenID = "json"},
         {Kind::text, "{ \"a\" : 1 }", 13, true, true}},
        {"another option shows its text",
         {.item = textItem("{ \"a\" : 1 }"), .formats = jsonFormats(), .chosenID = "compact"},
         {Kind::text, "{\"a\":1}", 13, true, true}},
        {"a rendering of plain text is monospaced, not coloured",
         {.item = textItem("1700000000"),
          .formats = {{"seconds", "Seconds", "1700000000"}, {"iso", "ISO 8601", "2023-11-14T22:13:20Z"}},
          .chosenID = "iso"},
         {Kind::text, "2023-11-14T22:13:20Z", 13, true, false}},
        {"a chosen id no longer offered",
         {.item = textItem("hello"), .formats = {{"a", "A", "a"}, {"b", "B", "b"}}, .chosenID = "gone"},
         {Kind::text, "hello", 14, false, false}},
        {"a colour with a choice shows the swatch",
         {.item = colour, .formats = colourFormats, .chosenID = "rgb"},
         {.kind = Kind::color}},
        {"media with a choice shows the media",
         {.item = mediaItem(picture()), .formats = jsonFormats(), .chosenID = "compact"},
         {.kind = Kind::media}},
        {"held Shift shows the recognised text",
         {.item = photo, .showsImageText = true},
         {Kind::text, "Total: 12", 14, false, false}},
        {"blank recognised text changes nothing", {.item = blankPhoto, .showsImageText = true}, {.kind = Kind::media}},
        {"a protected item", inputsFor({.content = ClipContent::secret({.value = "hunter2"})}), {.kind = Kind::secret}},
    };
    // The row's name is added to the message, as a failure inside the loop would otherwise not say
    // which case broke.
    for (const Case& c : cases) EXPECT_EQ(QuickLookView::content(c.inputs), c.expected) << c.name;
}

TEST_F(PreviewRulesTest, KeyHintsNameTheBoundKeysAndWhatApplies) {
    // Flattens the hints into one string, so a single comparison checks the keys, the labels and
    // their order.
    const auto keysOf = [](const QuickLookView::Inputs& inputs) {
        QStringList out;
        for (const KeyHintEntry& hint : QuickLookView::keyHintList(inputs)) out << hint.keys + '=' + hint.label;
        return out.join(QStringLiteral("; "));
    };
    EXPECT_EQ(keysOf(inputsFor(textItem("a"))), "Enter=Paste; Ctrl+C=Copy; ↑  ↓=Next");
    // The plain paste's own binding, not a fixed key.
    EXPECT_EQ(keysOf({.item = textItem("a"), .formats = jsonFormats(), .pasteKey = ReturnShortcut::shift}),
              "Shift+Enter=Paste; Ctrl+C=Copy; ↑  ↓=Next; ←  →=Format");
    // The Shift hint appears only when there is recognised text, and its label changes while that
    // text is showing. Text of blanks alone, as in the last case of this group, gives no hint.
    EXPECT_EQ(keysOf({.item = mediaItem(picture(), "Total")}),
              "Enter=Paste; Ctrl+C=Copy; ↑  ↓=Next; Shift=Hold for text");
    EXPECT_EQ(keysOf({.item = mediaItem(picture(), "Total"), .showsImageText = true}),
              "Enter=Paste; Ctrl+C=Copy; ↑  ↓=Next; Shift=Showing text");
    EXPECT_EQ(keysOf({.item = mediaItem(picture(), "   ")}), "Enter=Paste; Ctrl+C=Copy; ↑  ↓=Next");

    // For screen readers the arrows and "Ctrl" become words. Commas join the parts of one hint and
    // semicolons separate the hints.
    EXPECT_EQ(KeyHintRow::accessibleLabel(QuickLookView::keyHintList(inputsFor(textItem("a")))),
              "Enter, Paste; Control C, Copy; Up Arrow, Down Arrow, Next");
}

TEST_F(PreviewRulesTest, RecognisedTextCountsOnlyForVisualMedia) {
    // The text comes back trimmed; if nothing is left after trimming, the result is no text rather
    // than an empty one.
    EXPECT_EQ(QuickLookView::imageText(mediaItem(picture(), "\n Total \n")), "Total");
    EXPECT_EQ(QuickLookView::imageText(mediaItem(picture(), " \n")), std::nullopt);
    MediaInfo document = picture();
    // Only the art changes here, so the missing result can come from nothing else: recognised text
    // on a document is ignored.
    document.art = MediaInfo::Art::document;
    EXPECT_EQ(QuickLookView::imageText(mediaItem(document, "Total")), std::nullopt);
    EXPECT_EQ(QuickLookView::imageText(textItem("Total")), std::nullopt);
}

TEST_F(PreviewRulesTest, OnlyMediaHasAnOpenButton) {
    const QString folder = QStringLiteral("Downloads");
    EXPECT_EQ(QuickLookView::openButtonLabel(textItem("a")), std::nullopt);
    // A picture without a file has to be written out before another program can open it, so the
    // label and the help both mention saving, and the help names the folder.
    EXPECT_EQ(QuickLookView::openButtonLabel(mediaItem(picture())), "Save and Open in Viewer");
    EXPECT_EQ(QuickLookView::openButtonHelp(mediaItem(picture()), folder),
              "Saves a copy to Downloads, then opens it in Viewer.");
    // The test never creates this file: giving the item a file URL is what changes the label.
    // Nothing needs saving then, so the help is empty.
    const ClipItem file = mediaItem(picture(URL::fileURL("/tmp/Shot.png")));
    EXPECT_EQ(QuickLookView::openButtonLabel(file), "Open in Viewer");
    EXPECT_EQ(QuickLookView::openButtonHelp(file, folder), "");
    // A group gets the bare label without "in Viewer", and no help.
    EXPECT_EQ(QuickLookView::openButtonLabel(mediaItem(group(2))), "Open");
    EXPECT_EQ(QuickLookView::openButtonHelp(mediaItem(group(2)), folder), "");
}

TEST_F(PreviewRulesTest, TheSubtitleNamesTheSourceWhenKnown) {
    ClipItem item = textItem("a");
    item.copiedAt = Date{1000};
    // 30 seconds after the copy counts as just now. With no source name the separator is left out
    // as well.
    EXPECT_EQ(QuickLookView::subtitle(item, Date{1030}), "Just now");
    item.sourceAppName = "Terminal";
    // 600 seconds become 10 minutes, and the source comes first.
    EXPECT_EQ(QuickLookView::subtitle(item, Date{1000 + 600}), "Terminal · 10 min ago");
    // The spoken title is made from the item's content, not from its source or age.
    EXPECT_EQ(QuickLookView::accessibleTitle(item), "Preview, a");
}

TEST_F(PreviewRulesTest, MediaViewsInTheirOrder) {
    using View = MediaPreview::View;
    MediaInfo video{.name = "clip.webm", .art = MediaInfo::Art::video, .typeIdentifier = "org.webmproject.webm"};
    MediaInfo videoFile = video;
    videoFile.fileURL = URL::fileURL("/videos/clip.webm");
    const MediaInfo file = picture(URL::fileURL("/pictures/Shot.png"));
    struct Case {
        const char* name;
        MediaInfo media;
        bool fileExists, hasVideoData, hasImage;
        View expected;
    };
    // The three flags are whether the file exists, whether video bytes are loaded and whether an
    // image is loaded. The group row sets all of them to show that none outranks a group; the rows
    // for missing files set none, so only the placeholder remains.
    const Case cases[] = {
        {"a group, whatever else", group(3), true, true, true, View::fileGroup},
        {"a video file that exists", videoFile, true, false, false, View::video},
        {"a video file that is gone", videoFile, false, false, false, View::placeholder},
        {"a video in memory", video, false, true, false, View::video},
        {"a video without bytes", video, false, false, false, View::placeholder},
        {"a file that exists", file, true, false, false, View::file},
        {"a file that is gone", file, false, false, false, View::placeholder},
        {"a copied picture", picture(), false, false, true, View::picture},
        {"nothing loaded", picture(), false, false, false, View::placeholder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaPreview::choose(c.media, c.fileExists, c.hasVideoData, c.hasImage), c.expected) << c.name;

    // The file while it exists, else the bytes.
    const auto bytes = std::make_shared<const Bytes>(Bytes{1, 2, 3});
    // Bytes are at hand here too, but an existing file comes first.
    EXPECT_EQ(MediaPreview::videoSource(videoFile, true, bytes), VideoSource(VideoFile{"/videos/clip.webm"}));
    // With the file gone the same bytes are used, and the type identifier goes along with them.
    EXPECT_EQ(MediaPreview::videoSource(videoFile, false, bytes),
              VideoSource(VideoInMemory{bytes, "org.webmproject.webm"}));
    // A picture has no video source, even though its file is said to exist and bytes are passed.
    EXPECT_EQ(MediaPreview::videoSource(file, true, bytes), std::nullopt);
}

TEST_F(PreviewRulesTest, PicturesAreAnnouncedWithTheirText) {
    EXPECT_EQ(MediaPreview::pictureAccessibleName(mediaItem(picture(), "Total: 12")),
              "Image containing text: Total: 12");
    // Without recognised text the name of the media is announced instead.
    EXPECT_EQ(MediaPreview::pictureAccessibleName(mediaItem(picture())), "Shot.png");
}

TEST_F(PreviewRulesTest, GroupsShowTwelveFilesInRowsOfFour) {
    // Up to twelve files there is no extra line; from the thirteenth on, the line counts only
    // those not shown, so 40 files give 40 - 12 = 28.
    EXPECT_EQ(FileGroupGrid::shownCount(12), 12u);
    EXPECT_EQ(FileGroupGrid::moreLine(12), std::nullopt);
    EXPECT_EQ(FileGroupGrid::shownCount(13), 12u);
    EXPECT_EQ(FileGroupGrid::moreLine(13), "and 1 more");
    EXPECT_EQ(FileGroupGrid::moreLine(40), "and 28 more");
    // Rows start at the first, fifth and ninth file; columns are 12 apart, rows 14.
    EXPECT_EQ(FileGroupGrid::tileOrigin(0, 100), QPointF(0, 0));
    // Index 3 is still in the first row, at x = 348. Index 4 wraps to the left edge one row down,
    // at 100 + 14 = 114, and index 8 lies two rows down, at 228.
    EXPECT_EQ(FileGroupGrid::tileOrigin(3, 100), QPointF(3 * 116, 0));
    EXPECT_EQ(FileGroupGrid::tileOrigin(4, 100), QPointF(0, 114));
    EXPECT_EQ(FileGroupGrid::tileOrigin(8, 100), QPointF(0, 228));
}

TEST_F(PreviewRulesTest, LoaderReadsAreCutToTheBytes) {
    using Range = MemoryVideoLoader::Range;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    struct Case {
        const char* name;
        qint64 count, offset;
        std::optional<qint64> length;
        std::optional<Range> expected;
    };
    // A range is a start and an end, with the end not included: offset 10 and length 20 give 10 to
    // 30. A missing length means up to the end. Anything that would hold no bytes gives no range
    // instead of an empty one. A negative offset moves to 0 without shortening the length, so -5
    // with 10 gives 0 to 10.
    const Case cases[] = {
        {"all from the start", 100, 0, std::nullopt, Range{0, 100}},
        {"to the end from inside", 100, 40, std::nullopt, Range{40, 100}},
        {"a range inside", 100, 10, 20, Range{10, 30}},
        {"a range running past the end", 100, 90, 20, Range{90, 100}},
        {"at the end", 100, 100, 10, std::nullopt},
        {"past the end", 100, 150, 10, std::nullopt},
        {"past the end, to the end", 100, 150, std::nullopt, std::nullopt},
        {"a negative offset starts at 0", 100, -5, 10, Range{0, 10}},
        {"a negative length is nothing", 100, 10, -3, std::nullopt},
        {"no length is nothing", 100, 10, 0, std::nullopt},
        {"a huge length does not overflow", 100, 50, max, Range{50, 100}},
        {"a huge offset and length", 100, max, max, std::nullopt},
        {"no bytes", 0, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MemoryVideoLoader::range(c.count, c.offset, c.length), c.expected) << c.name;

    // The type identifier decides the file ending in the hint; the general movie type gets a name
    // without one.
    EXPECT_EQ(MemoryVideoLoader::nameHint("org.webmproject.webm"), QUrl("vanto-memory://video.webm"));
    EXPECT_EQ(MemoryVideoLoader::nameHint("public.mpeg-4"), QUrl("vanto-memory://video.mp4"));
    EXPECT_EQ(MemoryVideoLoader::nameHint("public.movie"), QUrl("vanto-memory://video"));
}

TEST_F(PreviewRulesTest, TheLoaderIsARandomAccessDeviceOverTheSharedBytes) {
    const auto bytes = std::make_shared<const Bytes>(Bytes{'a', 'b', 'c', 'd', 'e', 'f'});
    MemoryVideoLoader loader(bytes, "org.webmproject.webm");
    // The device is already open after construction; no call to `open` comes first.
    EXPECT_TRUE(loader.isOpen());
    EXPECT_FALSE(loader.isSequential());
    EXPECT_EQ(loader.size(), 6);
    // Compares addresses, not contents: the loader must share the caller's bytes instead of
    // copying a whole video.
    EXPECT_EQ(loader.data().get(), bytes.get());
    EXPECT_EQ(loader.read(4), "abcd");
    // Six bytes with four already read leave two, so asking for ten gives a short read. The read
    // after that, at the end, is empty.
    EXPECT_EQ(loader.read(10), "ef");
    EXPECT_EQ(loader.read(10), "");
    // Going back after reaching the end must work, as a player jumps around in a file.
    ASSERT_TRUE(loader.seek(2));
    EXPECT_EQ(loader.read(2), "cd");
    // Writing is refused, which `QIODevice` reports as -1; the shared bytes are const.
    EXPECT_EQ(loader.write("x"), -1);
}

TEST_F(PreviewRulesTest, ProtectedValues) {
    const auto card = [](std::string value) {
        return ClipItem{.content = ClipContent::secret({.value = std::move(value), .kinds = {SensitiveKind::card}})};
    };
    const auto password = [](std::string value) {
        return ClipItem{.content =
                            ClipContent::secret({.value = std::move(value), .kinds = {SensitiveKind::password}})};
    };
    struct Case {
        ClipItem item;
        QString expected;
    };
    // Only a card made of digits alone is split into fours, with the rest last: 15 digits give 4,
    // 4, 4 and 3. A card that already has separators stays as it was copied, and a password of
    // digits is never grouped, because the kind decides and not the look of the value.
    const Case cases[] = {
        {card("4111111111111111"), "4111 1111 1111 1111"},
        {card("378282246310005"), "3782 8224 6310 005"},
        {card("4111 1111 1111 1111"), "4111 1111 1111 1111"},
        {card("4111-1111-1111-1111"), "4111-1111-1111-1111"},
        {password("12345678"), "12345678"},
        {password("sk_live_abc"), "sk_live_abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretPreview::mainLine(c.item), c.expected);

    ClipItem expired = card("4111111111111111");
    // After the wipe the main line holds a note in place of the value, and the expiry line
    // disappears because nothing is left to expire.
    expired.wipeSecret(Date{10}, SecretRemoval::expired);
    EXPECT_EQ(SecretPreview::mainLine(expired), "Expired — its value was removed");
    EXPECT_EQ(SecretPreview::expiryLine(expired), std::nullopt);
    // Locking and quitting share one note; only expiry has its own wording.
    for (const SecretRemoval reason : {SecretRemoval::locked, SecretRemoval::quit}) {
        ClipItem removed = password("hunter2");
        removed.wipeSecret(Date{10}, reason);
        EXPECT_EQ(SecretPreview::removalNote(removed), "Removed — its value is gone");
    }
    ClipItem noReason = password("hunter2");
    // Here only the time is set, without `wipeSecret`, so no reason is recorded. The general note
    // must still appear.
    noReason.expiredAt = Date{10};
    EXPECT_EQ(SecretPreview::removalNote(noReason), "Removed — its value is gone");

    ClipItem live = password("hunter2");
    EXPECT_EQ(SecretPreview::expiryLine(live), std::nullopt);
    // The time is built in the machine's local zone, so the line reads 2:07 PM wherever the test
    // runs.
    live.expiresAt = Date::fromUnix(QDateTime(QDate(2024, 3, 5), QTime(14, 7)).toSecsSinceEpoch());
    // The locale is passed in so that the 12-hour form does not depend on the machine's settings.
    EXPECT_EQ(SecretPreview::expiryLine(live, QLocale(QLocale::English, QLocale::UnitedStates)),
              "Removed at 2:07 PM, or when your computer locks.");
}

TEST_F(PreviewRulesTest, TheChosenNotationIsMarked) {
    const ColorValue colour = ColorValue::fromRGB8(255, 159, 10, 0.5);
    const auto rows = ColorPreview::rows(colour, ColorFormat::rgb);
    ASSERT_EQ(rows.size(), 3u);
    // An alpha of 0.5 is 127.5 of 255 and rounds to 128, which is 80 in hexadecimal and ends the
    // notation.
    EXPECT_EQ(rows[0], (ColorPreview::Row{"HEX", "#FF9F0A80", false}));
    // The expected text comes from the colour itself, so this checks the label, the mark and that
    // the text is passed on, not how the notation is written.
    EXPECT_EQ(rows[1], (ColorPreview::Row{"RGB", QString::fromStdString(colour.string(ColorFormat::rgb)), true}));
    EXPECT_EQ(rows[2].label, "HSL");
    EXPECT_FALSE(rows[2].isChosen);
    // `QColor` keeps alpha as an integer, so 0.5 does not come back exactly.
    EXPECT_NEAR(ColorPreview::swatchColor(colour).alphaF(), 0.5, 0.001);
    // `rgb()` leaves the alpha out, so an opaque colour can serve for the comparison.
    EXPECT_EQ(ColorPreview::swatchColor(colour).rgb(), QColor(255, 159, 10).rgb());
}

}  // namespace
