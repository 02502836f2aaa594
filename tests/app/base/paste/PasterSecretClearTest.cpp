// A screen lock or a quit takes a protected item that the paster wrote off the clipboard at once, while nothing
// newer stands there.

#include "core/classify/PasteboardMarker.h"
#include "tests/app/base/paste/PasterTesting.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace vanto;
using namespace vanto::testing;

namespace {

const ClipItem protectedItem{.content = ClipContent::secret({.maskedLabel = "•", .value = "hunter2"})};

class PasterSecretClearTest : public PasterTest {
public:
    PasterSecretClearTest() { monitor.start(); }
    void outsideCopy(std::vector<Pasteboard::Representation> content) { pasteboard.copy(std::move(content)); }
    void stage(const ClipItem& item) {
        bool staged = false;
        paster.stage(item, {}, [&](bool written) { staged = written; });
        ASSERT_TRUE(staged);
    }
};

struct Case {
    const char* name;
    std::function<void(PasterSecretClearTest&)> arrange;
    // Whether the clipboard is emptied; otherwise it keeps what it holds.
    bool isCleared;
};

const std::vector<Case> cases = {
    {"a pasted protected item",
     [](PasterSecretClearTest& t) { ASSERT_TRUE(t.pasted(protectedItem, t.toDestination())); }, true},
    {"a copied protected item", [](PasterSecretClearTest& t) { ASSERT_TRUE(t.copied(protectedItem)); }, true},
    // Staged items wait for the user's paste and are not cleared after their lifetime; a lock takes them all the same.
    {"a staged protected item", [](PasterSecretClearTest& t) { t.stage(protectedItem); }, true},
    {"a protected item another program copied over",
     [](PasterSecretClearTest& t) {
         ASSERT_TRUE(t.copied(protectedItem));
         t.outsideCopy({textRepresentation("UTF8_STRING", "mine")});
     },
     false},
    {"a protected item a paste of ours replaced",
     [](PasterSecretClearTest& t) {
         ASSERT_TRUE(t.copied(protectedItem));
         ASSERT_TRUE(t.pasted(plainItem("plain"), t.toDestination()));
     },
     false},
    {"another program's protected copy",
     [](PasterSecretClearTest& t) {
         t.outsideCopy(
             {textRepresentation("UTF8_STRING", "hunter3"), {std::string(PasteboardMarker::concealed), Bytes{}}});
     },
     false},
};

TEST_F(PasterSecretClearTest, TakesOnlyAProtectedItemOfOursThatStillStandsThere) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        // Outside copies are recorded before the clear is asked for.
        time.advance(PasteboardMonitor::interval);
        const std::vector<Pasteboard::Representation> before = pasteboard.content();
        const std::size_t items = history.items().size();

        paster.clearProtectedItem();
        time.advance(PasteboardMonitor::interval);
        if (c.isCleared) {
            EXPECT_TRUE(pasteboard.content().empty());
            // Our own clear: the monitor records nothing and nobody counts as having copied.
            EXPECT_FALSE(paster.someoneCopiedSinceLastWrite());
        } else {
            EXPECT_EQ(pasteboard.content(), before);
        }
        EXPECT_EQ(history.items().size(), items);
    }
}

// A protected item whose write comes after the request (its paste waits for a clipboard read still under way) is
// taken too.
TEST_F(PasterSecretClearTest, TakesAProtectedItemWrittenByAnOperationAskedForBefore) {
    pasteboard.holdsReads = true;
    outsideCopy({textRepresentation("UTF8_STRING", "being read")});
    time.advance(PasteboardMonitor::interval);
    ASSERT_EQ(pasteboard.heldReadCount(), 1u);
    std::optional<PasteReport> report;
    paster.paste(protectedItem, toDestination(), [&](PasteReport result) { report = result; });
    paster.clearProtectedItem();
    EXPECT_TRUE(pasteboard.writes.empty());

    pasteboard.finishReads();
    for (int step = 0; step < 500 && !report; ++step) time.advance(Seconds(0.01));
    ASSERT_TRUE(report);
    ASSERT_EQ(pasteboard.writes.size(), 1u);
    EXPECT_TRUE(pasteboard.content().empty());
}

}  // namespace
