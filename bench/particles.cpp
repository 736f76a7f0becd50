// Particle cost in the game's heaviest moment: 64 systems on screen, each emitting 2000
// particles a second with a half-second life (about 1000 alive per system, 64 000 in
// all). Timed per frame at 60 fps: the update alone, and the whole headless frame
// (update, then visiting and batching the quads).
#include "platform/assets/file_utils.h"
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/engine/headless_loop.h"
#include "platform/engine/node.h"
#include "platform/nodes/particle_system.h"
#include "platform/render/headless/headless_renderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSystems = 64;
constexpr float kRate = 2000.0f;
constexpr float kLife = 0.5f;
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kFile = "res/particle/orange.plist";

// Sets up the shared director, so only one of these may exist at a time: a second would reset the
// director under the first. A failed load shows only through ok(), which callers check before
// timing.
class ParticleScene {
public:
    ParticleScene() {
        engine::Director::reset();
        engine::Director* d = engine::Director::getInstance();
        auto* view = new engine::View();
        d->setOpenGLView(view);
        view->release();
        d->setRenderer(&renderer_);
        d->setDesignResolutionSize(768, 1136, engine::ResolutionPolicy::NoBorder);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(engine::FileUtils::locateAssetRoot(""));
        files->setSearchPaths({"", "res", "res/panelccs"});
        // The same seed for each scene, so both benchmarks start from the same random sequence.
        engine::seedRandom(42);
        engine::Scene* scene = engine::Scene::create();
        d->runWithScene(scene);
        for (int i = 0; i < kSystems; ++i) {
            engine::ParticleSystem* p = engine::ParticleSystem::create(kFile);
            if (!p) {
                // Stops at the first failed load: systems_ stays short of kSystems and ok()
                // returns false.
                return;
            }
            p->setDuration(-1.0f);
            p->setLife(kLife);
            // Without variance each particle lives exactly half a second, so births and deaths can
            // balance at a steady count.
            p->setLifeVar(0.0f);
            // Alive at once is rate times life, 2000 * 0.5 = 1000; one spare keeps the cap just
            // above it.
            p->setTotalParticles(int(kRate * kLife) + 1);
            p->setEmissionRate(kRate);
            // An 8 x 8 grid filled row by row: i = 9 is column 1, row 1, at (144, 380), and i = 63
            // is at (720, 860), inside the 768 x 1136 design area.
            p->setPosition(
                engine::Vec2(96.0f * float(i % 8) + 48.0f, 300.0f + 80.0f * float(i / 8)));
            scene->addChild(p);
            systems_.push_back(p);
        }
        loop_.advance(1.0); // fill up to the steady count
    }
    // The pointers go first because the reset lets go of the scene that holds them. The members
    // are destroyed after this body, so renderer_ still exists while the director is reset.
    ~ParticleScene() {
        systems_.clear();
        engine::Director::reset();
        engine::AutoreleasePool::drain();
    }
    bool ok() const { return systems_.size() == kSystems; }
    long particles() const {
        long n = 0;
        for (engine::ParticleSystem* p : systems_) {
            n += p->getParticleCount();
        }
        return n;
    }
    // Steps the systems directly by the loop's own frame length, so nothing is visited or drawn.
    void updateOnly() {
        for (engine::ParticleSystem* p : systems_) {
            p->update(float(kFrame));
        }
    }
    void frame() { loop_.step(); }
    const engine::RenderStats& stats() const { return renderer_.lastFrameStats(); }

private:
    engine::HeadlessRenderer renderer_;
    engine::HeadlessLoop loop_{kFrame};
    std::vector<engine::ParticleSystem*> systems_; // held by the scene
};

void BM_ParticleUpdate64x2000(benchmark::State& state) {
    ParticleScene scene;
    if (!scene.ok()) {
        state.SkipWithError("particle file missing from the asset root");
        return;
    }
    for (auto _ : state) {
        scene.updateOnly();
    }
    state.counters["particles"] = double(scene.particles());
}
BENCHMARK(BM_ParticleUpdate64x2000)->Unit(benchmark::kMillisecond);

void BM_ParticleFrame64x2000(benchmark::State& state) {
    ParticleScene scene;
    if (!scene.ok()) {
        state.SkipWithError("particle file missing from the asset root");
        return;
    }
    for (auto _ : state) {
        scene.frame();
    }
    state.counters["particles"] = double(scene.particles());
    // Taken from the last drawn frame, not summed over the iterations.
    state.counters["draw_calls"] = double(scene.stats().drawCalls);
    state.counters["quads"] = double(scene.stats().quads);
}
BENCHMARK(BM_ParticleFrame64x2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
