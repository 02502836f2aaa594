// Each onboarding page at the window's width and the guide's two forms, with the Linux key names and the longest hot
// key: every text fits where it is drawn. A table of pages and their states.
#include "app/base/words/Texts.h"
#include "app/gui/onboarding/PermissionGuide.h"
#include "core/settings/ModifierFlags.h"
#include "tests/app/ClippingAudit.h"
#include "tests/app/gui/onboarding/OnboardingTesting.h"

#include <QApplication>
#include <QDir>

using namespace vanto;
using namespace vanto::testing;

namespace {

using Step = OnboardingWindowController::Step;

class OnboardingClippingAuditTest : public OnboardingTest {
protected:
    OnboardingClippingAuditTest() {
        QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
        QDir().mkpath(VANTO_ONBOARDING_PNG);
    }
    ~OnboardingClippingAuditTest() override { QApplication::setFont(previousFont); }

    static void save(QWidget& window, const QString& name) {
        EXPECT_TRUE(window.grab().save(QStringLiteral(VANTO_ONBOARDING_PNG "/audit-%1.png").arg(name)))
            << name.toStdString();
    }

    const QFont previousFont = QApplication::font();
};

TEST_F(OnboardingClippingAuditTest, EveryPageAndTheGuideFitTheirTexts) {
    using namespace ModifierFlags;
    const HotKey longest(9, control | option | shift | command);
    const struct {
        const char* name;
        Step step;
        bool trusted;
        bool longestKey;
    } pages[] = {
        {"welcome", Step::welcome, false, false},       {"welcome-longest-key", Step::welcome, false, true},
        {"permission", Step::permission, false, false}, {"permission-allowed", Step::permission, true, false},
        {"try-it", Step::tryIt, true, false},           {"try-it-longest-key", Step::tryIt, true, true},
    };
    // The sizes of the common desktops' fonts, in the wide DejaVu Sans, so that narrower families fit too.
    for (const int points : {10, 11}) {
        SCOPED_TRACE(points);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
        for (const auto& page : pages) {
            SCOPED_TRACE(page.name);
            accessibility.granted = page.trusted;
            settings.setHotKey(page.longestKey ? longest : HotKey::defaultKey());
            controller.show(page.step);
            time.advance(OnboardingWindowController::recenterDelay);
            QWidget& window = *controller.window();
            EXPECT_EQ(clippedTexts(window), std::vector<std::string>{});
            save(window, QStringLiteral("%1pt-%2").arg(points).arg(QString::fromUtf8(page.name)));
        }
    }
    controller.finish();

    PermissionGuide& guide = controller.guide();
    guide.show(localized("Switch on Vanto in the list. Not there? Drag this icon into it."));
    settle();
    EXPECT_EQ(clippedTexts(guide.panel()), std::vector<std::string>{});
    save(guide.panel(), QStringLiteral("guide"));
    guide.showAllSet();
    settle();
    EXPECT_EQ(clippedTexts(guide.panel()), std::vector<std::string>{});
    save(guide.panel(), QStringLiteral("guide-all-set"));
    guide.close();
}

}  // namespace
