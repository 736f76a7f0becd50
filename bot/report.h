// The bot's report: per level and policy the win rate, mean moves left, mean score, the
// spread of stars and the game time per game (mean and 95th percentile), written as
// JSON and CSV; and the problems (levels that did not load, games that hung).
#pragma once

#include "bot/game_run.h"
#include "bot/search.h"

#include <string>
#include <vector>

namespace bot {

struct LevelStats {
    int level = 0;
    Policy policy = Policy::Greedy;
    int games = 0;
    int wins = 0;
    int loadFailures = 0;
    int hangs = 0;
    double winRate = 0;
    double meanMovesLeft = 0; // over every game; a lost game has none left
    double meanScore = 0;
    std::array<int, 4> stars{}; // games ending with 0, 1, 2, 3 stars
    double meanGameSeconds = 0;
    double p95GameSeconds = 0;
    double meanCpuMs = 0;
};

struct Report {
    std::vector<LevelStats> levels; // level order, then the policies in the order played
    SearchSettings search;          // the search and player policies' settings
    std::vector<std::string> problems;
    double totalCpuSeconds = 0;
    double totalGameSeconds = 0;
    int games = 0;
};

// One record per game; `levels`/`games` index them as results[(l * policies + p) * n + g].
Report summarise(const std::vector<int>& levels, const std::vector<Policy>& policies, int games,
                 const std::vector<GameResult>& results);

std::string toJson(const Report& report);
std::string toCsv(const Report& report);

// The difficulty chart: win rate per level, islands of 48 levels shaded, one line per
// policy. False (with `error` set) when the PNG could not be written.
bool drawChart(const Report& report, const std::string& path, std::string& error);

} // namespace bot
