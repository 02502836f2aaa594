// The application's announcement channel over the recording fake: only the installed announcer speaks, and only
// while it listens.
#include "app/base/words/Announcement.h"
#include "platform/fake/FakeAnnouncer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

using namespace vanto;

namespace {

// Left alive at exit: a QApplication destroyed among the static objects crashes.
QApplication& application() {
    static int argc = 1;
    static char name[] = "test_app_words";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(Announcement, GoesThroughTheInstalledAnnouncerOnly) {
    application();
    QWidget window;
    EXPECT_FALSE(Announcement::isListening());
    Announcement::post("Before", Announcer::mediumPriority, nullptr);

    FakeAnnouncer fake;
    Announcement::install(&fake);
    fake.listening = false;
    EXPECT_FALSE(Announcement::isListening());
    Announcement::post("Unheard");
    fake.listening = true;
    EXPECT_TRUE(Announcement::isListening());
    Announcement::post("Deleted", Announcer::highPriority);
    Announcement::post("Deleted", Announcer::highPriority);
    Announcement::post("Nothing copied yet", Announcer::mediumPriority, &window);
    Announcement::install(nullptr);
    Announcement::post("After");

    EXPECT_EQ(fake.posts,
              (std::vector<FakeAnnouncer::Post>{{"Deleted", Announcer::highPriority, nullptr},
                                                {"Deleted", Announcer::highPriority, nullptr},
                                                {"Nothing copied yet", Announcer::mediumPriority, &window}}));
    EXPECT_FALSE(Announcement::isListening());
}

}  // namespace
