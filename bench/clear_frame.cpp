// Real frames with the tick running: two colour bombs swapped on a full board (the
// detection, clearing, gravity, specials and particles of the whole combination), and
// a level end (the blast wins a score-only level, the moves left become specials that
// fire one by one, then the win panel). Each frame is timed by the director itself
// (update + draw through the headless renderer); p50, p99 and the maximum over every
// frame of the run are the counters, in microseconds.
#include "platform/engine/director.h"
#include "platform/render/renderer.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kLevel = 12; // no tutorial, no items
constexpr int kBombColour = 12, kBombKind = 4;

struct FrameCosts {
    std::vector<double> micros;
    std::size_t mostDrawCalls = 0;

    void add(const engine::Director& d) {
        micros.push_back(d.getLastUpdateMicros() + d.getLastDrawMicros());
        if (const engine::Renderer* r = d.getRenderer()) {
            mostDrawCalls = std::max(mostDrawCalls, r->lastFrameStats().drawCalls);
        }
    }
    void report(benchmark::State& state) {
        if (micros.empty()) {
            return;
        }
        std::sort(micros.begin(), micros.end());
        auto at = [this](double q) { return micros[std::size_t(q * double(micros.size() - 1))]; };
        state.counters["frames"] = double(micros.size()) / double(state.iterations());
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros.back();
        state.counters["draw_calls_max"] = double(mostDrawCalls);
    }
};

// A full board with a score target the two bombs pass, so the level end follows.
sim::LevelSpec wonByTheBlast() {
    sim::LevelSpec spec;
    spec.move = 30;
    spec.target = 1000;
    return spec;
}

// Starts the level, lets the target intro go and puts the two bombs side by side.
bool setUp(sim::LevelHarness& harness) {
    if (!harness.startLevelSpec(wonByTheBlast(), kLevel)) {
        return false;
    }
    harness.wait(3.0);
    return harness.setPiece(6, 3, kBombColour, kBombKind) &&
           harness.setPiece(6, 4, kBombColour, kBombKind);
}

void BM_ColourBombComboFrames(benchmark::State& state) {
    FrameCosts costs;
    for (auto _ : state) {
        state.PauseTiming();
        sim::LevelHarness harness;
        if (!setUp(harness)) {
            state.SkipWithError("the level could not be built");
            return;
        }
        state.ResumeTiming();
        engine::Director* d = engine::Director::getInstance();
        harness.swipe(6, 3, sim::Direction::Right);
        // Every frame until the board stands still again (the cascades included).
        for (int frame = 0; frame < 60 * 10 && (frame < 30 || !harness.isSettled()); ++frame) {
            harness.step();
            costs.add(*d);
        }
    }
    costs.report(state);
}
BENCHMARK(BM_ColourBombComboFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelEndFrames(benchmark::State& state) {
    FrameCosts costs;
    for (auto _ : state) {
        state.PauseTiming();
        sim::LevelHarness harness;
        if (!setUp(harness)) {
            state.SkipWithError("the level could not be built");
            return;
        }
        harness.swipe(6, 3, sim::Direction::Right);
        harness.wait(2.0); // the blast itself is the other benchmark
        state.ResumeTiming();
        engine::Director* d = engine::Director::getInstance();
        // The move bonus and the win panel: 38 s of game time.
        for (int frame = 0; frame < 60 * 38; ++frame) {
            harness.step();
            costs.add(*d);
        }
    }
    costs.report(state);
}
BENCHMARK(BM_LevelEndFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
