/*
 * Checks how a file name is built from a suggested name and an extension, and numbered until the
 * caller's test reports it free.
 */
#include "core/model/FileNames.h"

#include <gtest/gtest.h>

#include <set>

namespace vanto {
namespace {

// The set stands in for the folder, so no disk is touched.
std::string available(std::string_view name, std::string_view extension, std::set<std::string> taken = {}) {
    return FileNames::available(name, extension,
                                [&](const std::string& candidate) { return taken.count(candidate) > 0; });
}

TEST(FileNamesTest, FindsAFreeName) {
    EXPECT_EQ(available("Photo.PNG", "png"), "Photo.png");
    // A matching extension is replaced whatever its case, and numbering starts at 2: both taken
    // names are skipped, leaving 3.
    EXPECT_EQ(available("Photo.PNG", "png", {"Photo.png", "Photo 2.png"}), "Photo 3.png");
    EXPECT_EQ(available("Photo", "png", {"Photo.png"}), "Photo 2.png");
    EXPECT_EQ(available("a/b:c", "txt"), "a-b-c.txt");
    EXPECT_EQ(available("   ", "png"), "Image.png");
    EXPECT_EQ(available("", "png", {"Image.png"}), "Image 2.png");
    EXPECT_EQ(available(" \t\u00A0", "png"), "Image.png");
    // Leading and trailing spaces of a real name stay; a line break is not blank.
    EXPECT_EQ(available(" notes ", "txt"), " notes .txt");
    EXPECT_EQ(available("\n", "txt"), "\n.txt");
    EXPECT_EQ(available(".png", "png"), "Image.png");
    EXPECT_EQ(available("archive.tar.gz", "gz"), "archive.tar.gz");
    EXPECT_EQ(available("R\u00C9SUM\u00C9.PDF", "pdf"), "R\u00C9SUM\u00C9.pdf");
}

}  // namespace
}  // namespace vanto
