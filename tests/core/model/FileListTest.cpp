/*
 * Checks a compact list of URLs that keeps their order, hands them back as URLs or raw text, and
 * compares by where one ends and the next begins. It also checks that copying a media item does
 * not duplicate a long list.
 */
#include "core/model/FileList.h"
#include "core/model/MediaInfo.h"

#include <gtest/gtest.h>

using namespace vanto;

namespace {

TEST(FileList, HoldsItsURLsInOrderAndComparesByThem) {
    const std::vector<URL> urls = {URL::fileURL("/home/ana/a.txt"), URL::fileURL("/home/ana/caf\u00E9 #2.pdf"),
                                   *URL::parse("https://example.com/x")};
    const FileList list(urls);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.urls(), urls);
    EXPECT_EQ(list[1].filePath(), "/home/ana/caf\u00E9 #2.pdf");
    EXPECT_EQ(list[2].scheme(), "https");
    EXPECT_EQ(list.text(0), "file:///home/ana/a.txt");

    EXPECT_EQ(list, FileList(urls));
    EXPECT_FALSE(list == FileList({urls[0], urls[1]}));
    // The same texts cut at other places are other lists.
    EXPECT_FALSE(FileList({*URL::parse("file:///ab"), *URL::parse("file:///c")}) ==
                 FileList({*URL::parse("file:///a"), *URL::parse("file:///bc")}));
    EXPECT_TRUE(FileList().empty());
    EXPECT_EQ(FileList(), FileList(std::vector<URL>{}));
}

TEST(FileList, CopiesOfAnItemShareTheListOfItsFiles) {
    std::vector<URL> urls;
    for (int i = 0; i < 100'000; ++i)
        urls.push_back(URL::fileURL("/home/ana/Pictures/IMG_" + std::to_string(i) + ".jpeg"));
    const MediaInfo media{
        .name = "IMG_first.jpeg", .fileURL = URL::fileURL("/home/ana/IMG_first.jpeg"), .moreFileURLs = urls};
    const MediaInfo copy = media;
    // Equal text would not prove sharing; the same data address does. With 100,000 files, a deep
    // copy for every copied item would be costly.
    EXPECT_EQ(copy.moreFileURLs->text(99'999).data(), media.moreFileURLs->text(99'999).data());
    EXPECT_EQ(copy, media);
    // The main file is counted on top of the 100,000 further ones.
    EXPECT_EQ(copy.fileCount(), 100'001);
    EXPECT_EQ(copy.allFileURLs().back(), urls.back());
}

}  // namespace
