// Opening items, showing them in the file manager, the viewer with its saved copies, and the tray menu's paste
// format.
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/popover/Beeper.h"
#include "app/base/preferences/AppSettings.h"
#include "app/gui/panel/PanelOtherActions.h"
#include "app/gui/panel/SavedCopies.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeDesktopOpener.h"
#include "platform/fake/FakeFileManager.h"
#include "tests/app/gui/panel/PanelTesting.h"
#include "tests/support/ManualTime.h"
#include "tests/support/NamedPipe.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

// Counts beeps instead of sounding them, so a test can tell a refusal with a beep from a silent
// one. The count runs on until a test sets it back to 0.
class CountingBeeper : public Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Reads in binary, so the bytes compare unchanged. A file that cannot be opened gives an empty
// string, which fails a comparison with expected content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the content is written out before
// the function returns. An existing file is replaced.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class PanelOtherActionsTest : public ::testing::Test {
protected:
    // Nothing here creates "Saved", so the tests that save a copy also rely on saving to make the
    // folder.
    void SetUp() override {
        ensureApplication();
        settings.setSaveFolder(QString::fromStdString((root / "Saved").string()));
    }

    ClipItem mediaItem(MediaInfo media) { return ClipItem{.content = ClipContent::media(std::move(media))}; }
    ClipItem linkItem(const std::string& link) { return ClipItem{.content = ClipContent::link(link)}; }
    // A file under the test's folder, written when `exists`.
    URL file(const std::string& name, bool exists = true) {
        // The file's content is its own name. Passing false does not delete a file written
        // earlier, so a file that should be gone needs a name not yet used.
        if (exists) writeFile(root / name, name);
        return URL::fileURL((root / name).string());
    }
    // Lets a blob read from the history arrive.
    void settle() { QTest::qWait(0); }

    // The order of these members matters: root is taken from folder, temporaryFiles and history
    // are built from what stands above them, and actions comes last because it is made with the
    // others and its callback appends to closes. Destruction runs the other way, so the folder
    // outlives what works inside it.
    ManualTime time;
    FakeDefaults defaults;
    AppSettings settings{defaults};
    QTemporaryDir folder;
    fs::path root{folder.path().toStdString()};
    TemporaryFiles temporaryFiles{time, (root / "temporary").string()};
    ClipHistory history{time, time, temporaryFiles};
    FakeFileManager fileManager;
    FakeDesktopOpener opener;
    CountingBeeper beeper;
    std::vector<QString> closes;
    PanelOtherActions actions{{history, settings, fileManager, opener, beeper},
                              [this](const QString& reason) { closes.push_back(reason); }};
};

