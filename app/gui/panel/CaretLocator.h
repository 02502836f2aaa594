#pragma once

#include "app/gui/windowing/AccessibleUnits.h"
#include "app/gui/windowing/ScreenSpace.h"
#include "core/support/Clock.h"
#include "platform/TextAccessibility.h"

#include <QRectF>

#include <cstdint>
#include <optional>

namespace vanto {

class AccessibilityPermission;
class Screens;
class Workspace;

// Finds the text caret of the frontmost application through the accessibility service, and keeps it only when it
// looks like a caret that lies on a screen and inside the focused element and its window. The answer for a
// selection (or a wide character) is a zero-width line at its leading edge. A caret right after a line break begins
// the next line: at the leading edge of the character after it, else (at the end of the text) below the break at
// the field's leading edge. A field with no character to measure (an empty editor) answers with its first line's
// leading edge instead, which is where its caret stands, rather than the pointer, which may lie over another window.
//
// The application reports in units of its own, device pixels unless its toolkit is scaled: they are learnt from its
// window (AccessibleUnits), and a caret whose units cannot be learnt is not believed.
//
// The other application answers on its own main thread, and this one waits: each request gets at most callLimit
// and the whole search at most `deadline`, after which the panel goes to the pointer. No application is asked to
// switch its accessibility on. Main thread only.
class CaretLocator {
public:
    static constexpr Seconds callLimit{0.25};
    static constexpr Seconds deadline{0.5};
    // Shape checks, in logical pixels.
    static constexpr qreal maximumHeight = 200;
    static constexpr qreal maximumCaretWidth = 8;
    // How far a caret may lie outside the focused element's and window's frames (some report stale bounds).
    static constexpr qreal frameTolerance = 4;
    // The height of a field's first line, where a field stands for its caret: a line of text at the usual sizes.
    static constexpr qreal fieldLineHeight = 20;

    // The outside services; all must outlive the locator.
    struct Services {
        TextAccessibility& accessibility;
        Workspace& workspace;
        AccessibilityPermission& permission;
        // The active window's geometry on the X server.
        Screens& screens;
        Clock& clock;
        // This application's process: never asked, it would wait for its own answer.
        std::int64_t ownProcess = 0;
    };

    explicit CaretLocator(Services services);

    // The caret rectangle in placement coordinates; none without permission, a frontmost application, a believable
    // rectangle, or an answer in time. `rightToLeft`: the application's layout direction.
    std::optional<QRectF> caretRect(const ScreenSpace& space, bool rightToLeft);

    // A rectangle as the application reported it (device pixels) in placement coordinates, when it has the shape of
    // a caret (a wider one collapsed to its leading edge) and touches a screen.
    static std::optional<QRectF> validated(const QRectF& device, const ScreenSpace& space, bool rightToLeft);
    // A zero-width line at the leading edge of a field's frame (device pixels), from its top down one line at most,
    // in placement coordinates, when it touches a screen.
    static std::optional<QRectF> firstLine(const QRectF& deviceFrame, const ScreenSpace& space, bool rightToLeft);

private:
    // The units in which the reported window has the shape of the active one, without the window manager's
    // decorations or else with them.
    std::optional<AccessibleUnits> unitsOf(const QRectF& reportedWindow) const;
    static bool isLineBreak(const QString& character);

    Services m_services;
};

}  // namespace vanto
