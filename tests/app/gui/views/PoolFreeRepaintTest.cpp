// A keystroke's repaint of the real panel (its root view in its translucent surface, offscreen, over a list taller
// than the raster engine's threshold) never hands a fill to Qt's global thread pool, whose wait would stall the
// keystroke (see ImageBands).
#include "app/gui/look/PanelSurface.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/PopoverView.h"
#include "tests/app/gui/views/PopoverViewTesting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The ids of this process's thread-pool threads: Qt names each "Thread (pooled)".
std::set<QString> pooledThreadIds() {
    std::set<QString> ids;
    for (const QString& id : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/self/task/" + id + "/comm");
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)") ids.insert(id);
    }
    return ids;
}

class PoolFreeRepaintTest : public PopoverViewTest {
protected:
    void TearDown() override {
        surface.reset();
        PopoverViewTest::TearDown();
    }

    // The panel as the controller shows it: the view inside its surface, a window of its own.
    void openInSurface() {
        open();
        surface = std::make_unique<PanelSurface>(Theme::panelRadius);
        surface->makeTranslucent();
        surface->setContent(view.release());
        surface->show();
        settle();
    }
    PopoverView& panelView() { return *static_cast<PopoverView*>(surface->content()); }

    // The pool threads that `step` started. Waiting for the pool ends its idle threads, so that a task started
    // during the step needs a thread of its own; it outlives the step (threads idle 30 s before they end).
    std::set<QString> poolThreadsStartedBy(const std::function<void()>& step) {
        QThreadPool::globalInstance()->waitForDone();
        const std::set<QString> before = pooledThreadIds();
        step();
        std::set<QString> started;
        for (const QString& id : pooledThreadIds())
            if (!before.contains(id)) started.insert(id);
        return started;
    }

    std::unique_ptr<PanelSurface> surface;
};

TEST_F(PoolFreeRepaintTest, AKeystrokesRepaintStartsNoPoolThread) {
    std::vector<ClipItem> items;
    for (int i = 0; i < 60; ++i) items.push_back(textItem("invoice " + std::to_string(i) + " for the quarter"));
    add(items);
    openInSurface();
    // A list far taller than the threshold, with its scroll bar, lies under the keystroke's repaint.
    ASSERT_GT(panelView().height(), 300);

    // A fill the engine splits is seen: the check can fail.
    EXPECT_FALSE(poolThreadsStartedBy([] {
                     QImage tall(64, 400, QImage::Format_ARGB32_Premultiplied);
                     tall.fill(Qt::white);
                     QPainter painter(&tall);
                     painter.fillRect(tall.rect(), QColor(0, 0, 0, 128));
                 }).empty());

    // The query narrows the list, widens it again and empties; each change repaints the rows and the scroll bar.
    for (const char* key : {"i", "n", "v", "9"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(poolThreadsStartedBy([&] {
                        QTest::keyClick(&panelView().searchField().textField(), key[0]);
                        settle();
                    }).empty());
    }
    for (int erase = 0; erase < 4; ++erase) {
        SCOPED_TRACE(erase);
        EXPECT_TRUE(poolThreadsStartedBy([&] {
                        QTest::keyClick(&panelView().searchField().textField(), Qt::Key_Backspace);
                        settle();
                    }).empty());
    }
}

}  // namespace
