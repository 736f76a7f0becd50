// The bot playing real games: it wins a level anyone wins and never an impossible one,
// greedy plays the shipped levels better than random, games are reproducible from their
// seed, and a level that does not load or a game that never ends is reported.
#include "bot/game_run.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BotGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("isles-bot-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string level(const sim::LevelSpec& spec, const std::string& name) {
        const fs::path path = dir / (name + ".json");
        std::ofstream(path) << spec.toJson();
        return path.string();
    }
    static std::string shipped(int n) {
        const char* env = std::getenv("ISLES_ASSETS");
        return (fs::path(env ? env : "assets") / "Level" / (std::to_string(n) + ".json")).string();
    }
    fs::path dir;
};

bot::GameResult play(const std::string& file, int level, bot::Policy policy, int game) {
    bot::GameSetup setup;
    setup.levelFile = file;
    setup.level = level;
    setup.policy = policy;
    setup.seed = bot::gameSeed(7, level, policy, game);
    return bot::playGame(setup);
}

TEST_F(BotGame, WinsATrivialLevelInEveryGameAndAnImpossibleOneInNone) {
    sim::LevelSpec trivial;
    trivial.move = 30;
    trivial.target = 1;
    sim::LevelSpec impossible;
    impossible.move = 30;
    impossible.target = 100000000; // the highest target a level file may ask for
    const std::string trivialFile = level(trivial, "trivial");
    const std::string impossibleFile = level(impossible, "impossible");
    for (bot::Policy policy : {bot::Policy::Greedy, bot::Policy::Random}) {
        SCOPED_TRACE(bot::policyName(policy));
        for (int g = 0; g < 4; ++g) {
            const bot::GameResult won = play(trivialFile, 60, policy, g);
            EXPECT_TRUE(won.loaded && won.won && !won.hung) << won.problem;
            EXPECT_GT(won.score, 0);
            const bot::GameResult lost = play(impossibleFile, 60, policy, g);
            EXPECT_TRUE(lost.loaded && !lost.won && !lost.hung) << "[" << lost.problem << "]";
            EXPECT_EQ(lost.movesLeft, 0);
            EXPECT_EQ(lost.movesPlayed, 30);
        }
    }
}

// Wins count first, then moves left over: greedy must come out ahead over the shipped
// starter levels.
TEST_F(BotGame, GreedyBeatsRandomOnTheShippedLevels) {
    int greedy = 0, random = 0;
    for (int n = 1; n <= 10; ++n) {
        for (int g = 0; g < 3; ++g) {
            const bot::GameResult a = play(shipped(n), n, bot::Policy::Greedy, g);
            const bot::GameResult b = play(shipped(n), n, bot::Policy::Random, g);
            ASSERT_TRUE(a.loaded && b.loaded) << a.problem << b.problem;
            greedy += (a.won ? 100 : 0) + a.movesLeft;
            random += (b.won ? 100 : 0) + b.movesLeft;
        }
    }
    EXPECT_GT(greedy, random);
}

TEST_F(BotGame, SameSeedSameGame) {
    for (bot::Policy policy : {bot::Policy::Greedy, bot::Policy::Random}) {
        const bot::GameResult a = play(shipped(9), 9, policy, 3);
        const bot::GameResult b = play(shipped(9), 9, policy, 3);
        EXPECT_EQ(a.won, b.won);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.movesLeft, b.movesLeft);
        EXPECT_EQ(a.movesPlayed, b.movesPlayed);
        EXPECT_EQ(a.stars, b.stars);
        EXPECT_DOUBLE_EQ(a.gameSeconds, b.gameSeconds);
    }
    EXPECT_NE(bot::gameSeed(7, 9, bot::Policy::Greedy, 3),
              bot::gameSeed(7, 9, bot::Policy::Greedy, 4));
    EXPECT_NE(bot::gameSeed(7, 9, bot::Policy::Greedy, 3),
              bot::gameSeed(7, 9, bot::Policy::Random, 3));
}

TEST_F(BotGame, LevelThatDoesNotLoadIsReportedWithItsFile) {
    std::ofstream(dir / "broken.json") << "{ \"target\": ";
    for (const std::string& file :
         {(dir / "missing.json").string(), (dir / "broken.json").string()}) {
        SCOPED_TRACE(file);
        const bot::GameResult r = play(file, 12, bot::Policy::Greedy, 0);
        EXPECT_FALSE(r.loaded);
        EXPECT_FALSE(r.won);
        EXPECT_NE(r.problem.find(file), std::string::npos) << r.problem;
    }
}

// A game is bounded by game time: with a bound shorter than any game it is reported as
// hung, with the level, the moves played and the seed.
TEST_F(BotGame, GameLongerThanItsBoundIsReportedAsHung) {
    bot::GameSetup setup;
    setup.levelFile = shipped(10);
    setup.level = 10;
    setup.seed = 5;
    setup.maxGameSeconds = 5;
    const bot::GameResult r = bot::playGame(setup);
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.hung);
    EXPECT_LE(r.gameSeconds, 5.1);
    EXPECT_NE(r.problem.find("level 10 hung"), std::string::npos) << r.problem;
    EXPECT_NE(r.problem.find("seed 5"), std::string::npos) << r.problem;
}

} // namespace
