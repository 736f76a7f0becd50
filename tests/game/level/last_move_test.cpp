// The model's judgement of a last move: everything the move sets going (falls, item
// collections, the refill) is resolved before the check, as the scene waits for it, so
// items that reach the bottom row only after a first collection still win the level.
#include "game/level/level.h"
#include "game/level/play.h"

#include <gtest/gtest.h>

namespace model {
namespace {

constexpr int kItem = 6;

// The board of the scene's test: colours (r + 2c) mod 5 + 1 make no line; row 0 reads
// 1 3 5 1 1 2 3 5 with a 1 above its 2, and two items, both asked for, stand on (1, 3)
// and (2, 3).
LevelStart itemsAboveTheBottom(int targetScore) {
    LevelStart start;
    start.number = 10;
    start.moves = 1;
    start.targetScore = targetScore;
    start.counts[kItem - 1] = 2;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            start.kinds[r][c] = kPlainCell;
            start.colours[r][c] = (r + 2 * c) % 5 + 1;
        }
    }
    start.colours[0][3] = 1;
    start.colours[0][4] = 1;
    start.colours[0][5] = 2;
    start.colours[1][5] = 1;
    start.colours[1][3] = kItem;
    start.colours[2][3] = kItem;
    return start;
}

TEST(LevelLastMove, ItemsTheMoveBringsDownCountBeforeTheCheck) {
    struct Case {
        const char* name;
        int targetScore; // the move's clearing makes 210
        Outcome outcome;
    };
    const Case cases[] = {
        {"the second item completes the targets", 100, Outcome::Won},
        {"the score is still short", 100000, Outcome::Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.start(itemsAboveTheBottom(c.targetScore));
        level.seed(7);
        NoEvents none;
        ASSERT_TRUE(playSwap(level, at(1, 5), at(0, 5), none));
        ASSERT_EQ(level.moves, 0);
        EXPECT_EQ(checkEnd(level, none), c.outcome);
        EXPECT_EQ(level.targets[0].kind, kItem);
        EXPECT_EQ(level.targets[0].remaining, 0) << "both items were collected first";
    }
}

} // namespace
} // namespace model
