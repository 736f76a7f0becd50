// The top boards, the score and moves labels and the progress bar as a level builds
// them, and the moves board counting a spent move down with a pop of its label.
#include "objectives_fixture.h"

#include <string>

namespace objectives_test {
namespace {

using PanelsLayoutTest = ObjectivesTest;

// Turns fractions of the visible area into a scene point. The origin is added after scaling, so
// the point stays right when the visible area does not begin at zero: fx 0.5 of a width of 800
// gives 400 plus the origin's x.
engine::Vec2 visibleAt(float fx, float fy) {
    const auto* director = engine::Director::getInstance();
    const engine::Size v = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Vec2(v.width * fx, v.height * fy);
}

// A null node is a fatal failure, but the ASSERT returns only from this helper; the calling test
// runs on.
void expectAt(const engine::Node* node, engine::Vec2 where) {
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), where.x);
    EXPECT_FLOAT_EQ(node->getPositionY(), where.y);
}

TEST_F(PanelsLayoutTest, BoardsLabelsAndBarStandWhereTheLevelPutsThem) {
    GameScene* g = start({{1, 5}});
    ASSERT_NE(g, nullptr);
    engine::Layer* layer = panels();
    ASSERT_NE(layer, nullptr);

    // The three boards: two named, the moves board found by its place.
    const engine::Node* targetBoard = layer->getChildByName("targetBoard");
    const engine::Node* scoreBoard = layer->getChildByName("scoreBoard");
    expectAt(targetBoard, visibleAt(0.495f, 0.88f));
    expectAt(scoreBoard, visibleAt(0.115f, 0.88f));
    const engine::Node* movesBoard = nullptr;
    // The match is on position alone and the loop keeps the last hit, so a moves board placed by
    // other fractions leaves the pointer null and fails below.
    for (engine::Node* child : layer->getChildren()) {
        if (child->getPosition() == visibleAt(0.885f, 0.88f)) {
            movesBoard = child;
        }
    }
    ASSERT_NE(movesBoard, nullptr) << "no moves board";
    for (const engine::Node* board : {targetBoard, scoreBoard, movesBoard}) {
        EXPECT_FLOAT_EQ(board->getScale(), 0.9f);
        EXPECT_EQ(board->getLocalZOrder(), 1);
    }

    ASSERT_NE(g->scoreBar().scoreLabel(), nullptr);
    EXPECT_EQ(g->scoreBar().scoreLabel()->getParent(), layer);
    // The offset comes from the board's content height, which leaves out its 0.9 scale: a height
    // of 100 puts the label 18 above the board's position, not 16.2.
    expectAt(g->scoreBar().scoreLabel(),
             scoreBoard->getPosition() +
                 engine::Vec2(0.0f, scoreBoard->getContentSize().height * 0.18f));
    EXPECT_FLOAT_EQ(g->scoreBar().scoreLabel()->getScale(), 0.6f);
    EXPECT_EQ(g->scoreBar().scoreLabel()->getLocalZOrder(), 3);
    EXPECT_EQ(g->scoreBar().scoreLabel()->getString(), "0");

    ASSERT_NE(g->scoreBar().movesLabel(), nullptr);
    EXPECT_EQ(g->scoreBar().movesLabel()->getParent(), layer);
    expectAt(g->scoreBar().movesLabel(), visibleAt(0.88f, 0.913f));
    EXPECT_FLOAT_EQ(g->scoreBar().movesLabel()->getScale(), 0.9f);
    EXPECT_EQ(g->scoreBar().movesLabel()->getLocalZOrder(), 3);
    EXPECT_EQ(g->scoreBar().movesLabel()->getString(), std::to_string(GameScene::movesLeft()));

    // The bar and its back stand in design points, without the visible origin.
    ASSERT_NE(g->scoreBar().back(), nullptr);
    EXPECT_EQ(g->scoreBar().back()->getParent(), GameScene::boardLayer());
    expectAt(g->scoreBar().back(), {400.0f, 835.0f});
    EXPECT_EQ(g->scoreBar().back()->getLocalZOrder(), 103);
    engine::ui::LoadingBar* bar = g->scoreBar().bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), GameScene::boardLayer());
    // With the anchor at the middle of the left edge, x = 220 is where the bar begins, not its
    // centre.
    expectAt(bar, {220.0f, 835.0f});
    EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
    EXPECT_EQ(bar->getLocalZOrder(), 103);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.0f);

    const engine::Size barSize = bar->getContentSize();
    ASSERT_GT(barSize.width, 0.0f);
    // The markers stand at about 0.5, 0.637 and 0.877 of the width; a bar 360 wide has them near
    // 180, 229.3 and 315.8.
    const float xs[] = {barSize.width * 0.5f, barSize.width / 1.57f, barSize.width / 1.14f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* locked = bar->getChildByTag(i);
        ASSERT_NE(locked, nullptr);
        EXPECT_NEAR(locked->getPositionX(), xs[i], 1e-3f);
        EXPECT_FLOAT_EQ(locked->getPositionY(), barSize.height * 0.45f);
        EXPECT_EQ(locked->getLocalZOrder(), 20);
        // Until a star is earned, its slot holds the locked marker itself, the child tagged with
        // the same index.
        EXPECT_EQ(g->scoreBar().starSprites()[i], locked);
        EXPECT_TRUE(g->starPending[i]);
    }
}

TEST_F(PanelsLayoutTest, SpentMoveCountsDownAndPopsTheLabelFrameByFrame) {
    GameScene* g = start({});
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->scoreBar().movesLabel(), nullptr);
    const int before = GameScene::movesLeft();
    ASSERT_GE(before, 1);
    g->scoreBar().spendMove();
    // The count and its text change within the call, before any frame runs; only the scale needs
    // frames.
    EXPECT_EQ(GameScene::movesLeft(), before - 1);
    EXPECT_EQ(g->scoreBar().movesLabel()->getString(), std::to_string(before - 1));

    // Down to 0.5 in 0.07 s, then up to 0.8 in 0.06 s.
    float smallest = g->scoreBar().movesLabel()->getScale();
    // Eight frames of 1/60 s last 0.133 s, just over the 0.13 s pop. No frame need land on the low
    // point at 0.07 s: four frames of an even shrink from 0.9 reach about 0.52, hence the bound of
    // 0.55 below.
    for (int f = 0; f < 8; ++f) {
        harness->step();
        smallest = std::min(smallest, g->scoreBar().movesLabel()->getScale());
    }
    EXPECT_LT(smallest, 0.55f);
    EXPECT_GE(smallest, 0.5f - 1e-4f);
    harness->wait(0.1);
    // The pop ends at 0.8, not at the 0.9 the label was built with.
    EXPECT_FLOAT_EQ(g->scoreBar().movesLabel()->getScale(), 0.8f);
    EXPECT_EQ(g->scoreBar().movesLabel()->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace objectives_test
