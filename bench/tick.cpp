// One gameplay tick on a still board with no match (detection, refill and clearing
// find nothing to do), and one on a busy board (a piece is moving, so the tick only
// walks the gameplay layer's children).
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "platform/engine/actions.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void tick(benchmark::State& state, bool busy) {
    sim::LevelHarness harness;
    if (!harness.startLevelSpec(sim::LevelSpec(), 60) || !harness.settle(20)) {
        state.SkipWithError("level did not start");
        return;
    }
    harness.holdTick(true);
    harness.setColors(sim::noRunColours());
    GameScene& game = *harness.game();
    // The idle check (hint or reshuffle every 80th still tick) is not part of a tick's
    // steady cost; an ended level counts without checking.
    game.isLevelActive = false;
    if (busy) {
        // The last child of the layer moves, so the walk visits every child.
        engine::Node* last = GameScene::boardLayer()->getChildren().back();
        last->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(1.0f, engine::Vec2(0, 5)),
                                      engine::MoveBy::create(1.0f, engine::Vec2(0, -5))})));
    }
    for (auto _ : state) {
        game.tick(0.02f);
        benchmark::DoNotOptimize(GameScene::current->idleTicks);
        if (GameScene::current->idleTicks > (1 << 30)) {
            GameScene::current->idleTicks = 0;
        }
    }
    state.counters["children"] = static_cast<double>(GameScene::boardLayer()->getChildren().size());
}

void BM_TickStillBoardNoMatch(benchmark::State& state) {
    tick(state, false);
}
void BM_TickBusyBoard(benchmark::State& state) {
    tick(state, true);
}

BENCHMARK(BM_TickStillBoardNoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickBusyBoard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
