// One gravity pass (runGravityPass) on a full board after a whole column was cleared
// and after a 5 x 5 hole was cleared: the model passes plus starting every animation.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

namespace {

struct Hole {
    int firstRow, rows, firstColumn, columns;
};

void clearHole(sim::LevelHarness& harness, const Hole& hole) {
    for (int r = hole.firstRow; r < hole.firstRow + hole.rows; ++r) {
        for (int c = hole.firstColumn; c < hole.firstColumn + hole.columns; ++c) {
            harness.setPiece(r, c, -1);
        }
    }
}

// Puts the board back to full and still: the sprites stop and stand on their cells
// again, the reservoir refills, and the frame's released objects are freed.
void restore(sim::LevelHarness& harness, GameScene& game) {
    for (const auto& line : GameScene::current->pieceRecords) {
        for (Candy* piece : line) {
            if (piece->sprite) {
                piece->sprite->stopAllActions();
                piece->sprite->setPosition(Utility::cellCentre(piece->row, piece->column));
                piece->sprite->setScale(1.0f);
            }
        }
    }
    GameScene::boardLayer()->stopAllActions();
    game.dealReservoir();
    harness.step(1);
}

void gravityPass(benchmark::State& state, Hole hole) {
    sim::LevelHarness harness;
    if (!harness.startLevelSpec(sim::LevelSpec(), 60) || !harness.settle(20)) {
        state.SkipWithError("level did not start");
        return;
    }
    harness.holdTick(true);
    GameScene& game = *harness.game();
    for (auto _ : state) {
        state.PauseTiming();
        restore(harness, game);
        clearHole(harness, hole);
        state.ResumeTiming();
        game.runGravityPass();
    }
    restore(harness, game);
}

void BM_GravityAfterFullColumn(benchmark::State& state) {
    gravityPass(state, {0, 8, 3, 1});
}
void BM_GravityAfterFiveByFiveHole(benchmark::State& state) {
    gravityPass(state, {0, 5, 1, 5});
}

BENCHMARK(BM_GravityAfterFullColumn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GravityAfterFiveByFiveHole)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
