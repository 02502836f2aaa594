#pragma once

#include "core/support/Log.h"

#include <QLoggingCategory>

namespace vanto::QtLogSink {

// Points core's Log at Qt's logging: one category per Log::Category ("app.vanto.Vanto.capture", …); error and
// fault lines are critical, default lines warnings, info lines info and debug lines debug. Info shows by default
// and debug is off until QT_LOGGING_RULES turns it on ("app.vanto.Vanto.*.debug=true").
void install();

// The Qt category of a Log category; made once, on first use, from any thread.
const QLoggingCategory& category(Log::Category category);

}  // namespace vanto::QtLogSink
