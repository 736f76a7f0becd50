// The soak's break on level 135 replayed: the last move clears under two stacked items,
// the lower one is collected and the upper one reaches the bottom row only after the
// second that collection holds gravity back. That completes the targets, so the level
// is won with its move bonus and win panel, not judged out of moves in between.
#include "game/core/game_scene.h"
#include "sim/game_harness.h"
#include "sim/script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Its swipes after the first wait.
constexpr const char* kSwipes = R"(wait 3.100000
swipe 4 1 right
wait 2.383333
swipe 0 2 up
wait 2.066667
swipe 2 4 right
wait 2.366667
swipe 2 1 right
wait 4.366667
swipe 3 0 right
wait 2.366667
swipe 6 4 right
wait 2.383333
swipe 7 4 right
wait 2.366667
swipe 4 6 right
wait 2.366667
swipe 4 5 up
wait 2.066667
swipe 3 4 right
wait 2.066667
swipe 7 5 right
wait 2.083333
swipe 5 2 right
wait 2.366667
swipe 5 0 up
wait 2.066667
swipe 3 5 up
wait 2.066667
swipe 3 2 up
wait 2.066667
swipe 5 5 up
wait 2.083333
swipe 5 2 right
wait 4.466667
swipe 5 3 right
wait 2.366667
swipe 5 0 up
wait 4.050000
swipe 2 6 up
wait 5.766667
swipe 5 3 right
)";

// The soak's script up to its last swipe (the frames after it are run below), on the
// level 135 it broke on, kept beside the test so the shipped level set can change.
std::string lastMoveOnLevel135() {
    return "seed 39911912\nlevel-file " + std::string(ISLES_SOURCE_DIR) +
           "/tests/sim/levels/two-stacked-items.json as 135\n" + kSwipes;
}

TEST(LastMoveReplay, TheSoaksLevel135BreakIsWonWithItsMoveBonusAndWinPanel) {
    sim::GameHarness harness;
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(harness, dumps, errors);
    std::istringstream in(lastMoveOnLevel135());
    ASSERT_EQ(runner.run(in), sim::ScriptRunner::Ok) << errors.str();
    GameScene* game = harness.game();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(GameScene::movesLeft(), 0);
    ASSERT_FALSE(game->level().isWon()) << "the items are still on their way down";

    // As the soak checks it: the move bonus within 6 s of the win, the win panel within
    // 240 s.
    const auto stepUntil = [&harness](auto done, double seconds) {
        for (int i = 0; i < int(seconds / kFrame) && !done(); ++i) {
            harness.step(1);
        }
        return done();
    };
    ASSERT_TRUE(stepUntil([game] { return game->level().isWon(); }, 20.0));
    EXPECT_TRUE(stepUntil([game] { return game->moveBonusActive; }, 6.0)) << "judged out of moves";
    EXPECT_TRUE(stepUntil([game] { return game->levelEnd().resultPanelShown; }, 240.0))
        << "no win panel";
}

} // namespace
