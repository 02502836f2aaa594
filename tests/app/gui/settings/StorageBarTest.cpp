// The storage bar's rules (names, sizes, colours, segment widths, the legend's rows) and pictures of it and of the
// panes.
#include "app/base/preferences/AppSettings.h"
#include "app/gui/look/Theme.h"
#include "app/gui/settings/FlowLayout.h"
#include "app/gui/settings/HistorySettings.h"
#include "app/gui/settings/SettingsPane.h"
#include "app/gui/settings/SettingsTabViewController.h"
#include "app/gui/settings/SettingsWindow.h"
#include "app/gui/settings/SettingsWindowController.h"
#include "app/gui/settings/StorageBar.h"
#include "tests/app/gui/settings/SettingsTesting.h"
#include "tests/app/gui/settings/SettingsWindowParts.h"

#include <gtest/gtest.h>
#include <QLabel>

using namespace vanto;
using namespace vanto::testing;

namespace {

using Category = StorageBreakdown::Category;

// Checks the storage bar from its arithmetic up to its pixels. Static functions turn byte counts
// into texts, colours and segment widths, and a flow layout turns entry sizes into rectangles, so
// both are compared with exact values and need no window. Then real bars are built to read their
// labels and legend, and to be rendered at set widths. The last test drives a whole settings
// window through its tabs, changing storage and rules on the way, so the order of its steps
// decides what each picture shows. The breakdown below is shared by the pictures; it totals
// 312,831,000 bytes, which is under the 500 MB limit.
const StorageBreakdown everyKind = breakdown({{Category::videos, 180'000'000},
                                              {Category::images, 95'400'000},
                                              {Category::files, 31'200'000},
                                              {Category::text, 4'800'000},
                                              {Category::code, 1'200'000},
                                              {Category::links, 230'000},
                                              {Category::colors, 1'000}});

TEST(StorageBar, NamesSizesAndColours) {
    EXPECT_EQ(StorageBar::name(Category::images), "Images");
    EXPECT_EQ(StorageBar::name(Category::colors), "Colors");
    // Zero has wording of its own, and a single byte takes the singular. Larger sizes use decimal
    // units with one decimal: 12,345,678 bytes are 12.3 million, so "12.3 MB".
    EXPECT_EQ(StorageBar::size(0), "Zero KB");
    EXPECT_EQ(StorageBar::size(1), "1 byte");
    EXPECT_EQ(StorageBar::size(12'345'678), "12.3 MB");
    EXPECT_EQ(StorageBar::totalText(0, HistoryLimits::maximumBytes), "Zero KB of 500 MB");
    // The total isn't capped at the limit: 612 MB stays readable as such beside "of 500 MB".
    EXPECT_EQ(StorageBar::totalText(612'000'000, HistoryLimits::maximumBytes), "612 MB of 500 MB");
    EXPECT_EQ(StorageBar::color(Category::videos, false), Theme::system(Theme::SystemColor::yellow, false));
    // Some kinds take a plain system colour while images take a named tint; the flag must reach
    // either source unchanged.
    EXPECT_EQ(StorageBar::color(Category::images, true), Theme::tint(u"images", true));
    EXPECT_EQ(StorageBar::color(Category::text, false), Theme::system(Theme::SystemColor::gray, false));
}

TEST(StorageBar, SegmentsTakeTheirShareOfTheLimitOrOfALargerTotal) {
    struct Case {
        const char* name;
        StorageBreakdown storage;
        std::vector<qreal> expected;
    };
    // Widths are bytes * 400 / max(limit, total). With the 500 MB limit, 250 MB gives 200 and 50
    // MB gives 40. With a total of 1,000 MB, 600 MB gives 240 and 400 MB gives 160, so the bar is
    // full but doesn't overflow. One byte would come to far less than a pixel and is raised to 2.
    const Case cases[] = {
        {"empty", {}, {}},
        {"1 byte still shows", breakdown({{Category::text, 1}}), {2}},
        {"shares of the limit", breakdown({{Category::videos, 250'000'000}, {Category::text, 50'000'000}}), {200, 40}},
        {"a total above the limit spans the bar",
         breakdown({{Category::videos, 600'000'000}, {Category::images, 400'000'000}}),
         {240, 160}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(StorageBar::segmentWidths(test.storage, HistoryLimits::maximumBytes, 400), test.expected)
            << test.name;
}

TEST(FlowLayout, BreaksRowsWhereTheNextEntryWouldPassTheWidth) {
    // 14 is the gap between entries in a row, 4 the gap between rows.
    const FlowLayout flow(14, 4);
    struct Case {
        const char* name;
        std::vector<QSize> sizes;
        std::optional<int> width;
        std::vector<QRect> expected;
        QSize extent;
    };
    // In the second-row case the third entry would start at 80 + 14 + 90 + 14 = 198 and end at
    // 248, past 200, so it wraps. Its y is 20 + 4 = 24, measured from the tallest entry above and
    // not from the last one. An entry of 300 can't fit in 200 but is still placed at full width,
    // so the extent may exceed the width asked for.
    const Case cases[] = {
        {"none", {}, 200, {}, {0, 0}},
        {"one row", {{80, 16}, {90, 20}}, 200, {{0, 0, 80, 16}, {94, 0, 90, 20}}, {184, 20}},
        {"a second row under the tallest entry",
         {{80, 16}, {90, 20}, {50, 16}},
         200,
         {{0, 0, 80, 16}, {94, 0, 90, 20}, {0, 24, 50, 16}},
         {184, 40}},
        {"an entry wider than the row alone on it",
         {{50, 16}, {300, 16}, {40, 16}},
         200,
         {{0, 0, 50, 16}, {0, 20, 300, 16}, {0, 40, 40, 16}},
         {300, 56}},
        {"an open width keeps one row",
         {{80, 16}, {90, 20}, {50, 16}},
         std::nullopt,
         {{0, 0, 80, 16}, {94, 0, 90, 20}, {198, 0, 50, 16}},
         {248, 20}},
    };
    for (const Case& test : cases) {
        const std::vector<QRect> rects = flow.place(test.sizes, test.width);
        EXPECT_EQ(rects, test.expected) << test.name;
        // The extent is the far corner of the placed rectangles, with no gap after the last entry
        // or row; an empty list gives a zero size.
        EXPECT_EQ(FlowLayout::extent(rects), test.extent) << test.name;
    }
}

TEST(StorageBar, TheLegendHasOneEntryPerSegmentAndNoneForAnEmptyHistory) {
    StorageBar bar;
    EXPECT_EQ(bar.totalLabel()->text(), "Zero KB of 500 MB");
    EXPECT_TRUE(bar.legend()->isHidden());

    bar.setStorage(breakdown({{Category::videos, 30'000'000}, {Category::images, 2'000'000}}));
    EXPECT_FALSE(bar.legend()->isHidden());
    QStringList entries;
    // The search covers all descendants of the legend, so the comparison also fails if an entry
    // gains a child widget of its own.
    for (const QWidget* entry : bar.legend()->findChildren<QWidget*>()) entries << entry->accessibleName();
    EXPECT_EQ(entries, (QStringList{"Videos, 30 MB", "Images, 2 MB"}));
    EXPECT_EQ(bar.totalLabel()->text(), "32 MB of 500 MB");
}

TEST(StorageBar, Pictures) {
    const struct {
        const char* name;
        StorageBreakdown storage;
        int width;
    } pictures[] = {
        {"storage-bar-empty", {}, 500},
        {"storage-bar-every-kind", everyKind, 500},
        {"storage-bar-wrapping-legend", everyKind, 260},
        {"storage-bar-over-the-limit",
         breakdown({{Category::videos, 420'000'000}, {Category::images, 190'000'000}, {Category::text, 2'000}}), 500},
    };
    for (const auto& picture : pictures) {
        StorageBar bar(picture.storage);
        bar.setFixedWidth(picture.width);
        // The bar stands in no layout here, so its height has to be asked for by hand; it depends
        // on the width because the legend wraps.
        bar.resize(picture.width, bar.heightForWidth(picture.width));
        const QImage image = renderAndSave(bar, picture.name);
        EXPECT_FALSE(image.isNull());
    }
    // The wrapping legend takes more rows than the wide one.
    StorageBar wide(everyKind);
    StorageBar narrow(everyKind);
    EXPECT_GT(narrow.heightForWidth(260), wide.heightForWidth(500));
}

TEST(SettingsWindowPictures, EachPane) {
    SettingsWindowParts parts;
    SettingsWindowController& controller = parts.controller;
    controller.show();
    SettingsWindow& window = *controller.window();
    const char* names[] = {"settings-general", "settings-history", "settings-shortcuts", "settings-smart-paste",
                           "settings-privacy"};
    const auto select = [&](int index) {
        window.tabs().select(index);
        // Selecting a tab may start an animated resize. Jumping to its end gives the window its
        // final size at once; otherwise the picture could catch it halfway.
        if (auto* animation = window.tabs().resizeAnimation()) animation->setCurrentTime(animation->totalDuration());
    };
    // The names are looked up by tab index, so they must follow the tab order and there must be
    // one for each tab.
    for (int index = 0; index < window.tabs().count(); ++index) {
        select(index);
        renderAndSave(window, names[index]);
    }
    select(1);
    auto* pane = qobject_cast<HistorySettings*>(window.tabs().pane(1)->content());
    ASSERT_NE(pane, nullptr);
    pane->storageBar()->setStorage(everyKind);
    // The storage changed after the tab was selected, so the window has to be fitted again to the
    // pane's new height.
    window.tabs().fitWindowToSelectedTab();
    renderAndSave(window, "settings-history-full");

    // The rules are copied, changed and set as a whole, which keeps the other fields as they were.
    SmartPasteRules off = parts.settings.smartPasteRules();
    off.isOn = false;
    parts.settings.setSmartPasteRules(off);
    select(3);
    renderAndSave(window, "settings-smart-paste-off");
    window.close();
}

}  // namespace
