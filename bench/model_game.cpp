// Whole games on the level model alone: a shipped level (10) played to its end by the
// random and the greedy policy, and by the search bot at its default budget, the level
// file's reading and the level's start included, CPU per game. The same games through
// the game are bench_bot's BotGame.
#include "bot/model_run.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Level 10 played game after game by one policy, each with the next seed.
void playLevel10(benchmark::State& state, bot::Policy policy) {
    bot::GameSetup setup;
    setup.levelFile = std::string(ISLES_BENCH_ASSETS) + "/Level/10.json";
    setup.level = 10;
    setup.policy = policy;
    std::uint32_t seed = 1;
    double cpu = 0;
    int games = 0;
    for (auto _ : state) {
        setup.seed = seed++;
        const bot::GameResult r = bot::playOnModel(setup);
        benchmark::DoNotOptimize(r.score);
        cpu += r.cpuSeconds;
        ++games;
    }
    state.counters["cpu_ms_per_game"] = games > 0 ? 1000.0 * cpu / games : 0;
}

void BM_ModelGame(benchmark::State& state) {
    playLevel10(state, state.range(0) == 0 ? bot::Policy::Random : bot::Policy::Greedy);
}
BENCHMARK(BM_ModelGame)->ArgName("greedy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchGame(benchmark::State& state) {
    playLevel10(state, bot::Policy::Search);
}
BENCHMARK(BM_SearchGame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
