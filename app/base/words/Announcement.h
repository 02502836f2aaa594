#pragma once

#include "platform/Announcer.h"

#include <QString>

class QWidget;

// The application's one channel of spoken feedback for a screen reader. Main thread only.
namespace vanto::Announcement {

// The announcer every post goes through: the delegate installs the Linux one at start-up and removes it (null)
// before destroying it; tests install a FakeAnnouncer. With none installed nothing is spoken.
void install(Announcer* announcer);

// A screen reader is running now. Read it only to skip work that serves the screen reader alone; post() itself
// returns at once when none runs.
bool isListening();

// Speaks the text once, at once, on behalf of the window (else the active window): no queue, no merging.
// Priority: Announcer::mediumPriority for ordinary news, Announcer::highPriority for urgent news.
void post(const QString& text, int priority = Announcer::mediumPriority, QWidget* element = nullptr);

}  // namespace vanto::Announcement
