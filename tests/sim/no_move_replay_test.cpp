// The soak's break on level 135 replayed: swipe 8 leaves an item in the bottom row, and
// its collection empties the cell and holds gravity back while the idle count runs out.
// The board that fall leaves has no move, so the level must deal it anew (13 moves are
// left), not keep a hint found on the board before the fall.
#include "game/core/game_scene.h"
#include "sim/game_harness.h"
#include "sim/script.h"
#include "sim/soak_checks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The soak's swipes after the first wait, up to its last one.
constexpr const char* kSwipes = R"(wait 3.100000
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

// The soak's script (the frames after it are run below), on the level 135 it broke on,
// kept beside the tests so the shipped level set can change.
std::string noMoveOnLevel135() {
    return "seed 2581617\nlevel-file " + std::string(ISLES_SOURCE_DIR) +
           "/tests/sim/levels/two-stacked-items.json as 135\n" + kSwipes;
}

TEST(NoMoveReplay, TheSoaksLevel135BreakIsDealtAnew) {
    sim::GameHarness harness;
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(harness, dumps, errors);
    std::istringstream in(noMoveOnLevel135());
    ASSERT_EQ(runner.run(in), sim::ScriptRunner::Ok) << errors.str();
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