TEST_F(PanelOtherActionsTest, OpenSendsEachKindWhereItBelongs) {
    struct Case {
        const char* what;
        ClipItem item;
        std::vector<std::string> opened;
        bool closes;
        int beeps;
    };
    // Only a.txt and c.txt are written; b.txt is just a URL and plays the deleted file in the rows
    // below.
    const URL first = file("a.txt");
    const URL gone = file("b.txt", false);
    const URL third = file("c.txt");
    // "localhost:8080" has a colon like "mailto:" does, yet must be read as a host and get https.
    // For media, having a first file decides what happens when nothing is left to open: with one
    // the panel closes silently, without one it beeps and stays open.
    const std::vector<Case> cases = {
        {"bare host", linkItem("example.com/a?b=1"), {"https://example.com/a?b=1"}, true, 0},
        {"host with port", linkItem("localhost:8080"), {"https://localhost:8080"}, true, 0},
        {"scheme kept", linkItem("ftp://example.com/x"), {"ftp://example.com/x"}, true, 0},
        {"mail link", linkItem("mailto:someone@example.com"), {"mailto:someone@example.com"}, true, 0},
        {"no URL", linkItem("not a link"), {}, false, 0},
        {"text", ClipItem{.content = ClipContent::text({.plain = "words"})}, {}, false, 1},
        {"group with a file deleted",
         mediaItem(
             {.name = "a.txt", .art = MediaInfo::Art::document, .fileURL = first, .moreFileURLs = {{gone, third}}}),
         {first.text(), third.text()},
         true,
         0},
        {"every file gone",
         mediaItem({.name = "b.txt", .art = MediaInfo::Art::document, .fileURL = gone}),
         {},
         true,
         0},
        {"group without a first file",
         mediaItem({.name = "b.txt", .art = MediaInfo::Art::document, .moreFileURLs = {{gone, third}}}),
         {third.text()},
         true,
         0},
        {"group without a first file, all gone",
         mediaItem({.name = "b.txt", .art = MediaInfo::Art::document, .moreFileURLs = {{gone}}}),
         {},
         false,
         1},
    };
    // One fixture serves every row, so what the fakes recorded is cleared before each call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opener.opened.clear();
        closes.clear();
        beeper.beeps = 0;
        // No settle is needed: none of these items has its bytes read from the history, so the
        // result is there when open returns.
        actions.open(c.item);
        EXPECT_EQ(opener.opened, c.opened);
        // Comparing the whole list also catches a panel that is closed twice.
        EXPECT_EQ(closes, c.closes ? std::vector<QString>{"action"} : std::vector<QString>{});
        EXPECT_EQ(beeper.beeps, c.beeps);
    }
}

