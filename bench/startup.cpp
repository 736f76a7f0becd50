// Start-up to the world map, headless: the application's launch, the loading scene's
// 100 frames with the preload of every atlas and animation file, the 0.2 s fade and the
// world map's first frame, with every picture those scenes draw decoded (as the desktop
// game decodes them to upload them). Time is the wall-clock work of all those frames,
// CPU that of the whole process, worker threads included (the desktop game adds the
// 1/60 s pacing of each frame on top); frames is how many it took.
#include "menus/game_application.h"
#include "platform/assets/animation.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/headless_loop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string assetRoot() {
    const char* env = std::getenv("ISLES_ASSETS");
    return env != nullptr ? std::string(env) : engine::FileUtils::locateAssetRoot("");
}

void resetEngine() {
    engine::Director::reset();
    engine::AutoreleasePool::drain();
    engine::SpriteFrameCache::getInstance()->removeAll();
    engine::AnimationCache::getInstance()->removeAll();
    engine::TextureCache::getInstance()->removeAllTextures();
}

bool onWorldMap() {
    engine::Director* d = engine::Director::getInstance();
    engine::Scene* scene = d->getRunningScene();
    return scene != nullptr && !d->isInTransition() && !scene->getChildren().empty() &&
           scene->getChildren().front()->getName() == "worldmap";
}

void BM_StartupToWorldMap(benchmark::State& state) {
    engine::setLogToStderr(false);
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetEngine();
        engine::FileUtils::getInstance()->setAssetRoot(assetRoot());
        engine::FileUtils::getInstance()->setSearchPaths({""});
        GameApplication::setStartLevel(0);
        state.ResumeTiming();
        auto app = std::make_unique<GameApplication>();
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) {
            state.SkipWithError("the application did not launch");
            return;
        }
        engine::HeadlessLoop loop(1.0 / 60.0);
        frames = 0;
        while (!onWorldMap() && frames < 600) {
            loop.step();
            ++frames;
        }
        state.PauseTiming();
        resetEngine();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
}
// Process CPU time: the pictures a scene shows are decoded on worker threads.
BENCHMARK(BM_StartupToWorldMap)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
