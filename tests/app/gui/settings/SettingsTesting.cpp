#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLayout>
#include <QWidget>

namespace vanto::testing {

void ensureApplication() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_app_settings";
    static char* argv[] = {name, nullptr};
    // Never destroyed: as a static it would be torn down after Qt's own global objects that its clean-up uses.
    new QApplication(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
}

QImage renderAndSave(QWidget& window, const QString& name) {
    window.ensurePolished();
    if (QLayout* layout = window.layout()) layout->activate();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(window.palette().color(QPalette::Window));
    window.render(&image);
    const QString folder = QStringLiteral(VANTO_SETTINGS_PNG);
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
    return image;
}

namespace {

// The application exists before any fixture: the history fixture would otherwise make a plain core application.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ensureApplication(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

}  // namespace vanto::testing
