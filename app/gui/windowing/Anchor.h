#pragma once

#include "app/gui/windowing/ScreenLayout.h"

#include <QPointF>
#include <QRectF>

#include <variant>

namespace vanto {

// What the panel opens beside, in placement coordinates.
struct Anchor {
    // The text caret of the frontmost application.
    struct Caret {
        QRectF rect;
        friend bool operator==(const Caret&, const Caret&) = default;
    };
    struct Pointer {
        QPointF position;
        friend bool operator==(const Pointer&, const Pointer&) = default;
    };
    // The middle of a screen, when neither is known.
    struct ScreenCentre {
        ScreenFrame screen;
        friend bool operator==(const ScreenCentre&, const ScreenCentre&) = default;
    };

    std::variant<Caret, Pointer, ScreenCentre> value;

    static Anchor caret(const QRectF& rect) { return {Caret{rect}}; }
    static Anchor pointer(QPointF position) { return {Pointer{position}}; }
    static Anchor screenCentre(const ScreenFrame& screen) { return {ScreenCentre{screen}}; }

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

}  // namespace vanto
