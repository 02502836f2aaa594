#pragma once

#include "core/store/StorageBreakdown.h"

#include <QImage>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace vanto::testing {

// The offscreen application of the settings tests, made before any test (DejaVu Sans as the system font, so
// that sizes and pictures do not depend on the machine).
void ensureApplication();

// The window drawn at scale 1, kept under the build folder (settings-png/<name>.png) for a person to look at.
QImage renderAndSave(QWidget& window, const QString& name);

// A breakdown of these segments.
inline StorageBreakdown breakdown(std::vector<StorageBreakdown::Segment> segments) {
    StorageBreakdown storage;
    storage.segments = std::move(segments);
    return storage;
}

// A pane whose natural height is given (the x11 tests use it too, on their own application).
inline QWidget* paneOfHeight(int height) {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(10, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
    return pane;
}

}  // namespace vanto::testing
