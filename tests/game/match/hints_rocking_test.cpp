// The hint after its wait, frame by frame on the headless clock: the two pieces rock
// under their own tags, a touch stops them and straightens them, a touch during the wait
// cancels the hint, and a piece that lost its picture gets no rocking.
#include "clearing_board_fixture.h"

#include "game/core/constants.h"
#include "game/core/my_sprite.h"

#include <gtest/gtest.h>

namespace {

using matchtest::at;

constexpr int kFramesPerSecond = 60;

// Whatever the level's own idle check may have queued while the fixture settled (a hint
// or a re-deal of the random starting board) must not act on the hand-made board.
void forgetQueuedHints() {
    GameScene::boardLayer()->stopAllActions();
    GameScene::current->idleTicks = 0;
    GameScene::current->idleCheckDue = false;
}

class HintRockingTest : public matchtest::BoardTest {
protected:
    void SetUp() override {
        matchtest::BoardTest::SetUp();
        forgetQueuedHints();
        // One possible move: (0, 2) up into (1, 2).
        ASSERT_TRUE(harness.setPiece(0, 1, 1));
        harness.holdTick(false);
        GameScene::current->idleCheckDue = false;
        ASSERT_NE(game->hints().search(), nullptr);
        game->hints().showOrRedeal();
    }

    static bool rocks(int r, int c, int tag) {
        return at(r, c)->sprite && at(r, c)->sprite->getNumberOfRunningActionsByTag(tag) == 1;
    }
    static bool anyRocking() {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const auto& s = at(r, c)->sprite;
                if (s && (s->getNumberOfRunningActionsByTag(isles::kTagHintFirst) > 0 ||
                          s->getNumberOfRunningActionsByTag(isles::kTagHintSecond) > 0)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(HintRockingTest, PairRocksUnderTags100And200AfterFourSecondsAndStopsOnTouch) {
    harness.step(4 * kFramesPerSecond - 2);
    EXPECT_FALSE(anyRocking()) << "rocking started before the 4 s wait ended";
    for (int frame = 0; frame < 4 && !rocks(0, 2, isles::kTagHintFirst); ++frame) {
        harness.step(1);
    }
    ASSERT_TRUE(rocks(0, 2, isles::kTagHintFirst));
    ASSERT_TRUE(rocks(1, 2, isles::kTagHintSecond));
    EXPECT_FALSE(rocks(0, 2, isles::kTagHintSecond));

    // One second in: the first piece leans to +60 at 0.9, the second to -60 at 0.9;
    // one more second: the other way at 0.7.
    harness.wait(1.0);
    MySprite* first = at(0, 2)->sprite.get();
    MySprite* second = at(1, 2)->sprite.get();
    EXPECT_NEAR(first->getRotation(), 60.0f, 1.5f);
    EXPECT_NEAR(first->getScale(), 0.9f, 0.01f);
    EXPECT_NEAR(second->getRotation(), -60.0f, 1.5f);
    EXPECT_NEAR(second->getScale(), 0.9f, 0.01f);
    harness.wait(1.0);
    EXPECT_NEAR(first->getRotation(), -60.0f, 1.5f);
    EXPECT_NEAR(first->getScale(), 0.7f, 0.01f);
    EXPECT_NEAR(second->getRotation(), 60.0f, 1.5f);
    EXPECT_NEAR(second->getScale(), 0.7f, 0.01f);

    // The rocking holds the board busy and goes on for ever until a touch.
    EXPECT_TRUE(GameScene::isBoardBusy());
    harness.wait(5.0);
    EXPECT_TRUE(rocks(0, 2, isles::kTagHintFirst));

    ASSERT_TRUE(GameScene::isInputEnabled());
    harness.touch(5, 5);
    EXPECT_FALSE(anyRocking());
    EXPECT_EQ(first->getRotation(), 0.0f);
    EXPECT_EQ(first->getScale(), 1.0f);
    EXPECT_EQ(second->getRotation(), 0.0f);
    EXPECT_EQ(second->getScale(), 1.0f);
    harness.release();
}

TEST_F(HintRockingTest, TouchDuringTheWaitCancelsTheHint) {
    harness.wait(3.0);
    ASSERT_TRUE(GameScene::isInputEnabled());
    harness.touch(5, 5);
    harness.release();
    // The next search only comes with the next level-end check; this waits past the
    // hint's own time and short of a second wait after that check.
    harness.wait(3.0);
    EXPECT_FALSE(anyRocking());
}

TEST_F(HintRockingTest, PieceThatLostItsPictureCancelsTheRocking) {
    harness.holdTick(true);
    at(1, 2)->sprite->removeFromParent();
    at(1, 2)->sprite.reset();
    harness.wait(4.5);
    EXPECT_FALSE(anyRocking());
}

} // namespace
