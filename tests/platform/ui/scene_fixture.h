// Test support: a headless director with a running scene of the design size, a
// headless renderer, and the deterministic frame loop that injects touches.
#pragma once

#include "platform/base/random.h"
#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/headless_loop.h"
#include "platform/engine/node.h"
#include "platform/render/headless/headless_renderer.h"

namespace testing_support {

class SceneFixture {
public:
    SceneFixture() {
        engine::Director::reset();
        engine::Director* director = engine::Director::getInstance();
        auto* view = new engine::View();
        director->setOpenGLView(view);
        view->release();
        director->setRenderer(&renderer);
        director->setAnimationInterval(1.0 / 60.0);
        director->setDesignResolutionSize(768, 1136, engine::ResolutionPolicy::NoBorder);
        engine::seedRandom(1234);
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    ~SceneFixture() {
        engine::Director::reset();
        engine::AutoreleasePool::drain();
    }
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    engine::HeadlessRenderer renderer;
    engine::Scene* scene = nullptr;
    engine::HeadlessLoop loop{1.0 / 60.0};
};

} // namespace testing_support
