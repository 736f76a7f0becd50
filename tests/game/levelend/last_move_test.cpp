// The last move's aftermath: the out-of-moves check waits while anything the move set
// going can still change the targets (falls, item collections, the refill), so a last
// move whose items reach the bottom row later still wins, and a loss is judged once the
// board has nothing left to do.
#include "levelend_fixture.h"

#include "platform/engine/actions.h"

#include <functional>

namespace levelend_test {
namespace {

constexpr int kItem = 6;

class LastMoveTest : public LevelEndTest {
protected:
    // Frames until `done` holds; false after maxSeconds.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds / kFrame) && !done(); ++i) {
            harness->step(1);
        }
        return done();
    }

    // One move left, two of item 6 asked for and `targetScore`. Two items stand in column 3 on rows
    // 1 and 2; row 0 reads 1 3 5 1 1 2 3 5 with a 1 above its 2, so swiping (1, 5) down clears (0,
    // 3)..(0, 5): the items come down one row, the lower one lands in the bottom row and the upper
    // one only after the lower one's collection and the second it holds gravity back.
    GameScene* startWithItemsAboveTheBottom(int targetScore) {
        sim::LevelSpec spec;
        spec.move = 1;
        spec.target = targetScore;
        spec.target_2[kItem - 1] = 2;
        if (!harness->startLevelSpec(spec, kLevel)) {
            return nullptr;
        }
        harness->holdTick(true);
        harness->wait(3.0); // the target intro
        auto rows = stillRows();
        rows[7] = "13511235"; // row 0
        rows[6][5] = '1';     // (1, 5)
        rows[6][3] = char('0' + kItem);
        rows[5][3] = char('0' + kItem);
        harness->setColors(rows);
        harness->holdTick(false);
        GameScene::setInputEnabled(true);
        harness->takeEvents();
        return harness->game();
    }

    int itemsLeft() const {
        for (const auto& slot : game()->targetBoard().slots()) {
            if (slot && slot->kind == kItem) {
                return slot->remaining;
            }
        }
        return -1;
    }
};

TEST_F(LastMoveTest, ItemsStillComingDownAreWaitedForBeforeTheLevelIsJudged) {
    struct Case {
        const char* name;
        int targetScore; // the move's clearing makes 210
        bool won;        // the move bonus and the win panel, or the fail panel
    };
    const Case cases[] = {
        {"the second item completes the targets", 100, true},
        {"the score is still short", 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameScene* g = startWithItemsAboveTheBottom(c.targetScore);
        ASSERT_NE(g, nullptr);
        harness->swipe(1, 5, sim::Direction::Down);
        ASSERT_EQ(GameScene::movesLeft(), 0);
        ASSERT_TRUE(stepUntil([&] { return !g->isLevelActive; }, 20.0));
        EXPECT_EQ(itemsLeft(), 0) << "both items were collected before the judgement";
        EXPECT_EQ(g->level().isWon(), c.won);
        EXPECT_EQ(g->moveBonusActive, c.won);
        EXPECT_EQ(count(take("host "), "isVideoAvailable"), c.won ? 0 : 1)
            << "only a loss asks for the continue offer";
        ASSERT_TRUE(stepUntil([&] { return resultPanel() != nullptr; }, 60.0));
        EXPECT_EQ(panelButton("target_next.png") != nullptr, c.won) << "the win panel";
        EXPECT_EQ(panelButton("target_retry.png") != nullptr, !c.won) << "the fail panel";
    }
}

TEST_F(LastMoveTest, TheCheckOutOfMovesComesOnTheFirstTickWithNothingUnderWay) {
    struct Case {
        const char* name;
        double pending; // seconds of the board's own step still to run (0: none)
        double judged;  // seconds to the judgement, within a tick
    };
    // The go-ahead's pass, on the tick after it rises, finds nothing to fall, but it
    // still collects the bottom row's items 0.4 s later: that is waited for too.
    const Case cases[] = {
        {"a still board is judged when the idle count runs out", 0.0, 0.02},
        {"a delayed go-ahead and its pass are waited for", 0.5, 0.5 + 0.02 + 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameScene* g = startHeld(1);
        ASSERT_NE(g, nullptr);
        GameScene::movesLeft() = 0;
        if (c.pending > 0.0) {
            GameScene::allowGravityAfter(static_cast<float>(c.pending));
        }
        g->idleTicks = isles::kIdleTicksForCheck - 1;
        const double start = now();
        harness->holdTick(false);
        ASSERT_TRUE(stepUntil([&] { return !g->isLevelActive; }, 5.0));
        EXPECT_NEAR(now() - start, c.judged, 0.02 + kFrame);
        EXPECT_FALSE(g->level().isWon());
    }
}

} // namespace
} // namespace levelend_test
