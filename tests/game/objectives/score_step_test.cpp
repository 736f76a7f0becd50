// The score step on a live level: points for swap and cascade pieces, the score label,
// the bar, the stars lit on it and the best star count kept per level.
#include "objectives_fixture.h"

#include <string>

namespace objectives_test {
namespace {

class ScoreStepTest : public ObjectivesTest {
protected:
    // One cleared piece's score step.
    void clearOne(bool duringSwap) {
        GameScene* g = harness->game();
        g->swapMade = duringSwap;
        g->level().scorePiece(g->events());
    }
    int earnedCount() const {
        const auto& pending = harness->game()->starPending;
        return int(std::count(pending.begin(), pending.end(), false));
    }
    // Earned stars standing on the bar: each a child of its own, not the locked
    // marker (tags 0..2) it covers.
    int earnedStarsOnBar() const {
        engine::ui::LoadingBar* bar = harness->game()->scoreBar().bar();
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            engine::Node* star = harness->game()->scoreBar().starSprites()[i];
            n += star != nullptr && star->getParent() == bar && star != bar->getChildByTag(i);
        }
        return n;
    }
};

TEST_F(ScoreStepTest, SwapPiecesAdd70AndCascadePieces120) {
    GameScene* g = start({});
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 3; ++i) {
        clearOne(true);
    }
    EXPECT_EQ(g->score, 210);
    for (int i = 0; i < 3; ++i) {
        clearOne(false);
    }
    EXPECT_EQ(g->score, 210 + 360);
    ASSERT_NE(g->scoreBar().scoreLabel(), nullptr);
    EXPECT_EQ(g->scoreBar().scoreLabel()->getString(), "570");
}

struct ThresholdCase {
    int scoreBefore; // one cascade piece (120) is cleared from here
    std::array<bool, 3> pending;
    int star; // the star that step earns, 0 for none
    float percent;
};

TEST_F(ScoreStepTest, StarsLightExactlyAtTheirThresholds) {
    const ThresholdCase cases[] = {
        {840, {true, true, true}, 0, 48.0f},    // 960
        {960, {true, true, true}, 1, 54.0f},    // 1080
        {1139, {false, true, true}, 0, 62.0f},  // 1259
        {1140, {false, true, true}, 2, 63.0f},  // 1260
        {1560, {false, false, true}, 3, 84.0f}, // 1680
    };
    GameScene* g = start({}, 1000);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->scoreBar().bar(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scoreBefore + 120);
        g->score = c.scoreBefore;
        g->starPending = c.pending;
        harness->progress().stars[kLevel - 1] = 0;
        clearOne(false);
        EXPECT_EQ(g->scoreBar().percent(), c.percent);
        EXPECT_FLOAT_EQ(g->scoreBar().bar()->getPercent(), c.percent);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(g->starPending[n - 1], c.pending[n - 1] && n != c.star) << "star " << n;
        }
        EXPECT_EQ(harness->progress().stars[kLevel - 1], c.star);
    }
}

TEST_F(ScoreStepTest, BigJumpEarnsOneStarPerClearHighestFirst) {
    GameScene* g = start({}, 1000);
    ASSERT_NE(g, nullptr);
    harness->progress().stars[kLevel - 1] = 0;
    g->score = 680;
    clearOne(false); // 800: p = 40
    EXPECT_EQ(g->scoreBar().percent(), 40.0f);
    EXPECT_EQ(earnedCount(), 0);

    g->score += 880; // special bonuses: the next clear reaches 1800, p = 90
    // The bar draws its fill with a child of its own; only stars are added to it.
    const std::size_t barChildren = g->scoreBar().bar()->getChildrenCount();
    const std::array<int, 3> order{3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        clearOne(false);
        EXPECT_FALSE(g->starPending[order[i] - 1]) << "clear " << i + 1;
        EXPECT_EQ(earnedCount(), i + 1);
        EXPECT_EQ(harness->progress().stars[kLevel - 1], 3);
    }
    EXPECT_EQ(earnedStarsOnBar(), 3);
    EXPECT_EQ(g->scoreBar().bar()->getChildrenCount(), barChildren + 3);
    EXPECT_FLOAT_EQ(g->scoreBar().bar()->getPercent(), 100.0f); // the bar stops at full
}

TEST_F(ScoreStepTest, EarlierBestStarCountIsNeverLowered) {
    harness->progress().stars[kLevel - 1] = 3;
    GameScene* g = start({}, 1000);
    ASSERT_NE(g, nullptr);
    g->score = 960;
    clearOne(false);
    EXPECT_FALSE(g->starPending[0]);
    EXPECT_EQ(harness->progress().stars[kLevel - 1], 3);
}

TEST_F(ScoreStepTest, TargetScoreOfZeroNeverEarnsAStar) {
    harness->progress().stars[kLevel - 1] = 0;
    GameScene* g = start({}, 0);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 50; ++i) {
        clearOne(false);
    }
    EXPECT_EQ(g->score, 50 * 120);
    EXPECT_EQ(g->scoreBar().percent(), 0.0f);
    EXPECT_EQ(earnedCount(), 0);
    EXPECT_EQ(harness->progress().stars[kLevel - 1], 0);
}

TEST_F(ScoreStepTest, EarnedStarSitsOnItsLockedMarker) {
    GameScene* g = start({}, 1000);
    ASSERT_NE(g, nullptr);
    engine::ui::LoadingBar* bar = g->scoreBar().bar();
    ASSERT_NE(bar, nullptr);
    g->score = 960;
    clearOne(false);
    engine::Node* locked = bar->getChildByTag(0);
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(g->scoreBar().starSprites()[0], nullptr);
    EXPECT_NE(g->scoreBar().starSprites()[0], locked);
    EXPECT_EQ(g->scoreBar().starSprites()[0]->getParent(), bar);
    EXPECT_EQ(g->scoreBar().starSprites()[0]->getPosition(), locked->getPosition());
    EXPECT_FLOAT_EQ(locked->getPositionX(), bar->getContentSize().width * 0.5f);
    EXPECT_NE(bar->getChildByTag(1), nullptr);
    EXPECT_NE(bar->getChildByTag(2), nullptr);
}

} // namespace
} // namespace objectives_test
