// A clear bigger than the reservoir can refill in one gravity pass: with a stone in the
// top row, the column under it is filled only by slides from its neighbours, which drain
// their own reservoirs. The settle call-back asks for more passes until the board is
// full again, and stops when a pass moves nothing.
#include "tests/game/match/clearing_board_fixture.h"

#include "game/core/my_sprite.h"
#include "game/core/utility.h"

namespace {

using matchtest::at;

int visibleHoles() {
    int holes = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            holes += at(r, c)->color == -1 ? 1 : 0;
        }
    }
    return holes;
}

class BigClearRefill : public matchtest::BoardTest {
protected:
    void emptyBoardUnderAStone() {
        harness.setColors({"--------", "--------", "--------", "--------", "--------", "--------",
                           "--------", "--------"});
        ASSERT_TRUE(harness.setPiece(7, 4, -2));
        ASSERT_TRUE(harness.setStone(7, 4, 5));
        ASSERT_EQ(visibleHoles(), 63);
    }
};

TEST_F(BigClearRefill, PassThatLeavesHolesAsksForAnotherWhenTheBoardSettles) {
    emptyBoardUnderAStone();
    GameScene::current->gravityGoAhead = false;
    game->runGravityPass();
    EXPECT_GT(visibleHoles(), 0) << "56 reservoir pieces cannot fill 63 cells";
    EXPECT_TRUE(game->refillPending);
    EXPECT_FALSE(GameScene::current->gravityGoAhead) << "not before the pieces have landed";
    // The settle call-back comes m x 0.15 s after the pass, m being the longest list of
    // queued moves: a piece from row 15 falling to row 0 carries 15 moves and the landing.
    harness.wait(16 * 0.15 + 0.1);
    EXPECT_TRUE(GameScene::current->gravityGoAhead);
    EXPECT_FALSE(game->refillPending);
}

TEST_F(BigClearRefill, BoardEmptiedUnderAStoneEndsFull) {
    emptyBoardUnderAStone();
    GameScene::current->gravityGoAhead = true;
    harness.holdTick(false);
    ASSERT_TRUE(harness.settle(30));
    // Each pass may also set off cascades; once everything is still, nothing is missing.
    harness.wait(1.0);
    ASSERT_TRUE(harness.settle(30));
    EXPECT_EQ(visibleHoles(), 0);
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            ASSERT_EQ(at(r, c)->row, r);
            ASSERT_EQ(at(r, c)->column, c);
            if (at(r, c)->sprite) {
                EXPECT_EQ(at(r, c)->sprite->boardRow, r);
                EXPECT_EQ(at(r, c)->sprite->boardColumn, c);
            }
        }
    }
}

TEST_F(BigClearRefill, PassThatMovesNothingAsksForNoMore) {
    game->runGravityPass();
    EXPECT_FALSE(game->refillPending);
}

} // namespace
