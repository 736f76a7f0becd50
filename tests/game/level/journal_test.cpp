// The journal of a play: a game played on the model replays step for step from its
// journal, a change made to the level outside its operations is found and named with
// the step it came after, and a copy of a level keeps no journal.
#include "game/level/journal.h"
#include "game/level/level.h"
#include "game/level/play.h"
#include "game/level/rules.h"

#include <gtest/gtest.h>

namespace model {
namespace {

LevelStart plainStart(int moves) {
    LevelStart start;
    start.number = 20;
    start.moves = moves;
    start.targetScore = 100000;
    OwnRandom random;
    random.seed(3);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            start.kinds[r][c] = 1;
            start.colours[r][c] = dealStartColour(start.colours, r, c, random);
        }
    }
    return start;
}

// Plays the first legal swap each time until the moves are spent.
void playOut(Level& level) {
    NoEvents none;
    settle(level, none);
    while (level.moves > 0) {
        const std::vector<std::pair<Pos, Pos>> swaps = legalSwaps(level.board());
        if (swaps.empty()) {
            break;
        }
        playSwap(level, swaps.front().first, swaps.front().second, none);
    }
}

TEST(LevelJournal, AGameReplaysStepForStep) {
    Level level;
    level.start(plainStart(6));
    level.seed(11);
    Journal journal;
    level.keepJournal(&journal);
    playOut(level);
    level.keepJournal(nullptr);

    ASSERT_FALSE(journal.steps().empty());
    int swaps = 0;
    for (const Step& step : journal.steps()) {
        swaps += step.op == Operation::SelectSwap ? 1 : 0;
    }
    EXPECT_EQ(swaps, 6);
    const ReplayResult replayed = replay(journal, stateOf(level));
    EXPECT_TRUE(replayed.same) << replayed.what;
}

TEST(LevelJournal, AChangeOutsideTheOperationsIsFound) {
    struct Case {
        const char* name;
        void (*tamper)(Level&);
        const char* expected; // the start of the difference named
    };
    const Case cases[] = {
        {"a move taken by hand", [](Level& l) { --l.moves; }, "moves "},
        {"a colour written into a cell",
         [](Level& l) { l.cell(2, 3).color = l.cell(2, 3).color % 5 + 1; }, "cell (2,3) colour"},
        {"a star lit by hand", [](Level& l) { l.starPending[0] = false; }, "star 1 pending"},
        {"the move bonus flag", [](Level& l) { l.moveBonusActive = true; }, "move bonus"},
    };
    for (const Case& k : cases) {
        Level level;
        level.start(plainStart(4));
        level.seed(5);
        Journal journal;
        level.keepJournal(&journal);
        NoEvents none;
        settle(level, none);
        const auto swaps = legalSwaps(level.board());
        ASSERT_FALSE(swaps.empty());
        playSwap(level, swaps.front().first, swaps.front().second, none);
        const std::size_t tamperedAfter = journal.steps().size();
        k.tamper(level);
        playSwap(level, legalSwaps(level.board()).front().first,
                 legalSwaps(level.board()).front().second, none);
        const ReplayResult replayed = replay(journal, stateOf(level));
        EXPECT_FALSE(replayed.same) << k.name;
        EXPECT_EQ(replayed.step, tamperedAfter) << k.name;
        EXPECT_EQ(replayed.what.rfind(k.expected, 0), 0u) << k.name << ": " << replayed.what;
        EXPECT_NE(replayed.what.find("after step"), std::string::npos) << replayed.what;
    }
}

TEST(LevelJournal, TheSwapCheckSeesEverySelectedSwapAndCanRefuseIt) {
    Level level;
    level.start(plainStart(3));
    level.seed(2);
    Journal journal;
    level.keepJournal(&journal);
    playOut(level);
    int asked = 0;
    const ReplayResult all =
        replay(journal, stateOf(level), [&](const Level& at, const Step& swap) {
            ++asked;
            // Asked on the level as it stands before the swap: the swap is one it allows.
            return isLegalSwap(at.board(), swap.a, swap.b) ? std::string() : std::string("illegal");
        });
    EXPECT_TRUE(all.same) << all.what;
    EXPECT_EQ(asked, 3);
    const ReplayResult refused = replay(
        journal, stateOf(level), [](const Level&, const Step&) { return std::string("no"); });
    EXPECT_FALSE(refused.same);
    EXPECT_EQ(refused.what, "no");
}

TEST(LevelJournal, ACopyKeepsNoJournal) {
    Level level;
    level.start(plainStart(2));
    Journal journal;
    level.keepJournal(&journal);
    Level copy = level;
    NoEvents none;
    copy.spendMove();
    settle(copy, none);
    EXPECT_TRUE(journal.steps().empty());
    level.spendMove();
    EXPECT_EQ(journal.steps().size(), 1u);
}

} // namespace
} // namespace model
