// The bot's speed: headless play in steady state (a long level played move after move,
// game seconds per CPU second, drawn and not drawn), whole bot games of a 30-move level
// (games per CPU second on one core, the level's start counted), and one detection pass
// of the plain board rules on a board full of runs; one greedy choice with and without
// a combination target open.
#include "bot/game_run.h"
#include "bot/policy.h"
#include "game/level/rules.h"
#include "game/objectives/target_kinds.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string writeLevel(const sim::LevelSpec& spec, const std::string& name) {
    const fs::path path = fs::temp_directory_path() /
                          ("isles-bench-" + std::to_string(::getpid()) + "-" + name + ".json");
    std::ofstream(path) << spec.toJson();
    return path.string();
}

// 300 moves and a target no one reaches: the level start is a small part of the game.
void BM_SteadyStatePlay(benchmark::State& state) {
    sim::LevelSpec spec;
    spec.move = 300;
    spec.target = 100000000; // the highest target a level file may ask for
    const std::string file = writeLevel(spec, "long");
    bot::GameSetup setup;
    setup.levelFile = file;
    setup.level = 60;
    setup.draw = state.range(0) != 0;
    // The first game of a process decodes the atlases and pictures once: not steady state.
    setup.seed = 99;
    setup.maxGameSeconds = 20;
    bot::playGame(setup);
    setup.maxGameSeconds = 600;
    double gameSeconds = 0, cpuSeconds = 0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        setup.seed = seed++;
        const bot::GameResult r = bot::playGame(setup);
        gameSeconds += r.gameSeconds;
        cpuSeconds += r.cpuSeconds;
    }
    state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    fs::remove(file);
}
BENCHMARK(BM_SteadyStatePlay)
    ->ArgName("draw")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// One greedy game of the shipped level 10 (30 moves, score only).
void BM_BotGameOf30Moves(benchmark::State& state) {
    bot::GameSetup setup;
    setup.levelFile = fs::path(ISLES_BENCH_ASSETS) / "Level" / "10.json";
    setup.level = 10;
    setup.policy = state.range(0) != 0 ? bot::Policy::Greedy : bot::Policy::Random;
    // The first game decodes the atlases the loading scene preloads: not part of a game.
    setup.seed = 99;
    bot::playGame(setup);
    double cpuSeconds = 0;
    std::uint32_t seed = 1;
    int games = 0;
    for (auto _ : state) {
        setup.seed = seed++;
        cpuSeconds += bot::playGame(setup).cpuSeconds;
        ++games;
    }
    state.counters["cpu_ms_per_game"] = games ? 1000.0 * cpuSeconds / games : 0;
    state.counters["games_per_cpu_s"] = cpuSeconds > 0 ? games / cpuSeconds : 0;
}
BENCHMARK(BM_BotGameOf30Moves)
    ->ArgName("greedy")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Rows 0-2 colour 1, 3-5 colour 2, 6-7 colour 3: eight runs of eight across and
// vertical runs crossing them in every column.
void BM_RulesDetectionBoardFullOfRuns(benchmark::State& state) {
    model::Board board;
    for (int r = 0; r < model::kRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            board[r][c] = {r < 3 ? 1 : r < 6 ? 2 : 3, 0, 1, 0, true};
        }
    }
    model::Matches found;
    for (auto _ : state) {
        model::findMatches(board, found);
        benchmark::DoNotOptimize(found.horizontal.data());
    }
    state.counters["shapes"] = static_cast<double>(found.shapes.size());
}
BENCHMARK(BM_RulesDetectionBoardFullOfRuns)->Unit(benchmark::kMicrosecond);

// One greedy choice on a board of drawn colours with a colour bomb and a line eliminator:
// with no combination target open, and while a colour bomb and line target is open (the
// look-ahead then keeps the specials it makes and looks for pairs of them).
void BM_GreedyChoice(benchmark::State& state) {
    model::Board board;
    std::mt19937 deal(1);
    std::uniform_int_distribution<int> colour(1, 5);
    for (int r = 0; r < model::kRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            board[r][c] = {colour(deal), 0, 1, 0, true};
        }
    }
    board[2][3] = {model::kColourBomb, model::code(model::Special::ColourBomb), 1, 0, true};
    board[5][5].special = model::code(model::Special::Row);
    bot::Goals goals;
    goals.remaining[1] = 20;
    if (state.range(0) != 0) {
        goals.remaining[model::kTargetBombLine] = 1;
    }
    std::mt19937 rng(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bot::choose(board, goals, bot::Policy::Greedy, rng));
    }
}
BENCHMARK(BM_GreedyChoice)->ArgName("combo")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
