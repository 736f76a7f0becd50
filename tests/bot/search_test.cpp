// The bot that plays ahead: on a level built so that the move the greedy look-ahead likes
// best loses, the search bot finds the winning one and greedy never does; the player
// model's strength moves its win rate from greedy's to search's; games are the same
// from the same seed, on the model and through the game.
#include "bot/game_run.h"
#include "bot/model_run.h"
#include "bot/search.h"
#include "game/level/play.h"
#include "game/level/rules.h"
#include "game/level/targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

using model::Pos;

constexpr Pos kFourFrom{0, 2}, kFourTo{1, 2}; // makes a line of four of colour 1

// One move left and three pieces of colour 2 to clear. The board offers a swap that
// makes a four of colour 1 (a special: the greedy look-ahead's favourite) and swaps that
// make a three of colour 2, the only ones that win. No reservoir: nothing is refilled,
// so no cascade can clear colour 2 by chance.
model::Level trapLevel() {
    model::Level level;
    model::Board& b = level.board();
    for (int r = 0; r < model::kRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            b[r][c] = r < model::kVisibleRows
                          ? model::Cell{1 + (r + 2 * c) % 5, 0, model::kPlainCell, 0, true}
                          : model::Cell{};
        }
    }
    const auto colour = [&](int r, int c, int v) { b[r][c].color = v; };
    // Row 0: 1 1 x 1 with a 1 above the x.
    colour(0, 0, 1);
    colour(0, 1, 1);
    colour(0, 2, 4);
    colour(0, 3, 1);
    colour(1, 2, 1);
    // Column 6: 2 2 over each other with a 2 beside the cell above them.
    colour(4, 6, 2);
    colour(5, 6, 2);
    colour(6, 6, 4);
    colour(6, 7, 2);
    level.moves = 1;
    std::array<int, 22> counts{};
    counts[2 - 1] = 3;
    level.setTargets(counts);
    return level;
}

bool sameSwap(const bot::Swap& s, Pos a, Pos b) {
    return (s.first == a && s.second == b) || (s.first == b && s.second == a);
}

// Plays the level to its end as playOnModel does; true when it is won.
bool playOut(model::Level level, bot::Policy policy, const bot::SearchSettings& settings,
             std::uint32_t seed) {
    std::mt19937 rng(seed);
    model::NoEvents events;
    for (int swaps = 0; swaps < 200; ++swaps) {
        const model::Outcome end = model::checkEnd(level, events);
        if (end != model::Outcome::Playing) {
            return end == model::Outcome::Won;
        }
        const auto swap = bot::chooseOnLevel(level, policy, settings, rng);
        if (!swap) {
            return false;
        }
        model::playSwap(level, swap->first, swap->second, events);
    }
    return false;
}

TEST(SearchBot, FindsTheWinWhereTheGreedyChoiceLoses) {
    const model::Level level = trapLevel();
    ASSERT_FALSE(model::Level(level).detect()) << "the fixture has a standing line";
    std::mt19937 rng(1);
    const auto greedy = bot::choose(level.board(), bot::goalsOf(level), bot::Policy::Greedy, rng);
    ASSERT_TRUE(greedy);
    EXPECT_TRUE(sameSwap(*greedy, kFourFrom, kFourTo));
    const auto searched = bot::chooseOnLevel(level, bot::Policy::Search, {}, rng);
    ASSERT_TRUE(searched);
    EXPECT_FALSE(sameSwap(*searched, kFourFrom, kFourTo));
    EXPECT_GT(bot::rollout(level, *searched, 1), 1.0);
    EXPECT_LT(bot::rollout(level, *greedy, 1), 1.0);

    int greedyWins = 0, searchWins = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        greedyWins += playOut(level, bot::Policy::Greedy, {}, seed) ? 1 : 0;
        searchWins += playOut(level, bot::Policy::Search, {}, seed) ? 1 : 0;
    }
    EXPECT_EQ(greedyWins, 0);
    EXPECT_EQ(searchWins, 8);
}

// Level files kept with the tests, so retuning the shipped levels leaves these alone.
std::string fixture(const char* name) {
    return (std::filesystem::path(ISLES_SOURCE_DIR) / "tests" / "bot" / "levels" / name).string();
}

bot::GameResult playFixture(const char* name, int level, bot::Policy policy, double strength,
                            int game, bool throughTheGame = false) {
    bot::GameSetup setup;
    setup.levelFile = fixture(name);
    setup.level = level;
    setup.policy = policy;
    setup.search.budget = 8;
    setup.search.strength = strength;
    setup.seed = bot::gameSeed(3, level, policy, game);
    return throughTheGame ? bot::playGame(setup) : bot::playOnModel(setup);
}

// A hard level of colour targets on a board cut by a gap band, played as level 20: the
// greedy bot wins about half its games and the search bot nearly every one.
TEST(PlayerModel, StrengthMovesTheWinRateFromGreedyToSearch) {
    constexpr int kLevel = 20;
    constexpr int kGames = 16;
    const auto wins = [&](bot::Policy policy, double strength) {
        int n = 0;
        for (int g = 0; g < kGames; ++g) {
            const bot::GameResult r =
                playFixture("gap-band-colours.json", kLevel, policy, strength, g);
            EXPECT_TRUE(r.loaded && !r.hung) << r.problem;
            n += r.won ? 1 : 0;
        }
        return n;
    };
    const int greedy = wins(bot::Policy::Greedy, 0);
    const int weak = wins(bot::Policy::Player, 0.25);
    const int strong = wins(bot::Policy::Player, 0.75);
    const int search = wins(bot::Policy::Search, 0);
    EXPECT_LT(greedy, weak);
    EXPECT_LE(weak, strong);
    EXPECT_LE(strong, search);
    EXPECT_GE(search - greedy, kGames / 4);
}

// On the model and through the game (where the search plays on copies of the level the
// scene plays), the same seed gives the same game and another seed another one.
TEST(SearchBot, GamesFollowFromTheSeed) {
    for (bool throughTheGame : {false, true}) {
        for (bot::Policy policy : {bot::Policy::Search, bot::Policy::Player}) {
            SCOPED_TRACE(std::string(bot::policyName(policy)) +
                         (throughTheGame ? " through the game" : " on the model"));
            const bot::GameResult a =
                playFixture("column-eliminators.json", 12, policy, 0.5, 1, throughTheGame);
            const bot::GameResult b =
                playFixture("column-eliminators.json", 12, policy, 0.5, 1, throughTheGame);
            const bot::GameResult other =
                playFixture("column-eliminators.json", 12, policy, 0.5, 2, throughTheGame);
            ASSERT_TRUE(a.loaded && !a.hung) << a.problem;
            EXPECT_TRUE(a.won);
            EXPECT_EQ(a.swaps, b.swaps);
            EXPECT_EQ(a.score, b.score);
            EXPECT_EQ(a.finalState.board, b.finalState.board);
            EXPECT_NE(a.swaps, other.swaps);
        }
    }
}

} // namespace
