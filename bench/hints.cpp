// The hint search on a full board without any move (every pair tried by exchange), and
// the re-deal: of a full board without a move, and of a board no deal can help (the
// longest the re-deal holds a frame before it gives up).
#include "game/core/game_scene.h"
#include "game/core/utility.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Level items everywhere but two plain pieces of different colours.
const std::vector<std::string> kHopeless = {"67867867", "78678678", "86786786", "67817867",
                                            "78628678", "86786786", "67867867", "78678678"};

bool startBoard(sim::LevelHarness& harness, benchmark::State& state,
                const std::vector<std::string>& board) {
    if (!harness.startLevelSpec(sim::LevelSpec(), 60) || !harness.settle(20)) {
        state.SkipWithError("level did not start");
        return false;
    }
    harness.holdTick(true);
    harness.setColors(board);
    return true;
}

void BM_HintSearchBoardWithoutMove(benchmark::State& state) {
    sim::LevelHarness harness;
    if (!startBoard(harness, state, sim::noRunColours())) {
        return;
    }
    GameScene* game = harness.game();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game->hints().search());
    }
}

void BM_ShuffleBoardWithoutMove(benchmark::State& state) {
    sim::LevelHarness harness;
    if (!startBoard(harness, state, sim::noRunColours())) {
        return;
    }
    GameScene* game = harness.game();
    std::vector<int> colours;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            colours.push_back(GameScene::pieceAt(r, c)->color);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                GameScene::pieceAt(r, c)->color = colours[static_cast<std::size_t>(r * 8 + c)];
            }
        }
        // Drop the flights and trial call-backs of the previous round.
        GameScene::boardLayer()->stopAllActions();
        for (engine::Node* child : GameScene::boardLayer()->getChildren()) {
            child->stopAllActions();
        }
        state.ResumeTiming();
        game->hints().redeal(false);
    }
    GameScene::setInputEnabled(true);
}

void BM_ShuffleGivesUpOnHopelessBoard(benchmark::State& state) {
    sim::LevelHarness harness;
    if (!startBoard(harness, state, kHopeless)) {
        return;
    }
    GameScene* game = harness.game();
    std::size_t rounds = 0;
    for (auto _ : state) {
        game->hints().redeal(false);
        benchmark::DoNotOptimize(game->hints().found.get());
        // Each give-up logs a line; do not let the recorded events pile up.
        if (++rounds % 256 == 0) {
            state.PauseTiming();
            harness.takeEvents();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_HintSearchBoardWithoutMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShuffleBoardWithoutMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShuffleGivesUpOnHopelessBoard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
