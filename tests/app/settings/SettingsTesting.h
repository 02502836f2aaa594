#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace vanto::testing {

// The offscreen application of the settings tests, made before any test (DejaVu Sans as the system font, so
// that sizes and pictures do not depend on the machine).
void ensureApplication();

// The window drawn at scale 1, kept under the build folder (settings-png/<name>.png) for a person to look at.
QImage renderAndSave(QWidget& window, const QString& name);

}  // namespace vanto::testing
