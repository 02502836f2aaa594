// The panel's root in a real X11 window: the pointer and the keys come from the X server (xdotool), so focus,
// typing and the suggestion list's stacking are those a person meets.
#include "app/gui/views/PopoverView.h"
#include "app/gui/views/list/CappedScrollList.h"
#include "app/gui/views/search/SearchField.h"
#include "app/gui/views/search/SearchTextField.h"
#include "app/gui/views/search/TagSuggestionList.h"
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

namespace {

class PopoverViewX11Test : public PopoverTest {
protected:
    static constexpr int deadlineMs = 10000;

    static void SetUpTestSuite() { ensureApplication(); }
    void TearDown() override { view.reset(); }

    void open() {
        Placement placement;
        placement.maxHeight = 620;
        model = std::make_unique<PopoverModel>(
            history, settings, placement,
            PopoverModel::Services{time, announcer, runner, time, beeper, otherManagers, temporaryFiles});
        model->setActions(&actions);
        view = std::make_unique<PopoverView>(*model);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), deadlineMs));
        settle();
    }

    void settle() {
        for (int round = 0; round < 4; ++round) {
            runner.releaseAll();
            QCoreApplication::processEvents();
        }
    }

    // Waits, serving searches and events, until the condition holds or the deadline passes.
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                settle();
                return condition();
            },
            deadlineMs);
    }

    static void xdotool(const QStringList& arguments) { ASSERT_EQ(QProcess::execute("xdotool", arguments), 0); }

    void clickAt(QWidget& widget, QPoint point) {
        const QPoint global = widget.mapToGlobal(point);
        xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    }

    std::unique_ptr<PopoverView> view;
};

TEST_F(PopoverViewX11Test, AClickGivesTheFieldFocusAndTheSuggestionListTakesClicksOverTheRows) {
    std::vector<ClipItem> items;
    // Notes that keep matching while "#" is typed after "no".
    for (int i = 0; i < 8; ++i) items.push_back(textItem("note #" + std::to_string(i)));
    items.push_back(linkItem("https://example.com"));
    items.push_back(colorItem("#ff0000"));
    add(items);
    open();
    SearchTextField& field = view->searchField().textField();
    ASSERT_TRUE(view->list());
    // Activating the window does not focus the field.
    EXPECT_FALSE(field.hasFocus());
    EXPECT_FALSE(model->isSearchFocused());

    clickAt(field, {10, field.height() / 2});
    ASSERT_TRUE(waitFor([&] { return field.hasFocus() && model->isSearchFocused(); }));
    xdotool({"type", "--delay", "20", "no"});
    ASSERT_TRUE(waitFor([&] { return model->query() == "no"; }));

    xdotool({"type", "--delay", "20", " #"});
    ASSERT_TRUE(waitFor([&] { return view->suggestionList().isVisible() && !view->suggestionList().rows().empty(); }));
    TagSuggestionList& list = view->suggestionList();
    std::vector<TagSuggestionRow*> rows = list.rows();
    ASSERT_GE(rows.size(), 2u);
    // The list lies over the rows: the pointer meets it there, not the row beneath.
    const QPoint secondRow = rows[1]->rect().center();
    ASSERT_TRUE(view->list());
    ASSERT_TRUE(view->list()->geometry().contains(rows[1]->mapTo(view.get(), secondRow)));
    EXPECT_EQ(QApplication::widgetAt(rows[1]->mapToGlobal(secondRow)), rows[1]);

    const SearchToken chosen = rows[1]->suggestion().token;
    clickAt(*rows[1], secondRow);
    ASSERT_TRUE(waitFor([&] { return !model->searchTokens().empty(); }));
    EXPECT_EQ(model->searchTokens().back(), chosen);
    EXPECT_EQ(model->query(), "no ");
    // It fades out.
    EXPECT_TRUE(waitFor([&] { return !list.isVisible(); }));
}

}  // namespace
