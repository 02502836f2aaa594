/*
 * Checks a store of short-lived files: how names are made harmless, when files expire, and how
 * links and foreign folders are refused. Each fixture test gets an empty root with the store's
 * folder not yet made, and moves a manual clock forward instead of waiting. The final test stands
 * apart and works on environment variables, which it has to put back.
 */
#include "app/base/files/TemporaryFiles.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace vanto;
using vanto::testing::ManualTime;

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// lstat looks at the path itself, so a link would show its own mode and not its target's.
unsigned mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class TemporaryFilesTest : public ::testing::Test {
protected:
    // files is built from time and root, so those two must stay declared before it. TMPDIR has to
    // be set. The body clears what an earlier run left.
    TemporaryFilesTest() : root(fs::path(std::getenv("TMPDIR")) / "temporary-files-test"), files(time, root / "vanto") {
        fs::remove_all(root);
        fs::create_directories(root);
    }

    ManualTime time;
    fs::path root;
    TemporaryFiles files;
};

TEST_F(TemporaryFilesTest, NamesStayInsideTheFolderWithTheTypesExtension) {
    const struct {
        std::string name;
        std::string type;
        std::string fileName;
    } cases[] = {
        {"Photo", "public.png", "Photo.png"},
        {"Photo", "com.example.unknown", "Photo.png"},
        {"Photo.jpg", "public.jpeg", "Photo.jpg.jpeg"},
        {"../../etc/passwd", "public.png", "_.._etc_passwd.png"},
        {"..", "public.png", "Image.png"},
        {"", "public.png", "Image 2.png"},
        {".hidden", "public.png", "hidden.png"},
        {"line\nbreak\x7f", "public.png", "line_break_.png"},
        {"bad \xff byte", "public.png", "bad \xEF\xBF\xBD byte.png"},
        {std::string(300, 'x'), "public.png", std::string(200, 'x') + ".png"},
    };
    for (const auto& example : cases) {
        const std::optional<fs::path> written =
            files.write(bytes("data of " + example.name), example.name, example.type);
        ASSERT_TRUE(written) << example.name;
        EXPECT_EQ(*written, files.directory() / example.fileName);
        EXPECT_EQ(contents(*written), "data of " + example.name);
        EXPECT_EQ(mode(*written), 0600u);
    }
    EXPECT_EQ(mode(files.directory()), 0700u);
    // The single entry in root is the store's own folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1) << "nothing outside";
}

TEST_F(TemporaryFilesTest, SameBytesReuseTheFileAndOtherBytesGetTheirOwn) {
    const fs::path first = *files.write(bytes("one"), "Photo", "public.png");
    time.advance(Seconds(1800));
    // Writing the same bytes again also restarts the hour: the file was due at 3600 seconds and is
    // now due at 5400.
    EXPECT_EQ(*files.write(bytes("one"), "Photo", "public.png"), first);
    const fs::path other = *files.write(bytes("two"), "Photo", "public.png");
    EXPECT_EQ(other, files.directory() / "Photo 2.png");
    EXPECT_EQ(contents(first), "one") << "a path already pasted keeps its content";

    // A file lives an hour from its last write.
    time.advance(Seconds(1800));
    // The clock stands at 3600, when the first expiry would have fired.
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(other));
    // Now at 5400, an hour after the last write of both files.
    time.advance(Seconds(1800));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(time.pendingCount(), 0u);
}

TEST_F(TemporaryFilesTest, RemoveAllDeletesTheFolderAndCancelsEveryExpiry) {
    // The folder does not exist yet, and removing it must do no harm.
    files.removeAll();
    EXPECT_FALSE(fs::exists(files.directory()));

    files.write(bytes("one"), "Photo", "public.png");
    files.removeAll();
    EXPECT_FALSE(fs::exists(files.directory()));
    EXPECT_EQ(time.pendingCount(), 0u);

    time.advance(Seconds(1800));
    const fs::path again = *files.write(bytes("one"), "Photo", "public.png");
    // This is 3600 seconds after the removed file was written. A timer left over from it would
    // delete the new file of the same name, which is due only at 5400.
    time.advance(Seconds(1800));
    EXPECT_TRUE(fs::exists(again)) << "the earlier expiry is gone";
    EXPECT_EQ(*files.preparedDirectory(), files.directory());
}

TEST_F(TemporaryFilesTest, LinksAreRefusedAndNeverFollowed) {
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere / "inner");
    std::ofstream(elsewhere / "keep.txt") << "keep";
    std::ofstream(elsewhere / "inner" / "keep.txt") << "keep";

    // The folder itself is a link.
    fs::create_directory_symlink(elsewhere, files.directory());
    EXPECT_FALSE(files.write(bytes("one"), "Photo", "public.png"));
    EXPECT_FALSE(files.preparedDirectory());
    files.removeAll();
    EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
    EXPECT_FALSE(fs::exists(elsewhere / "Photo.png"));
    // Removes the link alone and leaves its target, so that the next write can make a real folder.
    fs::remove(files.directory());

    // Links inside the folder are removed, not followed.
    ASSERT_TRUE(files.write(bytes("one"), "Photo", "public.png"));
    fs::create_directory_symlink(elsewhere, files.directory() / "folder link");
    fs::create_symlink(elsewhere / "keep.txt", files.directory() / "file link");
    // A real subfolder with content has to go too, so removal must descend into folders but not
    // into links.
    fs::create_directories(files.directory() / "sub");
    std::ofstream(files.directory() / "sub" / "left.txt") << "left";
    files.removeAll();
    EXPECT_FALSE(fs::exists(files.directory()));
    EXPECT_EQ(contents(elsewhere / "keep.txt"), "keep");
    EXPECT_EQ(contents(elsewhere / "inner" / "keep.txt"), "keep");
}

TEST_F(TemporaryFilesTest, FolderMustBeOursAndPrivate) {
    fs::create_directories(files.directory());
    fs::permissions(files.directory(), fs::perms(0755));
    ASSERT_TRUE(files.write(bytes("one"), "Photo", "public.png"));
    EXPECT_EQ(mode(files.directory()), 0700u) << "a loose mode is tightened";

    // The skip ends the test here for ordinary users; the check of the mode has already run.
    if (::geteuid() != 0) GTEST_SKIP() << "handing the folder to another user needs root";
    ASSERT_EQ(::chown(files.directory().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(files.write(bytes("two"), "Other", "public.png"));
    files.removeAll();
    EXPECT_TRUE(fs::exists(files.directory() / "Photo.png")) << "another user's folder is left alone";
}

// The values are copied into strings first, because setenv and unsetenv may invalidate what getenv
// returned.
TEST(TemporaryFilesDirectory, RuntimeFolderElseTheUsersOwnInTheTemporaryFolder) {
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string temporary = std::getenv("TMPDIR");
    EXPECT_EQ(TemporaryFiles::defaultDirectory(), fs::path(runtime) / "vanto");

    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    // A relative runtime folder counts as none. The user's number in the name keeps users apart in
    // a temporary folder they may share.
    const fs::path fallback = fs::path(temporary) / ("vanto-" + std::to_string(::geteuid()));
    EXPECT_EQ(TemporaryFiles::defaultDirectory(), fallback);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(TemporaryFiles::defaultDirectory(), fallback);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TemporaryFiles::defaultDirectory(), fs::path("/tmp") / ("vanto-" + std::to_string(::geteuid())));

    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
}

}  // namespace
