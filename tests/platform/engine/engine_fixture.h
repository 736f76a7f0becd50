// Test support for the engine core: a fresh director with a 768 x 1136 headless view and
// a running empty scene, the 60 fps headless loop, a leak check against the number of
// live engine objects, and a node that logs its life-cycle calls and drawing.
#pragma once

#include "platform/base/ref.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"
#include "platform/engine/headless_loop.h"
#include "platform/engine/node.h"
#include "platform/render/headless/headless_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_test {

// Shared log of what TraceNodes did, in order ("enter a", "draw b", ...).
inline std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}

class TraceNode : public engine::Node {
public:
    static TraceNode* create(const std::string& name) {
        auto* n = engine::makeAutoreleased<TraceNode>();
        n->setName(name);
        return n;
    }
    void onEnter() override {
        trace().push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        trace().push_back("entered " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        trace().push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        trace().push_back("cleanup " + getName());
        Node::cleanup();
    }
    void update(float) override { trace().push_back("update " + getName()); }
    void draw(engine::Renderer& renderer, const engine::DrawContext& ctx) override {
        // Only what reaches the screen: a scene is also visited, unseen, to find the
        // pictures it is about to draw.
        if (&renderer != engine::Director::getInstance()->getRenderer()) {
            return;
        }
        trace().push_back("draw " + getName());
        lastOpacity = ctx.opacity;
    }
    uint8_t lastOpacity = 0;
};

// Same as TraceNode but a scene, for scene changes.
class TraceScene : public engine::Scene {
public:
    static TraceScene* create(const std::string& name) {
        auto* s = engine::makeAutoreleased<TraceScene>();
        s->setName(name);
        return s;
    }
    void onEnter() override {
        trace().push_back("enter " + getName());
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        trace().push_back("entered " + getName());
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        trace().push_back("leaving " + getName());
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        trace().push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        trace().push_back("cleanup " + getName());
        Scene::cleanup();
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::AutoreleasePool::drain();
        baseline_ = engine::Ref::liveObjects();
        engine::Director* d = director();
        auto* view = new engine::View();
        d->setOpenGLView(view);
        view->release();
        d->setRenderer(&renderer_);
        d->setDesignResolutionSize(768, 1136, engine::ResolutionPolicy::NoBorder);
        scene_ = engine::Scene::create();
        d->runWithScene(scene_);
        // The director holds the scene; tests start with an empty pool.
        engine::AutoreleasePool::drain();
        trace().clear();
    }

    void TearDown() override {
        engine::Director::reset();
        engine::AutoreleasePool::drain();
        trace().clear();
        EXPECT_EQ(engine::Ref::liveObjects(), baseline_) << "engine objects leaked";
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    engine::HeadlessRenderer renderer_;
    engine::Scene* scene_ = nullptr;
    engine::HeadlessLoop loop_;

private:
    std::size_t baseline_ = 0;
};

} // namespace engine_test
