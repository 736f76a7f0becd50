// One full detection pass on a board full of runs (every row a run of eight, every
// column runs of three and two, crossings everywhere), and on a board with none.
#include "game/core/game_scene.h"
#include "game/core/utility.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Rows 0-2 colour 1, 3-5 colour 2, 6-7 colour 3: eight runs of eight across, and
// vertical threes crossing them in every column.
const std::vector<std::string> kFullOfRuns = {"33333333", "33333333", "22222222", "22222222",
                                              "22222222", "11111111", "11111111", "11111111"};

void detectionPass(benchmark::State& state, const std::vector<std::string>& board) {
    sim::LevelHarness harness;
    if (!harness.startLevelSpec(sim::LevelSpec(), 60) || !harness.settle(20)) {
        state.SkipWithError("level did not start");
        return;
    }
    harness.holdTick(true);
    harness.setColors(board);
    std::size_t iterations = 0;
    for (auto _ : state) {
        Utility::detectOnLevel();
        benchmark::DoNotOptimize(GameScene::current->level().lastMatches().vertical.data());
        // A pass that finds runs queues its 0.32 s gravity call-back on the layer;
        // drop the queued ones now and then so they do not pile up.
        if (++iterations % 1024 == 0) {
            state.PauseTiming();
            GameScene::boardLayer()->stopAllActions();
            state.ResumeTiming();
        }
    }
    const model::Matches& found = GameScene::current->level().lastMatches();
    state.counters["matched"] =
        static_cast<double>(found.vertical.size() + found.horizontal.size());
    GameScene::boardLayer()->stopAllActions();
    GameScene::setInputEnabled(true);
}

void BM_DetectionBoardFullOfRuns(benchmark::State& state) {
    detectionPass(state, kFullOfRuns);
}
void BM_DetectionBoardWithoutRuns(benchmark::State& state) {
    detectionPass(state, sim::noRunColours());
}

BENCHMARK(BM_DetectionBoardFullOfRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectionBoardWithoutRuns)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
