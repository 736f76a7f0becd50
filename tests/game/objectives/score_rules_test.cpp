// The score arithmetic on its own: progress against the target and
// the one star a step may earn.
#include "game/objectives/score_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using isles::progressFor;
using isles::starToEarn;
using Pending = std::array<bool, 3>;

struct ProgressCase {
    int score, target, progress;
};

TEST(ScoreRules, ProgressIsTruncatedScoreTimesFiftyOverTarget) {
    const ProgressCase cases[] =
        {
            {960, 1000, 48},    {1080, 1000, 54}, {1259, 1000, 62},
            {1260, 1000, 63},   {1680, 1000, 84}, {2000, 1000, 100},
            {99, 1000, 4},      {70, 3, 1166},    {5000, 0, 0}, // a target of 0 never fills the bar
            {1000, -100, -500},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(progressFor(c.score, c.target), c.progress) << c.score << "/" << c.target;
    }
}

TEST(ScoreRules, HugeScoreDoesNotOverflowTheProgress) {
    // score x 50 is past the int range here; the 64-bit product keeps it exact.
    EXPECT_EQ(progressFor(50'000'000, 1000), 2'500'000);
    EXPECT_EQ(progressFor(std::numeric_limits<int>::max(), 1),
              std::numeric_limits<int>::max()); // clamped
    EXPECT_EQ(progressFor(std::numeric_limits<int>::min(), 1), std::numeric_limits<int>::min());
}

struct StarCase {
    int progress;
    Pending pending;
    int star;
};

TEST(ScoreRules, AtMostOneStarPerStepHighestPendingFirst) {
    const StarCase cases[] = {
        {48, {true, true, true}, 0},  {50, {true, true, true}, 1},   {62, {false, true, true}, 0},
        {63, {false, true, true}, 2}, {84, {false, false, true}, 3}, {90, {true, true, true}, 3},
        {90, {true, true, false}, 2}, {90, {true, false, false}, 1}, {90, {false, false, false}, 0},
        {83, {true, true, true}, 2},  {0, {true, true, true}, 0},    {-5, {true, true, true}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(starToEarn(c.progress, c.pending), c.star) << "p = " << c.progress;
    }
}

} // namespace
