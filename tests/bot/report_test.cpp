// Summing games into the per-level report: rates, means, the spread of stars, the
// nearest-rank 95th percentile of game time, problems listed once, and the CSV layout.
#include "bot/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A game that loaded and neither hung nor met a problem, so a test sets only the numbers it sums
// and marks a hang by hand afterwards.
bot::GameResult game(bool won, int movesLeft, int score, int stars, double seconds) {
    bot::GameResult r;
    r.loaded = true;
    r.won = won;
    r.movesLeft = movesLeft;
    r.score = score;
    r.stars = stars;
    r.gameSeconds = seconds;
    return r;
}

// The eight results form one flat list without level or policy labels, so position alone assigns
// them: indexes 0 to 3 are greedy, 4 to 7 random. Reordering them would move games into the wrong
// row.
TEST(BotReport, SumsEachLevelAndPolicy) {
    // Level 3, greedy then random, four games each.
    std::vector<bot::GameResult> results = {
        game(true, 4, 1000, 3, 10), game(true, 2, 800, 2, 20),  game(false, 0, 300, 0, 30),
        game(true, 6, 1200, 3, 40), game(false, 0, 100, 0, 5),  game(false, 0, 200, 1, 6),
        game(true, 1, 900, 1, 7),   game(false, 0, 300, 0, 100)};
    // Index 7 is the fourth random game, so the hang must count in the second row and leave
    // greedy's at 0.
    results[7].hung = true;
    results[7].problem = "level 3 hung";
    const bot::Report report =
        bot::summarise({3}, {bot::Policy::Greedy, bot::Policy::Random}, 4, results);
    ASSERT_EQ(report.levels.size(), 2u);
    const bot::LevelStats& g = report.levels[0];
    EXPECT_EQ(g.policy, bot::Policy::Greedy);
    EXPECT_DOUBLE_EQ(g.winRate, 0.75);
    // The mean runs over all four games, lost ones included: (4 + 2 + 0 + 6) / 4 = 3. Over the
    // three wins alone it would be 4.
    EXPECT_DOUBLE_EQ(g.meanMovesLeft, 3.0);
    EXPECT_DOUBLE_EQ(g.meanScore, 825.0);
    // Indexed by star count: one game with 0 stars, none with 1, one with 2 and two with 3.
    EXPECT_EQ(g.stars, (std::array<int, 4>{1, 0, 1, 2}));
    EXPECT_DOUBLE_EQ(g.meanGameSeconds, 25.0);
    EXPECT_DOUBLE_EQ(g.p95GameSeconds, 40.0); // rank ceil(0.95 * 4) = 4
    const bot::LevelStats& r = report.levels[1];
    EXPECT_EQ(r.policy, bot::Policy::Random);
    EXPECT_EQ(r.hangs, 1);
    EXPECT_EQ(report.problems, (std::vector<std::string>{"level 3 hung"}));

    const std::string csv = bot::toCsv(report);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "level,policy,games,wins,win_rate,mean_moves_left,mean_score,stars_0,stars_1,"
              "stars_2,stars_3,mean_game_seconds,p95_game_seconds,load_failures,hangs");
    // The newlines at both ends make this match a whole row, which also fixes the decimals of each
    // column.
    EXPECT_NE(csv.find("\n3,greedy,4,3,0.7500,3.00,825.0,1,0,1,2,25.000,40.000,0,0\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(bot::toJson(report).find("\"problems\":[\"level 3 hung\"]"), std::string::npos);
}

TEST(BotReport, ChartIsWrittenAndAnUnwritablePathIsReported) {
    // One game per level here, so the two results belong to levels 1 and 2 in turn.
    const bot::Report report = bot::summarise(
        {1, 2}, {bot::Policy::Greedy}, 1, {game(true, 3, 900, 2, 30), game(false, 0, 100, 0, 40)});
    const auto png = std::filesystem::temp_directory_path() / "isles-bot-report-test.png";
    std::string error;
    ASSERT_TRUE(bot::drawChart(report, png.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::filesystem::remove(png);
    // The parent folder does not exist, so the file cannot be created; the call must return false
    // and fill in the message.
    EXPECT_FALSE(bot::drawChart(report, "/nonexistent-folder/chart.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
