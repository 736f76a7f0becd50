// The game and the level model agree: every shipped level, played by the bot through the
// scene (frames, actions, touches) with both policies and several seeds, is replayed on
// the model alone from the game's journal. The same policy, choosing on the model's
// board, picks every swap the game played, each step finds the level as the game had it
// (so the scene changed the level only through its operations), and the end is the same
// board, score, moves, targets and stars.
#include "bot/game_run.h"
#include "bot/model_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string shipped(int n) {
    const char* env = std::getenv("ISLES_ASSETS");
    return (fs::path(env ? env : "assets") / "Level" / (std::to_string(n) + ".json")).string();
}

constexpr int kSeeds = 2;

class GameAndModel : public ::testing::TestWithParam<int> {};

TEST_P(GameAndModel, AgreeOnEveryLevelOfTheIsland) {
    const int island = GetParam();
    const int first = (island - 1) * 48 + 1;
    int games = 0;
    for (int level = first; level < first + 48; ++level) {
        for (const bot::Policy policy : {bot::Policy::Greedy, bot::Policy::Random}) {
            for (int s = 1; s <= kSeeds; ++s) {
                bot::GameSetup setup;
                setup.level = level;
                setup.levelFile = shipped(level);
                setup.policy = policy;
                setup.seed = bot::gameSeed(static_cast<std::uint32_t>(s), level, policy, 0);
                model::Journal journal;
                setup.journal = &journal;
                const bot::GameResult game = bot::playGame(setup);
                ASSERT_TRUE(game.loaded) << game.problem;
                ASSERT_FALSE(game.hung) << game.problem;
                ASSERT_FALSE(journal.steps().empty()) << "level " << level;
                const model::ReplayResult replayed = bot::replayOnModel(setup, journal, game);
                EXPECT_TRUE(replayed.same)
                    << "level " << level << ", "
                    << (policy == bot::Policy::Greedy ? "greedy" : "random") << ", seed " << s
                    << ": parts at step " << replayed.step << " of " << journal.steps().size()
                    << ": " << replayed.what;
                // The result the game reported is the one its end state says.
                const model::LevelState& end = game.finalState;
                EXPECT_EQ(end.score, game.score) << "level " << level;
                ++games;
            }
        }
    }
    EXPECT_EQ(games, 48 * 2 * kSeeds);
}

INSTANTIATE_TEST_SUITE_P(Islands, GameAndModel, ::testing::Values(1, 2, 3, 4));

} // namespace
