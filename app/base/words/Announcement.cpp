#include "app/base/words/Announcement.h"

namespace vanto::Announcement {

namespace {
Announcer* installed = nullptr;
}

void install(Announcer* announcer) {
    installed = announcer;
}

bool isListening() {
    return installed && installed->isListening();
}

void post(const QString& text, int priority, QWidget* element) {
    if (installed) installed->post(text, priority, element);
}

}  // namespace vanto::Announcement
