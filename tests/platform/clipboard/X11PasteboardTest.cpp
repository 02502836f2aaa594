/*
 * Runs the X11 pasteboard against real X clients: xclip and a separate owner process copy and read
 * on the test display while the pasteboard counts changes, lists targets, fetches data and writes.
 * Content goes both ways, so the cases cover reading another client's selection as well as serving
 * our own. An outside copy must own the selection before the pasteboard is asked, so each test
 * asserts the helper's result first. Change counts are compared with a value read at the start of
 * the test, not with zero.
 */
#include "tests/platform/clipboard/X11Testing.h"

#include "core/classify/PasteboardMarker.h"
#include "platform/linux/X11Pasteboard.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vanto;
using namespace vanto::testing;

namespace {

class X11PasteboardTest : public ::testing::Test {
protected:
    X11PasteboardTest() { ensureX11Application(); }

    static bool offers(const std::vector<std::string>& types, const std::string& type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    }

    X11Pasteboard pasteboard;
};

TEST_F(X11PasteboardTest, CountsEveryOutsideCopyAndEachOwnWriteOnce) {
    const std::int64_t start = pasteboard.changeCount();
    // A copy whose notification is still on its way is counted on the next read.
    ASSERT_TRUE(xclipCopy("UTF8_STRING", bytesOf("first")));
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
    ASSERT_TRUE(xclipCopy("UTF8_STRING", bytesOf("second")));
    ASSERT_TRUE(xclipCopy("UTF8_STRING", bytesOf("third")));
    // Two copies with no read between them still count as two: start + 1 + 2. Merely noticing that
    // the content differs from the last read would give start + 2.
    EXPECT_EQ(pasteboard.changeCount(), start + 3);
    EXPECT_EQ(pasteboard.data("UTF8_STRING"), bytesOf("third"));

    // Our write counts at once, and its own notification is not counted again.
    pasteboard.write({{"text/plain;charset=utf-8", bytesOf("ours")}});
    EXPECT_EQ(pasteboard.changeCount(), start + 4);
    // Asked twice on purpose: the notification of our own write may come in only with a later
    // read, and would show here as start + 5.
    EXPECT_EQ(pasteboard.changeCount(), start + 4);
    // Content of our own is read through Qt, without a transfer to ourselves.
    EXPECT_TRUE(offers(pasteboard.types(), "text/plain;charset=utf-8"));
    EXPECT_EQ(pasteboard.data("text/plain;charset=utf-8"), bytesOf("ours"));
    pasteboard.clear();
    EXPECT_EQ(pasteboard.changeCount(), start + 5);
    EXPECT_TRUE(pasteboard.types().empty());

    ASSERT_TRUE(xclipCopy("UTF8_STRING", bytesOf("after")));
    EXPECT_EQ(pasteboard.changeCount(), start + 6);
}

TEST_F(X11PasteboardTest, ReadsTargetsByTheirOfferedNames) {
    // The owner is given text/plain, yet UTF8_STRING is read below: a Qt client offers its plain
    // text under that X11 target too.
    const auto owner = ownSelection({{"text/plain", bytesOf("plain words")},
                                     {"text/html", bytesOf("<b>words</b>")},
                                     {std::string(PasteboardMarker::source), bytesOf("org.example.Writer")}});
    ASSERT_TRUE(owner);
    const std::vector<std::string> types = pasteboard.types();
    for (const char* type : {"UTF8_STRING", "text/html", "org.nspasteboard.source"})
        EXPECT_TRUE(offers(types, type)) << type;
    // These belong to the selection protocol and carry no copied content, so they must be left out
    // of the types.
    for (const char* protocol : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
        EXPECT_FALSE(offers(types, protocol)) << protocol;
    EXPECT_EQ(pasteboard.data("UTF8_STRING"), bytesOf("plain words"));
    EXPECT_EQ(pasteboard.data("org.nspasteboard.source"), bytesOf("org.example.Writer"));
    EXPECT_FALSE(offers(types, "image/png"));
    EXPECT_EQ(pasteboard.data("a-target-nobody-has-named"), std::nullopt);
    EXPECT_TRUE(pasteboard.ownerWindow());

    // The owner goes away: nothing is offered any more.
    owner->kill();
    owner->waitForFinished();
    // The X server gives up the selection when the owner's connection closes, and that may be
    // noticed a little later, hence the wait.
    EXPECT_TRUE(waitFor([&] { return !pasteboard.ownerWindow(); }));
    EXPECT_TRUE(pasteboard.types().empty());
    EXPECT_EQ(pasteboard.data("UTF8_STRING"), std::nullopt);
}

TEST_F(X11PasteboardTest, LargeCopiesArriveWholeInPieces) {
    std::string large(20'000'000, 'x');
    // Marks every 4096th byte with a changing letter ('b' at 4096, 'c' at 8192), so that a lost or
    // misplaced piece changes the content and not only the size.
    for (std::size_t i = 0; i < large.size(); i += 4096) large[i] = static_cast<char>('a' + (i / 4096) % 26);
    ASSERT_TRUE(xclipCopy("UTF8_STRING", bytesOf(large)));
    const auto data = pasteboard.data("UTF8_STRING");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), large.size());
    EXPECT_TRUE(*data == bytesOf(large));
}

TEST_F(X11PasteboardTest, OurWritesAreServedToOtherClients) {
    // Concealed writes carry the Linux password managers' hint; UTF-8 text is offered under every text target.
    pasteboard.write(
        {{"text/plain;charset=utf-8", bytesOf("hunter2")}, {std::string(PasteboardMarker::concealed), Bytes{}}});
    const std::string targets = xclipRead("TARGETS");
    for (const char* target : {"x-kde-passwordManagerHint", "org.nspasteboard.ConcealedType", "UTF8_STRING",
                               "text/plain", "text/plain;charset=utf-8"})
        EXPECT_NE(targets.find(target), std::string::npos) << target;
    for (const char* target : {"x-kde-passwordManagerHint", "UTF8_STRING", "text/plain;charset=utf-8"}) {
        const std::string read = xclipRead(target);
        ASSERT_LT(read.size(), 100u) << target;
        // The concealed marker was written with no bytes, so the hint's "secret" has to come from
        // the pasteboard itself.
        EXPECT_EQ(read, std::string(target) == "x-kde-passwordManagerHint" ? "secret" : "hunter2") << target;
    }

    // Content larger than one request goes out in pieces.
    std::string large(3 * X11Pasteboard::pieceSize + 17, 'y');
    large.back() = 'z';
    pasteboard.write({{"text/html", bytesOf(large)}});
    const std::string read = xclipRead("text/html");
    EXPECT_EQ(read.size(), large.size());
    EXPECT_TRUE(read == large);
}

}  // namespace
