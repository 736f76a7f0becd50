// The heaviest frame the game draws: a full 8 x 8 board of pieces from the gameplay
// atlas over its tiles, ice and frame, with 64 colour-splash particle systems running
// on the gameplay layer. Timed through the headless renderer (CPU cost of visiting and
// batching), with the draw calls of one frame as a counter; with a display, the same
// frame is also drawn through the OpenGL ES 2 renderer.
#include "game/core/game_scene.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/nodes/particle_system.h"
#include "platform/render/renderer.h"
#include "sim/level_harness.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#if ISLES_BENCH_GLES2
#include "platform/host/desktop/sdl_view.h"
#include "platform/render/gles2/gles2_renderer.h"
#include <SDL.h>
#endif

namespace {

constexpr int kLevel = 1;
constexpr int kSplashZ = 400;
constexpr std::array<const char*, 5> kSplashes = {
    "res/particle/orange.plist", "res/particle/yellow.plist", "res/particle/purple.plist",
    "res/particle/blue.plist",   "res/particle/red.plist",
};

// Boots the harness and builds the board once per benchmark run: every visible cell
// iced, pieces in all five colours, optionally a particle system over every cell.
class HeavyFrame {
public:
    explicit HeavyFrame(bool particles) {
        sim::LevelSpec spec;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                spec.a[std::size_t(r)][std::size_t(c)] = 2 + (r + c) % 3; // ice, 1 to 3 layers
            }
        }
        ok_ = harness_.startLevelSpec(spec, kLevel);
        harness_.holdTick(true); // the board stays as built: no matches resolve
        if (!ok_ || !particles || GameScene::boardLayer() == nullptr) {
            return;
        }
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const char* file = kSplashes[std::size_t(r * 8 + c) % kSplashes.size()];
                engine::ParticleSystem* p = engine::ParticleSystem::create(file);
                if (p == nullptr) {
                    continue;
                }
                p->setDuration(-1.0f); // keep the frame equally heavy for every iteration
                p->setPosition(harness_.cellCentre(r, c));
                p->setScale(0.7f);
                GameScene::boardLayer()->addChild(p, kSplashZ);
                ++systems_;
            }
        }
        harness_.wait(0.5); // let the systems fill up
    }
    bool ok() const { return ok_; }
    int systems() const { return systems_; }
    sim::LevelHarness& harness() { return harness_; }

    // Draws the running scene once through `renderer`, as the director would.
    static void draw(engine::Renderer& renderer) {
        engine::Director* d = engine::Director::getInstance();
        const engine::Size design = d->getDesignResolutionSize();
        renderer.beginFrame(d->getOpenGLView()->getFrameSize(), d->getViewportInPixels(),
                            engine::Rect(engine::Vec2(), design));
        d->getRunningScene()->visit(renderer, engine::DrawContext{});
        renderer.endFrame();
    }

private:
    sim::LevelHarness harness_;
    bool ok_ = false;
    int systems_ = 0;
};

void reportCounters(benchmark::State& state, const engine::RenderStats& s, int systems) {
    state.counters["draw_calls"] = double(s.drawCalls);
    state.counters["quads"] = double(s.quads);
    state.counters["texture_switches"] = double(s.textureSwitches);
    state.counters["particle_systems"] = double(systems);
}

// Drawing only: the scene graph visit and the batching of one frame.
void BM_DrawGameplayFrame(benchmark::State& state) {
    HeavyFrame frame(state.range(0) != 0);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!frame.ok() || renderer == nullptr) {
        state.SkipWithError("the gameplay board could not be built");
        return;
    }
    for (auto _ : state) {
        HeavyFrame::draw(*renderer);
    }
    reportCounters(state, renderer->lastFrameStats(), frame.systems());
}
BENCHMARK(BM_DrawGameplayFrame)->ArgName("particles")->Arg(0)->Arg(1);

// A whole frame: timers, actions and particle updates, then drawing.
void BM_WholeGameplayFrame(benchmark::State& state) {
    HeavyFrame frame(true);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!frame.ok() || renderer == nullptr) {
        state.SkipWithError("the gameplay board could not be built");
        return;
    }
    for (auto _ : state) {
        frame.harness().step();
    }
    reportCounters(state, renderer->lastFrameStats(), frame.systems());
}
BENCHMARK(BM_WholeGameplayFrame);

#if ISLES_BENCH_GLES2
// The same frame through OpenGL ES 2 in a hidden window, finished on the GPU each time.
void BM_DrawGameplayFrameGles2(benchmark::State& state) {
    HeavyFrame frame(true);
    engine::GLContextAttrs attrs;
    engine::RefPtr<desktop::SdlView> view;
    if (desktop::SdlView* v =
            desktop::SdlView::create("render bench", engine::Size(384, 568), attrs)) {
        view = v;
        v->release();
    }
    if (!frame.ok() || !view) {
        state.SkipWithError("no window for OpenGL ES 2");
        return;
    }
    engine::Gles2Renderer renderer;
    for (auto _ : state) {
        HeavyFrame::draw(renderer);
        glFinish();
    }
    reportCounters(state, renderer.lastFrameStats(), frame.systems());
}
#endif

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
#if ISLES_BENCH_GLES2
    // Only with a display: headless machines run the CPU benchmarks alone.
    const bool display = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (display) {
        benchmark::RegisterBenchmark("BM_DrawGameplayFrameGles2", BM_DrawGameplayFrameGles2);
    }
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#if ISLES_BENCH_GLES2
    if (display) {
        SDL_Quit();
    }
#endif
    return 0;
}
