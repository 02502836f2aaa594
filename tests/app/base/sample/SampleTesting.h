#pragma once

#include "core/model/Bytes.h"
#include "core/model/ClipItem.h"

#include <QImage>
#include <QString>

#include <string>

namespace vanto::testing {

// Spans of time in seconds, as the sample histories date their items.
constexpr double minute = 60;
constexpr double hour = 3600;
constexpr double day = 86400;

// The offscreen application the sample tests render in. Call first.
void ensureApplication();
QImage decoded(const Bytes& data);
// Where an image for a person to look at is kept under the build folder: sample-png/<name>.png.
QString savedPath(const QString& name);
// How far before `now` the item counts as copied, in seconds.
double age(const ClipItem& item, Date now);

}  // namespace vanto::testing
