#include "app/gui/windowing/AccessibleUnits.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vanto;

namespace {

// A window's extents as applications report them over AT-SPI, against the X window's geometry in device pixels
// (without and with the window manager's decorations of 1, 20, 1 and 5 pixels): the figures are those the editor
// and the terminal gave on the test display.
TEST(AccessibleUnits, LearntFromTheWindowsShape) {
    const struct {
        const char* name;
        QRectF reported;
        std::vector<QRectF> device;
        std::optional<qreal> scale;
        // A rectangle the application reported, and where it lies in device pixels.
        QRectF probe;
        QRectF onDevice;
    } cases[] = {
        {"a Qt editor unscaled: device pixels",
         {201, 320, 500, 300},
         {{201, 320, 500, 300}, {200, 300, 502, 325}},
         1,
         {270, 321, 0, 14},
         {270, 321, 0, 14}},
        {"a Qt editor at QT_SCALE_FACTOR=2: its own logical pixels",
         {201, 310, 500, 22},
         {{401, 620, 1000, 44}, {400, 600, 1002, 69}},
         2,
         {261, 310, 5, 14},
         {521, 620, 10, 28}},
        {"Qt at 1.5", {100, 100, 400, 300}, {{150, 150, 600, 450}}, 1.5, {110, 120, 2, 10}, {165, 180, 3, 15}},
        {"a GTK terminal reports its decorations too",
         {631, 309, 658, 461},
         {{632, 329, 656, 436}, {631, 309, 658, 461}},
         1,
         {632, 355, 8, 17},
         {632, 355, 8, 17}},
        {"a GTK terminal at GDK_SCALE=2, its decorations rounded",
         {151, 45, 658, 449},
         {{304, 111, 1312, 872}, {303, 91, 1314, 897}},
         2,
         {152, 81, 8, 17},
         {304, 163, 16, 34}},
        {"another window's shape", {0, 0, 300, 300}, {{0, 0, 1000, 600}}, std::nullopt, {}, {}},
        {"no X window", {0, 0, 300, 300}, {}, std::nullopt, {}, {}},
        {"an empty window", {10, 10, 0, 0}, {{0, 0, 1000, 600}}, std::nullopt, {}, {}},
        {"ten device pixels a unit: beyond belief", {0, 0, 100, 60}, {{0, 0, 1000, 600}}, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        const std::optional<AccessibleUnits> units = AccessibleUnits::learn(c.reported, c.device);
        ASSERT_EQ(units.has_value(), c.scale.has_value()) << c.name;
        if (!units) continue;
        EXPECT_NEAR(units->scale(), *c.scale, 0.01) << c.name;
        const QRectF onDevice = units->toDevice(c.probe);
        EXPECT_NEAR(onDevice.x(), c.onDevice.x(), 2) << c.name;
        EXPECT_NEAR(onDevice.y(), c.onDevice.y(), 2) << c.name;
        EXPECT_NEAR(onDevice.width(), c.onDevice.width(), 0.1) << c.name;
        EXPECT_NEAR(onDevice.height(), c.onDevice.height(), 0.1) << c.name;
    }
}

}  // namespace
