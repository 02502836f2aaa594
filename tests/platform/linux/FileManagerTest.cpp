// "Show in Files" asks the file manager on the test's private session bus to show the file.
#include "platform/linux/DBusFileManager.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTest>

using namespace vanto;

namespace {

// A file manager that records what it was asked to show.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    QString startupId;

public slots:
    void ShowItems(const QStringList& uris, const QString& startup) {
        shown = uris;
        startupId = startup;
    }
};

TEST(DBusFileManager, AsksTheFileManagerToShowTheFile) {
    vanto::testing::platformApplication();
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "file-manager");
    RecordingFileManager recorder;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &recorder, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

    DBusFileManager fileManager;
    bool done = false;
    fileManager.showItem("/home/user/My Apps/vanto", [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_EQ(recorder.shown, QStringList{"file:///home/user/My%20Apps/vanto"});
    EXPECT_EQ(recorder.startupId, "");
}

}  // namespace

#include "FileManagerTest.moc"
