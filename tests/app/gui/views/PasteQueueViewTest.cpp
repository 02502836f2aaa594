// The Paste-in-Order panel: queued titles, row marks, the header count, the done state; PNGs running and done.
#include "app/gui/views/PasteQueueView.h"
#include "app/gui/views/parts/TextBlock.h"
#include "core/model/ClipContent.h"
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QApplication>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Tests the paste queue's panel against a state object that the tests fill by hand. Titles come
// from a static function over an item and the text overrides, so they are checked without a
// widget. The other test gives the state a sequence, builds a view on it, and later marks the same
// state as done to see the open view switch over.
class PasteQueueViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    static void shoot(QWidget& view, const QString& name) {
        // Nothing lays out a bare top-level view, so it takes its preferred size first; the
        // pending events are then handled so that the picture shows the settled layout.
        view.adjustSize();
        view.show();
        QApplication::processEvents();
        save(render(view, 2), name + QStringLiteral("@2x"));
    }
};

TEST_F(PasteQueueViewTest, TitlesPreferTheOverrideThenTheColourAsCopied) {
    const ClipItem copiedColor = colorItem("rgb(255, 0, 0)");
    ClipItem bareColor = colorItem("#00ff00");
    // Replaces the content with a bare colour that has no copied text. Its title must then be
    // written from the value: 0, 0, 255 becomes "#0000FF".
    bareColor.content = ClipContent::color(ColorValue::fromRGB8(0, 0, 255));
    const ClipItem text = textItem("plain words");
    // An override is folded into one line: its line breaks become single spaces, and blank lines
    // and outer breaks vanish. A copied colour keeps its own spelling, such as "rgb(255, 0, 0)".
    const struct {
        const ClipItem& item;
        std::optional<std::string> override;
        const char* title;
    } cases[] = {
        {text, std::nullopt, "plain words"},
        {text, "\nfirst line\n\nsecond\n", "first line second"},
        // An override wins even for a colour.
        {copiedColor, "#FF0000", "#FF0000"},
        {copiedColor, std::nullopt, "rgb(255, 0, 0)"},
        {bareColor, std::nullopt, "#0000FF"},
    };
    for (const auto& c : cases) {
        PasteQueueState::TextOverrides overrides;
        // Overrides are keyed by the item's id; an item without an entry falls back to its own
        // title.
        if (c.override) overrides[c.item.id] = *c.override;
        EXPECT_EQ(PasteQueueView::title(c.item, overrides).toStdString(), c.title) << c.item.title();
    }
}

TEST_F(PasteQueueViewTest, HeaderCountsFromTheNextItemAndDoneMarksEveryRow) {
    using Status = PasteQueueView::Status;
    PasteQueueState state;
    PasteSequence<ClipItem> sequence({textItem("one"), textItem("two"), colorItem("#336699"), textItem("four"),
                                      textItem("a title long enough to be cut at the end of its row")});
    // One item is already pasted, so the second is next and the header reads "2 of 5": the
    // position is the pasted count plus one.
    sequence.pastedCount = 1;
    state.setSequence(sequence);
    int stops = 0;
    PasteQueueView view(state, [&] { ++stops; });
    shoot(view, QStringLiteral("paste-queue-running"));
    EXPECT_EQ(view.width(), 260);
    EXPECT_EQ(view.headerText().text().toStdString(), "Pasting in Order · 2 of 5");
    EXPECT_TRUE(view.doneLabel().isHidden());
    EXPECT_FALSE(view.hintText().isHidden());
    EXPECT_EQ(view.hintText().text().toStdString(), "Ctrl+V pastes the next · Esc stops");
    std::vector<std::string> labels;
    for (QWidget* row : view.rows()) labels.push_back(row->accessibleName().toStdString());
    // A row's spoken name joins its position, title and status, so the status doesn't rest on the
    // mark alone. The long title is spoken in full although the row cuts it.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"1, one, pasted", "2, two, next", "3, #336699, waiting", "4, four, waiting",
                                        "5, a title long enough to be cut at the end of its row, waiting"}));
    // The long title must not wrap and make its row taller.
    EXPECT_EQ(view.rows()[4]->height(), int(PasteQueueView::rowHeight));

    state.setIsDone(true);
    shoot(view, QStringLiteral("paste-queue-done"));
    // The pasted count is still 1, so it is the done flag that turns the waiting rows into pasted
    // ones.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(PasteQueueView::status(state, i), Status::pasted) << i;
    EXPECT_TRUE(view.headerText().isHidden());
    EXPECT_FALSE(view.doneLabel().isHidden());
    EXPECT_TRUE(view.hintText().isHidden());
    // The stop button stays when the queue is done, while the hint about pasting the next item
    // goes.
    EXPECT_FALSE(view.stopButton().isHidden());
}

}  // namespace
