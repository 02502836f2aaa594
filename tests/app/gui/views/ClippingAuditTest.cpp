// Every view of the panel at its two real widths (standard and large), with the Linux key names: each text fits
// the rectangle it is drawn in, or is cut on purpose (an eliding line). A table of views and their states.
#include "app/gui/views/PopoverView.h"
#include "app/gui/views/list/SelectionBar.h"
#include "app/gui/views/notices/BannerView.h"
#include "app/gui/views/overlays/ShortcutOverlay.h"
#include "app/gui/views/parts/TextBlock.h"
#include "platform/fake/FakeDiskUsageAnalyzer.h"
#include "tests/app/ClippingAudit.h"
#include "tests/app/gui/views/PopoverViewTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <QApplication>

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The panel's root at a preset, as the view tests open it.
class ClippingAuditTest : public PopoverViewTest {};

TEST_F(ClippingAuditTest, EveryPanelViewFitsAtBothWidths) {
    struct State {
        const char* name;
        std::function<void()> setUp;
    };
    const std::vector<State> states = {
        {"empty history", [] {}},
        {"a dozen rows",
         [this] {
             std::vector<ClipItem> items;
             for (int i = 1; i <= 12; ++i) items.push_back(textItem("Row number " + std::to_string(i)));
             add(items);
         }},
        {"Shift held on a row", [this] { model->setHeldKey(PopoverModel::HeldKey::shift); }},
        {"Ctrl held on the rows", [this] { model->setHeldKey(PopoverModel::HeldKey::command); }},
        {"all picked",
         [this] {
             model->setHeldKey(std::nullopt);
             model->selectAll();
         }},
        {"all picked with Ctrl held", [this] { model->setHeldKey(PopoverModel::HeldKey::command); }},
        {"history file locked", [this] { history.setStoreWait(ClipHistory::StoreWait::fileLocked); }},
        {"copies unsaved at the last quit",
         [this] {
             history.setStoreWait(ClipHistory::StoreWait::none);
             defaults.set(ClipHistory::unsavedCopiesKey, DefaultsValue{std::int64_t{12}});
             history.takeUnwritten(defaults);
         }},
    };
    for (const PopoverMetrics& metrics : {PopoverMetrics::standard(), PopoverMetrics::large()}) {
        history.clear();
        history.setStoreWait(ClipHistory::StoreWait::none);
        history.dismissUnsavedAtLastQuit();
        settleHistory();
        open(metrics);
        for (const State& state : states) {
            const QString name =
                QStringLiteral("audit-%1-%2").arg(int(metrics.panelWidth)).arg(QString::fromUtf8(state.name));
            SCOPED_TRACE(name.toStdString());
            state.setUp();
            settle();
            view->refresh();
            QCoreApplication::processEvents();
            EXPECT_EQ(clippedTexts(*view), std::vector<std::string>{});
            save(render(*view, 2), QString(name).replace(' ', '-'));
        }
    }
}

// The other manager's banner wraps to three lines at the standard width. With the strip, many rows and all of them
// picked, the list leaves the banner the room it takes, so the selection bar stays inside the panel's maximum height.
TEST_F(ClippingAuditTest, ATallBannerLeavesTheSelectionBarInsideThePanel) {
    std::vector<ClipItem> items = {imageItem("Photo 1"), imageItem("Photo 2")};
    for (int i = 1; i <= 40; ++i) items.push_back(textItem("Row number " + std::to_string(i)));
    add(items);
    otherManagers.applications = {{.bundleID = "org.example.Clipper", .name = "Clipper"}};
    FakeDiskUsageAnalyzer diskUsage;
    for (const PopoverMetrics& metrics : {PopoverMetrics::standard(), PopoverMetrics::large()}) {
        SCOPED_TRACE(metrics.panelWidth);
        open(metrics, {.clock = &time, .scheduler = &time, .diskUsage = &diskUsage});
        model->otherManagerNotice().setManager(otherManagers.running({}));
        model->selectAll();
        settle();
        view->refresh();
        ASSERT_TRUE(view->banner() && view->banner()->isVisible());
        ASSERT_TRUE(view->mediaStrip() && view->selectionBar());
        const QRect bar = view->selectionBar()->geometry();
        EXPECT_LE(bar.bottom() + 1 + Theme::panelPadding, metrics.maxHeight);
        EXPECT_LE(view->height(), metrics.maxHeight);
        EXPECT_EQ(clippedTexts(*view), std::vector<std::string>{});
        save(render(*view, 2), QStringLiteral("audit-%1-banner-and-picks").arg(int(metrics.panelWidth)));
    }
}

// The shortcut sheet is 620 wide at every panel size. Each column's keys take that column's widest keys; a label
// takes a second line only when it is wider than what they leave, and never a third.
TEST_F(ClippingAuditTest, TheShortcutSheetFitsItsLabels) {
    ShortcutOverlay sheet(settings, [] {});
    sheet.resize(sheet.sizeHint());
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(clippedTexts(sheet), std::vector<std::string>{});
    for (const TextBlock* label : sheet.findChildren<TextBlock*>()) {
        if (!label->hasHeightForWidth() || label->shownLines().size() == 1) continue;
        EXPECT_GT(label->naturalWidth(), label->width()) << label->text().toStdString();
        EXPECT_EQ(label->shownLines().size(), 2) << label->text().toStdString();
    }
    save(render(sheet, 2), QStringLiteral("audit-shortcut-sheet"));
}

}  // namespace
