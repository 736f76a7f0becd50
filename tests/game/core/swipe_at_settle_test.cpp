// A swipe begun on a board that already looks still must survive the moment the last
// fall's settle call-back hands input back: only a gesture from before input went off is
// dropped there. (Seen in play: a swipe that began one frame before the call-back did
// nothing, though its swap made a line.)
#include "board_fixture.h"

namespace boardtest {
namespace {

// (3, 3) and (3, 4) exchanged put a 2 beside the 2s of (3, 1) and (3, 2).
const std::vector<Plant> kLineBySwap = {{3, 1, 2}, {3, 2, 2}};

class SwipeAtSettle : public BoardTest {};

TEST_F(SwipeAtSettle, OnlyAGestureFromBeforeInputWentOffIsDropped) {
    struct Case {
        const char* name;
        bool inputOffBeforeSettle; // input went off after the touch began
        bool swapExpected;
    };
    const Case cases[] = {
        {"touch on a still board, input on", false, true},
        {"touch, then input off until the settle", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameScene* game = startBoard(sim::LevelSpec(), kPlainLevel, true, kLineBySwap);
        ASSERT_NE(game, nullptr);
        GameScene::movesLeft() = 20;
        GameScene::setInputEnabled(true);
        harness->touch(3, 3);
        if (k.inputOffBeforeSettle) {
            GameScene::setInputEnabled(false);
        }
        game->onBoardSettled(); // the last fall's call-back, between touch and move
        harness->drag(40, 0);
        harness->step(1);
        harness->release();
        EXPECT_EQ(GameScene::movesLeft(), k.swapExpected ? 19 : 20);
        EXPECT_EQ(at(3, 3)->color, k.swapExpected ? 2 : baseColour(3, 3));
        harness.reset();
        harness = std::make_unique<sim::LevelHarness>();
    }
}

} // namespace
} // namespace boardtest
