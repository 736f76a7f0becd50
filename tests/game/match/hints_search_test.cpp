// The hint search on hand-made boards: which pair it keeps when several swaps would
// match, which cells it never looks at, and the pairs it takes without a trial exchange.
#include "clearing_board_fixture.h"

#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using matchtest::at;
using Cell = std::pair<int, int>;
using Pair = std::pair<Cell, Cell>;

// Whatever the level's own idle check may have queued while the fixture settled (a hint
// or a re-deal of the random starting board) must not act on the hand-made board.
void forgetQueuedHints() {
    GameScene::boardLayer()->stopAllActions();
    GameScene::current->idleTicks = 0;
    GameScene::current->idleCheckDue = false;
}

// The fixture's board has no possible move at all; each edit below opens exactly the
// one move named next to it.
struct Edit {
    int r, c;
    int color = 0;   // 0 keeps the colour
    int special = 0; // with a colour: the special kind
    std::optional<int> kind{};
};

struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::optional<Pair> expected;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"single swap up in the bottom rows", {{0, 1, 1}}, Pair{{0, 2}, {1, 2}}},
        {"swap up in rows 4-5 wins over one in rows 0-1",
         {{0, 1, 1}, {4, 1, 5}},
         Pair{{4, 2}, {5, 2}}},
        {"swap across columns 5-6 wins over swaps up in rows 0-1 and 4-5",
         {{0, 1, 1}, {4, 1, 5}, {1, 6, 3}},
         Pair{{2, 5}, {2, 6}}},
        {"within one index the earlier pair wins: across in row 1 before up in column 5",
         {{4, 4, 1}, {2, 4, 2}},
         Pair{{1, 4}, {1, 5}}},
        {"ice under the upper piece keeps the swap from being hinted",
         {{0, 1, 1}, {1, 2, 0, 0, 2}},
         std::nullopt},
        {"frozen lower piece keeps the swap from being hinted",
         {{0, 1, 1}, {0, 2, 0, 0, -1}},
         std::nullopt},
        {"chained piece keeps the swap from being hinted",
         {{0, 1, 1}, {1, 2, 0, 0, -2}},
         std::nullopt},
        {"ice under a piece that takes no part leaves the hint alone",
         {{0, 1, 1}, {0, 0, 0, 0, 3}},
         Pair{{0, 2}, {1, 2}}},
        {"colour bomb next to a level item is a hint while the board has a move",
         {{0, 1, 1}, {7, 7, 12, 4}, {7, 6, 6}, {6, 7, 0, 0, 2}},
         Pair{{7, 6}, {7, 7}}},
        // The swap is refused: rocking it would hold a board without a move for ever
        // (the bomb's other neighbour is frozen; above, on ice, it could still be swapped).
        {"colour bomb next to a level item on a board without a move is no hint",
         {{7, 7, 12, 4}, {7, 6, 6}, {6, 7, 0, 0, -1}},
         std::nullopt},
        {"two specials side by side are a hint",
         {{5, 2, 5, 1}, {5, 3, 2, 2}},
         Pair{{5, 2}, {5, 3}}},
        {"a special next to a plain piece is not a hint by itself", {{5, 2, 5, 1}}, std::nullopt},
        {"board without a possible move has no hint", {}, std::nullopt},
    };
    return table;
}

Cell cellOf(const Candy* piece) {
    return {piece->row, piece->column};
}

class HintSearchTest : public matchtest::BoardTest {
protected:
    void SetUp() override {
        matchtest::BoardTest::SetUp();
        forgetQueuedHints();
    }

    void apply(const std::vector<Edit>& edits) {
        for (const Edit& e : edits) {
            if (e.color != 0) {
                ASSERT_TRUE(harness.setPiece(e.r, e.c, e.color, e.special));
            }
            if (e.kind) {
                ASSERT_TRUE(harness.setKind(e.r, e.c, *e.kind));
            }
        }
    }

    std::vector<int> colours() const {
        std::vector<int> out;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                out.push_back(at(r, c)->color);
            }
        }
        return out;
    }
};

TEST_F(HintSearchTest, KeepsTheFirstPairOfTheLastRowOrColumnThatHasOne) {
    for (const Case& test : cases()) {
        SCOPED_TRACE(test.name);
        harness.setColors(matchtest::noRunColours());
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (matchtest::kindAt(r, c) != 1) {
                    ASSERT_TRUE(harness.setKind(r, c, 1));
                }
            }
        }
        apply(test.edits);
        const std::vector<int> before = colours();
        // The plain board rules find the same pair on the same board.
        model::Pos ruleFirst, ruleSecond;
        const bool ruleFound = model::findHintPair(model::liveBoard(), ruleFirst, ruleSecond);

        HintCandy* hint = game->hints().search();

        EXPECT_EQ(hint, game->hints().found.get());
        if (!test.expected) {
            EXPECT_EQ(hint, nullptr);
        } else {
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(cellOf(hint->firstCandy.get()), test.expected->first);
            EXPECT_EQ(cellOf(hint->secondCandy.get()), test.expected->second);
        }
        EXPECT_EQ(ruleFound, hint != nullptr);
        if (ruleFound && hint != nullptr) {
            EXPECT_EQ(Cell(ruleFirst.row, ruleFirst.column), cellOf(hint->firstCandy.get()));
            EXPECT_EQ(Cell(ruleSecond.row, ruleSecond.column), cellOf(hint->secondCandy.get()));
        }
        // Trial exchanges are undone and leave nothing for clearing to act on.
        EXPECT_EQ(colours(), before);
        EXPECT_FALSE(GameScene::current->gravityGoAhead);
        GameScene::boardLayer()->stopAllActions();
        GameScene::setInputEnabled(true);
    }
}

TEST_F(HintSearchTest, NewSearchDropsThePairOfThePreviousOne) {
    harness.setPiece(0, 1, 1);
    ASSERT_NE(game->hints().search(), nullptr);
    harness.setColors(matchtest::noRunColours());
    EXPECT_EQ(game->hints().search(), nullptr);
    EXPECT_FALSE(game->hints().found);
}

// A pair found by a trial exchange runs the detection pass for real: input goes off and
// the (empty) gravity pass that follows turns it back on, leaving the board as it was.
TEST_F(HintSearchTest, TrialMatchSwitchesInputOffUntilTheEmptyGravityPassSettles) {
    harness.setPiece(0, 1, 1);
    const std::vector<int> before = colours();
    harness.holdTick(false);
    ASSERT_NE(game->hints().search(), nullptr);
    EXPECT_FALSE(GameScene::isInputEnabled());
    EXPECT_TRUE(harness.settle(5));
    EXPECT_TRUE(GameScene::isInputEnabled());
    EXPECT_EQ(colours(), before);
    EXPECT_EQ(game->score, 0);
}

} // namespace
