// The keyring watcher sees the test keyring lock and unlock (through its password, without a prompt).
#include "platform/linux/SecretServiceWatcher.h"
#include "tests/platform/linux/SecretServiceControl.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

namespace {

TEST(SecretServiceWatcher, ReportsTheCollectionLockingAndUnlockingUntilStopped) {
    static int argc = 1;
    static char name[] = "test_platform_keyring_watcher";
    static char* argv[] = {name, nullptr};
    // Never destroyed: taken down at the end of the test, it raced Qt's bus thread, which then leaked at exit.
    static auto* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);

    SecretServiceControl keyring;
    SecretServiceWatcher watcher;
    int changes = 0;
    watcher.start([&] { ++changes; });

    ASSERT_TRUE(keyring.lock());
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 10000));
    changes = 0;
    ASSERT_EQ(keyring.unlock(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 10000));

    // A stopped watcher hears nothing, while one still watching hears the next lock.
    watcher.stop();
    changes = 0;
    SecretServiceWatcher later;
    int laterChanges = 0;
    later.start([&] { ++laterChanges; });
    ASSERT_TRUE(keyring.lock());
    ASSERT_TRUE(QTest::qWaitFor([&] { return laterChanges > 0; }, 10000));
    EXPECT_EQ(changes, 0);
}

}  // namespace
