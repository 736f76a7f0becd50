// The target intro: the panel slides in and out over 2.7 s while input is off and the
// swipe lock is held; both are released together when it has gone.
#include "objectives_fixture.h"

namespace objectives_test {
namespace {

using TargetIntroTest = ObjectivesTest;

TEST_F(TargetIntroTest, IntroHoldsInputFor2point7SecondsThenReleasesIt) {
    GameScene* g = start({{1, 20}, {14, 5}}, 1000, false);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->panelLayer, nullptr);
    engine::RefPtr<engine::Layer> intro = g->panelLayer;
    const double began = now();
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    EXPECT_FLOAT_EQ(intro->getPositionX(), -1.3f * visibleWidth);
    ASSERT_TRUE(g->targetBoard().introSlots()[0] && g->targetBoard().introSlots()[1]);
    EXPECT_FALSE(g->targetBoard().introSlots()[2]);
    EXPECT_NE(panels()->getChildByName("backScreen"), nullptr);

    bool cameOnScreen = false;
    // Every frame that ends before 2.7 s (with a frame to spare for where in its frame
    // the intro began) keeps input off and the swipe lock on.
    harness->step();
    while (now() - began < 2.7 - 2 * kFrame) {
        SCOPED_TRACE(now() - began);
        ASSERT_FALSE(GameScene::isInputEnabled());
        ASSERT_TRUE(g->boardTouch().swapLocked());
        cameOnScreen = cameOnScreen || intro->getPositionX() == 0.0f;
        harness->step();
    }
    EXPECT_TRUE(cameOnScreen);
    harness->wait(3 * kFrame);
    EXPECT_TRUE(GameScene::isInputEnabled());
    EXPECT_FALSE(g->boardTouch().swapLocked());
    EXPECT_TRUE(GameScene::current->idleCheckDue);
    EXPECT_EQ(intro->getParent(), nullptr); // the panel took itself away
    EXPECT_EQ(g->panelLayer, nullptr);
    EXPECT_EQ(panels()->getChildByName("backScreen"), nullptr);
}

} // namespace
} // namespace objectives_test