TEST_F(PanelOtherActionsTest, ViewerSendsGroupsToTheirApplicationsAndFilesToTheDefaultViewer) {
    const URL photo = file("photo.jpg");
    actions.openInViewer(mediaItem({.name = "photo.jpg", .typeIdentifier = "public.jpeg", .fileURL = photo}));
    EXPECT_EQ(opener.opened, std::vector<std::string>{photo.text()});

    // A group without its first file neither loops between open and the viewer nor opens a copy.
    opener.opened.clear();
    // x.png is never written and y.png is, so only y.png can be opened.
    actions.openInViewer(mediaItem({.name = "x", .moreFileURLs = {{file("x.png", false), file("y.png")}}}));
    EXPECT_EQ(opener.opened, std::vector<std::string>{file("y.png").text()});

    // Text is not for the viewer.
    opener.opened.clear();
    closes.clear();
    // Unlike open, which beeps for text, the viewer ignores it silently.
    actions.openInViewer(ClipItem{.content = ClipContent::text({.plain = "words"})});
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(PanelOtherActionsTest, MediaWithoutAFileOpensASavedCopyEachTime) {
    // The item has no file URL, only bytes kept by the history, so opening it means reading them
    // and writing a file first.
    const ClipItem image = history.add(mediaItem({.name = "Screenshot.PNG", .typeIdentifier = "public.png"}),
                                       std::make_shared<const Bytes>(bytes("png bytes")));
    // The same item is opened twice. The first copy takes "Screenshot.png", with the extension
    // from the type in place of ".PNG", so the second gets the next free number.
    for (const char* expected : {"Screenshot.png", "Screenshot 2.png"}) {
        SCOPED_TRACE(expected);
        opener.opened.clear();
        actions.open(image);
        // The bytes arrive through the event loop; checked before this, nothing would have been
        // opened yet.
        settle();
        const fs::path copy = root / "Saved" / expected;
        EXPECT_EQ(opener.opened, std::vector<std::string>{URL::fileURL(copy.string()).text()});
        EXPECT_EQ(readFile(copy), "png bytes");
    }
    // closes is not cleared in the loop, so 2 means one close for each round.
    EXPECT_EQ(closes.size(), 2u);

    // A copy that cannot be written beeps and leaves the panel open: the save folder is a file.
    writeFile(root / "NotAFolder", "");
    settings.setSaveFolder(QString::fromStdString((root / "NotAFolder").string()));
    opener.opened.clear();
    closes.clear();
    LogLines log;
    actions.openInViewer(image);
    settle();
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(closes.empty());
    // The count was never reset, so 1 also shows that the two successful copies made no beep.
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_EQ(log.starting("Saving a copy failed: ").size(), 1u);
}

TEST_F(PanelOtherActionsTest, AnItemWhoseBytesAreGoneDoesNothing) {
    // Added without bytes, so the read finds nothing. That ends silently, while a copy that cannot
    // be written beeps.
    const ClipItem image = history.add(mediaItem({.name = "lost", .typeIdentifier = "public.png"}));
    actions.openInViewer(image);
    settle();
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(PanelOtherActionsTest, ShowInFilesSelectsEveryFileOfTheItem) {
    const URL first = file("a.txt");
    const URL gone = file("b.txt", false);
    actions.showInFiles(mediaItem({.name = "a.txt", .fileURL = first, .moreFileURLs = {{gone}}}));
    // The missing b.txt is passed on too, whereas open leaves out files that are gone. Both paths
    // go in a single request.
    EXPECT_EQ(fileManager.shown, (std::vector<fs::path>{root / "a.txt", root / "b.txt"}));
    EXPECT_EQ(fileManager.requests, 1);
    EXPECT_EQ(closes, std::vector<QString>{"action"});

    // Media without a file, and other kinds: nothing, not even a beep, and the panel stays.
    closes.clear();
    actions.showInFiles(mediaItem({.name = "image"}));
    actions.showInFiles(linkItem("example.com"));
    // Still the one request from the first call.
    EXPECT_EQ(fileManager.requests, 1);
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(PanelOtherActionsTest, APipeOrADeviceIsNeitherOpenedNorShownButAFolderIs) {
    const NamedPipe pipe(root / "clip.webm");
    // Reading a pipe that has no writer can block, and /dev/zero never ends, so neither may be
    // treated as a file with content.
    for (const URL& special : {URL::fileURL(pipe.path().string()), URL::fileURL("/dev/zero")}) {
        SCOPED_TRACE(special.text());
        beeper.beeps = 0;
        const ClipItem item = mediaItem({.name = "clip.webm", .art = MediaInfo::Art::video, .fileURL = special});
        actions.open(item);
        actions.openInViewer(item);
        actions.showInFiles(item);
        EXPECT_TRUE(opener.opened.empty());
        EXPECT_EQ(fileManager.requests, 0);
        // Three calls but two beeps: open refuses without one.
        EXPECT_EQ(beeper.beeps, 2) << "the viewer and the file manager refuse it";
    }

    fs::create_directory(root / "Folder");
    // This local hides the fixture's folder of the same name; root still points into the temporary
    // directory.
    const ClipItem folder = mediaItem(
        {.name = "Folder", .art = MediaInfo::Art::document, .fileURL = URL::fileURL((root / "Folder").string())});
    actions.open(folder);
    actions.showInFiles(folder);
    EXPECT_EQ(opener.opened, std::vector<std::string>{URL::fileURL((root / "Folder").string()).text()});
    EXPECT_EQ(fileManager.shown, std::vector<fs::path>{root / "Folder"});
}

TEST_F(PanelOtherActionsTest, PrivacySettingsCloseThePanelAndAreLogged) {
    LogLines log;
    actions.openPrivacySettings();
    EXPECT_EQ(closes, std::vector<QString>{"action"});
    EXPECT_EQ(log.starting("Privacy settings requested").size(), 1u);
    EXPECT_TRUE(opener.opened.empty());
}

class SavedCopiesTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    fs::path root{folder.path().toStdString()};

    // Gives only the file name chosen, or none when saving fails. The target "a/b" does not exist
    // at first, so the first save also has to create nested folders. Later saves in a test see the
    // files of earlier ones.
    std::optional<std::string> save(const std::string& name, const std::string& type = "public.png") {
        const auto path = SavedCopies::save(bytes("data"), name, type, root / "a" / "b");
        return path ? std::optional(path->filename().string()) : std::nullopt;
    }
};

TEST_F(SavedCopiesTest, NamesAreReadableAndFree) {
    EXPECT_EQ(save("Screenshot.PNG"), "Screenshot.png");
    // Slash and colon become hyphens, so the name cannot reach into another folder.
    EXPECT_EQ(save("a/b:c"), "a-b-c.png");
    // The order of these three matters: a blank name becomes "Image", and each empty one after it
    // finds the earlier names taken and moves to 2, then 3.
    EXPECT_EQ(save("   "), "Image.png");
    EXPECT_EQ(save(""), "Image 2.png");
    EXPECT_EQ(save(""), "Image 3.png");
    EXPECT_EQ(save("clip", "public.jpeg"), "clip.jpeg");
    // A type that is not known falls back to png.
    EXPECT_EQ(save("unknown", "com.example.nothing"), "unknown.png");
    EXPECT_EQ(save("folder", "public.folder"), "folder.png") << "a type without an extension";
    EXPECT_EQ(readFile(root / "a" / "b" / "Image 3.png"), "data");
}

TEST_F(SavedCopiesTest, NamesOverTheLimitAreCutAtACharacterBoundary) {
    // "é" is two bytes: an odd cut would split one.
    std::string longName;
    while (longName.size() < 400) longName += "é";
    // In longName each character starts at an even byte; the leading "x" moves them all to odd
    // ones. Wherever the limit falls, a cut that ignored characters would split one in at least
    // one of these names.
    for (const std::string& name : {longName, longName + ".png", "x" + longName}) {
        const std::optional<std::string> first = save(name);
        ASSERT_TRUE(first);
        EXPECT_LE(first->size(), SavedCopies::nameLimit);
        EXPECT_EQ(first->substr(first->size() - 4), ".png");
        // find gives the first match, so equality means that ".png" occurs only at the end, even
        // for the name that already carried it.
        EXPECT_EQ(first->find(".png"), first->size() - 4) << "no half extension left inside";
        // Decoding puts a replacement character in place of broken UTF-8, so a split character
        // would not survive the round trip.
        EXPECT_EQ(QString::fromStdString(*first).toStdString(), *first) << "valid UTF-8";
    }
    // Every numbered candidate still fits.
    const std::string cut = SavedCopies::fittingName(longName, "png");
    // The number is the largest 64-bit signed integer, the longest a counter of that type can add:
    // a space, 19 digits and ".png" make 24 bytes that the cut must leave free.
    EXPECT_LE(cut.size() + std::string(" 9223372036854775807.png").size(), SavedCopies::nameLimit);
    EXPECT_EQ(SavedCopies::fittingName("short.PNG", "png"), "short.PNG") << "short names are left to the naming";
}

TEST_F(SavedCopiesTest, AFileThatAppearsAfterTheProbeIsNeverReplaced) {
    // Another program takes the chosen name between the probe and the write.
    const fs::path target = root / "race.png";
    writeFile(target, "theirs");
    LogLines log;
    // Calling writeNew directly skips the search for a free name, which puts the test just after
    // another program has taken it.
    EXPECT_FALSE(SavedCopies::writeNew(target, bytes("ours")));
    EXPECT_EQ(readFile(target), "theirs");
    EXPECT_EQ(log.starting("Saving a copy failed: ").size(), 1u);

    // A link under a name counts as taken, and nothing is written through it.
    fs::create_symlink(root / "elsewhere.png", root / "dangling.png");
    // The link's target does not exist, so a check that follows links would call "dangling.png"
    // free. The name must count as taken, which leads to number 2.
    EXPECT_EQ(SavedCopies::save(bytes("ours"), "dangling", "public.png", root), root / "dangling 2.png");
    // An ordinary create would follow the link and make elsewhere.png, which the next line rules
    // out.
    EXPECT_FALSE(SavedCopies::writeNew(root / "dangling.png", bytes("ours")));
    EXPECT_FALSE(fs::exists(root / "elsewhere.png"));
}

}  // namespace
