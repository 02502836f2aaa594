#pragma once

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <optional>
#include <vector>

namespace vanto {

// A screen in placement coordinates (origin at the bottom-left corner of the primary screen, y growing upward).
struct ScreenFrame {
    QRectF frame;
    // Without the desktop's panels and docks.
    QRectF visibleFrame;

    friend bool operator==(const ScreenFrame&, const ScreenFrame&) = default;
};

// The screens as placement sees them.
struct ScreenLayout {
    // The primary screen first.
    std::vector<ScreenFrame> screens;
    // The screen of the active window.
    std::optional<std::size_t> mainIndex;

    // The main screen, else the first; none without screens.
    const ScreenFrame* mainScreen() const {
        if (mainIndex && *mainIndex < screens.size()) return &screens[*mainIndex];
        return screens.empty() ? nullptr : &screens.front();
    }

    // The first screen whose frame holds the point; none when no screen does.
    const ScreenFrame* screenContaining(QPointF point) const {
        for (const ScreenFrame& screen : screens)
            if (contains(screen.frame, point)) return &screen;
        return nullptr;
    }

    // The first screen whose frame holds the point, else the main screen; none without screens.
    const ScreenFrame* screenAt(QPointF point) const {
        const ScreenFrame* screen = screenContaining(point);
        return screen ? screen : mainScreen();
    }

    // Left and bottom edges inside, right and top edges outside: a point on the border of two screens lies on one.
    static bool contains(const QRectF& rect, QPointF point) {
        return point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() >= rect.y() &&
               point.y() < rect.y() + rect.height();
    }
};

}  // namespace vanto
