// The soak's breaks on level 135 replayed through the runner, on a copy of the level
// they broke on (kept beside the tests, so the shipped level set can change):
// - the last move clears under two stacked items; the upper one reaches the bottom row
//   only after the second the lower one's collection holds gravity back. That completes
//   the targets, so the level is won with its move bonus and win panel, not judged out
//   of moves in between;
// - a swipe leaves an item in the bottom row, and its collection empties the cell and
//   holds gravity back while the idle count runs out. The board that fall leaves has no
//   move, so the level must deal it anew (13 moves are left), not keep a hint found on
//   the board before the fall.
#include "game/core/game_scene.h"
#include "sim/game_harness.h"
#include "sim/script.h"
#include "sim/soak_checks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The soak's script of a break: its seed, then its swipes after the first wait, up to the
// last one (the frames after it are run by each test).
void playSoakBreak(sim::GameHarness& harness, const std::string& seed, const char* swipes) {
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(harness, dumps, errors);
    std::istringstream in("seed " + seed + "\nlevel-file " + std::string(ISLES_SOURCE_DIR) +
                          "/tests/sim/levels/two-stacked-items.json as 135\n" + swipes);
    ASSERT_EQ(runner.run(in), sim::ScriptRunner::Ok) << errors.str();
}

constexpr const char* kLastMoveSwipes = R"(wait 3.100000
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

constexpr const char* kNoMoveSwipes = R"(wait 3.100000
swipe 5 7 up
wait 2.083333
swipe 3 4 right
wait 2.366667
swipe 4 2 up
wait 2.216667
swipe 4 4 right
wait 2.383333
swipe 7 2 right
wait 2.366667
swipe 6 6 right
wait 2.366667
swipe 4 3 up
wait 2.216667
swipe 2 5 right
)";

TEST(SoakBreakReplay, TheLastMoveWhoseItemsWinIsWonWithItsMoveBonusAndWinPanel) {
    sim::GameHarness harness;
    playSoakBreak(harness, "39911912", kLastMoveSwipes);
    if (HasFatalFailure()) {
        return;
    }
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

TEST(SoakBreakReplay, TheBoardAFallLeavesWithoutAMoveIsDealtAnew) {
    sim::GameHarness harness;
    playSoakBreak(harness, "2581617", kNoMoveSwipes);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_NE(harness.game(), nullptr);

    // As the soak waits: the board settles within 60 s, then a legal swipe must come
    // within 10 s while the level goes on.
    long frames = 0;
    ASSERT_TRUE(sim::settleFully(harness, 60.0, &frames));
    std::vector<sim::SoakSwipe> choices;
    EXPECT_TRUE(sim::runFor(harness, 10.0, frames, [&] {
        choices = sim::legalSwipes(true);
        return sim::boardStill() && !choices.empty();
    })) << "the level stays active with moves left and no possible move";
    EXPECT_TRUE(harness.game()->isLevelActive);
    EXPECT_EQ(GameScene::movesLeft(), 13);
}

} // namespace
