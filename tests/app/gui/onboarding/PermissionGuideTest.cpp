// The permission guide: its place, its two forms, and what its buttons do.
#include "app/gui/onboarding/PermissionGuide.h"
#include "app/gui/onboarding/PermissionGuideView.h"
#include "app/gui/windowing/PlacementCalculator.h"
#include "tests/app/gui/onboarding/OnboardingTesting.h"

#include <QDir>
#include <QEvent>
#include <QPushButton>

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr const char* instruction = "Switch on Vanto in the list. Not there? Drag this icon into it.";

class MoveCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move) ++moves;
        return false;
    }
    int moves = 0;
};

class PermissionGuideTest : public OnboardingTest {
protected:
    PermissionGuide& guide = controller.guide();
    PermissionGuideView* card() { return static_cast<PermissionGuideView*>(guide.panel().content()); }
};

}  // namespace

TEST(PermissionGuidePlacement, TheVisibleCardSitsCentredTwentyFourAboveTheBottomOfTheFreeArea) {
    const int margin = static_cast<int>(PlacementCalculator::shadowMargin);
    const QSize size(340, 160);
    const QRect area(100, 25, 1440, 875);
    const QPoint origin = PermissionGuide::defaultOrigin(size, area);
    const QRect visible = QRect(origin, size).adjusted(margin, margin, -margin, -margin);
    EXPECT_EQ(visible.center().x(), QRect(area).center().x());
    EXPECT_EQ(area.bottom() - visible.bottom(), PermissionGuide::bottomGap);
}

TEST_F(PermissionGuideTest, ShowsFloatingAtItsPlaceAndFollowsTheScreenOnlyWhenItChanges) {
    guide.show(instruction);
    OverlayPanel& panel = guide.panel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.level(), OverlayPanel::floatingLevel);
    EXPECT_EQ(guide.state().instruction(), instruction);
    EXPECT_EQ(panel.pos(), PermissionGuide::defaultOrigin(panel.size(), screens.monitors.front().availableGeometry));

    MoveCounter counter;
    panel.installEventFilter(&counter);
    time.advance(PermissionGuide::placementInterval * 3);
    EXPECT_EQ(counter.moves, 0);

    screens.monitors.front().availableGeometry = {0, 0, 1440, 860};
    time.advance(PermissionGuide::placementInterval);
    EXPECT_EQ(counter.moves, 1);
    EXPECT_EQ(panel.pos(), PermissionGuide::defaultOrigin(panel.size(), {0, 0, 1440, 860}));
    panel.removeEventFilter(&counter);
}

TEST_F(PermissionGuideTest, AllSetOnAHiddenGuideShowsItWithTheLastInstructionThenTheAllSetForm) {
    guide.show(instruction);
    guide.close();
    settle();
    ASSERT_FALSE(guideShows());

    guide.showAllSet();
    EXPECT_TRUE(guideShows());
    EXPECT_TRUE(guide.isFollowing());
    EXPECT_TRUE(guide.state().isDone());
    EXPECT_EQ(guide.state().instruction(), instruction);
    EXPECT_FALSE(card()->backButton()->isVisibleTo(card()));
    EXPECT_TRUE(card()->finishButton()->isVisibleTo(card()));

    // Shown again with an instruction, the card leaves its "All set" form.
    guide.show(instruction);
    EXPECT_FALSE(guide.state().isDone());
}

TEST_F(PermissionGuideTest, CloseOnAHiddenGuideOnlyStopsFollowing) {
    guide.close();
    EXPECT_FALSE(guideShows());
    EXPECT_FALSE(guide.isFollowing());

    guide.show(instruction);
    guide.close();
    EXPECT_FALSE(guide.isFollowing());
    settle();
    EXPECT_FALSE(guideShows());
}

TEST_F(PermissionGuideTest, BothButtonsBringTheOnboardingWindowBack) {
    controller.show(OnboardingWindowController::Step::permission);
    for (bool allSet : {false, true}) {
        controller.window()->hide();
        guide.show(instruction);
        if (allSet) guide.showAllSet();
        (allSet ? card()->finishButton() : card()->backButton())->click();
        EXPECT_TRUE(controller.window()->isVisible()) << allSet;
    }
}

TEST_F(PermissionGuideTest, BothFormsAsPictures) {
    QDir().mkpath(VANTO_ONBOARDING_PNG);
    guide.show(instruction);
    settle();
    EXPECT_TRUE(guide.panel().grab().save(VANTO_ONBOARDING_PNG "/guide.png"));
    guide.showAllSet();
    guide.panel().adjustSize();
    EXPECT_TRUE(guide.panel().grab().save(VANTO_ONBOARDING_PNG "/guide-all-set.png"));
}
