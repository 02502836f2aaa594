#include "tests/app/base/lifecycle/LifecycleTesting.h"

#include <QGuiApplication>

namespace vanto::testing {

void ensureApplication() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_app_lifecycle";
    static char* argv[] = {name, nullptr};
    // Never destroyed: as a static it would be torn down after Qt's own global objects that its clean-up uses.
    new QGuiApplication(argc, argv);
}

}  // namespace vanto::testing
