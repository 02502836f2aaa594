/*
 * Checks that `removeTree` deletes a real folder with its contents but neither follows symbolic
 * links nor accepts one as the folder to delete. The fixture builds a small tree outside that
 * folder, and its file `keep` serves as the witness: it must survive whatever links point to it.
 */
#include "core/support/PrivateFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

using namespace vanto;
namespace fs = std::filesystem;

namespace {

class RemoveTreeTest : public ::testing::Test {
protected:
    RemoveTreeTest() {
        // The path is the same on every run, so leftovers of a run that never reached the
        // destructor are cleared first.
        fs::remove_all(root);
        fs::create_directories(outside / "inner");
        std::ofstream(outside / "inner" / "keep").flush();
    }
    ~RemoveTreeTest() override { fs::remove_all(root); }

    // Has to stay ahead of `outside` and `folder`, which are built from it in order of
    // declaration.
    const fs::path root = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "remove-tree-test";
    const fs::path outside = root / "outside";
    const fs::path folder = root / "folder";
};

TEST_F(RemoveTreeTest, DeletesEverythingInsideWithoutFollowingLinks) {
    fs::create_directories(folder / "a" / "b");
    std::ofstream(folder / "a" / "b" / "file").flush();
    std::ofstream(folder / "top").flush();
    fs::create_directory_symlink(outside, folder / "a" / "to-folder");
    fs::create_symlink(outside / "inner" / "keep", folder / "to-file");
    fs::create_symlink(root / "missing", folder / "dangling");

    // Returns an error code, which converts to false when there was no error.
    EXPECT_FALSE(PrivateFolder::removeTree(folder));
    // `symlink_status` looks at the entry itself and follows no link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    EXPECT_TRUE(fs::exists(outside / "inner" / "keep"));
}

TEST_F(RemoveTreeTest, RefusesWhatIsNotAFolderAtItsPlace) {
    std::ofstream(root / "file").flush();
    fs::create_directory_symlink(outside, root / "link");
    struct Case {
        fs::path path;
        std::errc error;
    };
    for (const auto& [path, error] :
         {Case{root / "missing", std::errc::no_such_file_or_directory}, Case{root / "file", std::errc::not_a_directory},
          Case{root / "link", std::errc::not_a_directory}}) {
        // A link to a folder counts as not being a folder, so it is refused and both link and
        // target stay.
        EXPECT_EQ(PrivateFolder::removeTree(path), std::make_error_code(error)) << path;
        EXPECT_TRUE(fs::exists(outside / "inner" / "keep")) << path;
    }
    EXPECT_TRUE(fs::is_symlink(root / "link"));
    EXPECT_TRUE(fs::exists(root / "file"));
}

}  // namespace
