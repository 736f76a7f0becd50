// One frame of the engine core with many timed actions: the action manager's update
// alone and the director's whole frame (timers, actions, headless drawing, pool), for
// 200 nodes each running a sequence and for 10,000 running actions in two layouts.
#include "platform/base/ref.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/render/headless/headless_renderer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// A fresh director with a headless view and renderer and an empty running scene.
class Stage {
public:
    Stage() {
        Director::reset();
        Director* d = Director::getInstance();
        auto* view = new View();
        d->setOpenGLView(view);
        view->release();
        d->setRenderer(&renderer_);
        d->setDesignResolutionSize(768, 1136, ResolutionPolicy::NoBorder);
        scene_ = Scene::create();
        d->runWithScene(scene_);
        d->mainLoop(kFrame);
    }
    ~Stage() {
        Director::reset();
        AutoreleasePool::drain();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Scene* scene() const { return scene_; }

private:
    HeadlessRenderer renderer_;
    Scene* scene_ = nullptr;
};

// What a piece does all the time on the board: move, squash, turn, wait, call back.
Action* pieceSequence(std::uint64_t& calls) {
    return RepeatForever::create(Sequence::create({
        MoveBy::create(0.3f, Vec2(10, 0)),
        EaseOut::create(ScaleTo::create(0.2f, 1.2f), 2.0f),
        RotateBy::create(0.2f, 30),
        MoveBy::create(0.3f, Vec2(-10, 0)),
        EaseIn::create(ScaleTo::create(0.2f, 1.0f), 2.0f),
        RotateBy::create(0.2f, -30),
        DelayTime::create(0.1f),
        CallFunc::create([&calls] { ++calls; }),
    }));
}

// `nodes` nodes under the scene, each running `perNode` copies of the piece sequence,
// started at staggered phases so that part changes spread over the frames.
void populate(Stage& stage, int nodes, int perNode, std::uint64_t& calls) {
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        n->setPosition(Vec2(float(i % 40) * 19.0f, float(i / 40) * 11.0f));
        stage.scene()->addChild(n);
        for (int k = 0; k < perNode; ++k) {
            n->runAction(pieceSequence(calls));
        }
    }
    // Spread the phases: the first frames step everything from its own start.
    for (int f = 0; f < 97; ++f) {
        Director::getInstance()->mainLoop(kFrame);
    }
}

void actionUpdate(benchmark::State& state, int nodes, int perNode) {
    Stage stage;
    std::uint64_t calls = 0;
    populate(stage, nodes, perNode, calls);
    ActionManager* manager = Director::getInstance()->getActionManager();
    for (auto _ : state) {
        manager->update(kFrame);
    }
    state.counters["actions"] = double(manager->totalRunningActions());
    state.counters["call-backs"] = double(calls);
}

void wholeFrame(benchmark::State& state, int nodes, int perNode) {
    Stage stage;
    std::uint64_t calls = 0;
    populate(stage, nodes, perNode, calls);
    Director* d = Director::getInstance();
    for (auto _ : state) {
        d->mainLoop(kFrame);
    }
    state.counters["actions"] = double(d->getActionManager()->totalRunningActions());
}

void BM_ActionUpdate_200NodesWithASequence(benchmark::State& state) {
    actionUpdate(state, 200, 1);
}
void BM_DirectorFrame_200NodesWithASequence(benchmark::State& state) {
    wholeFrame(state, 200, 1);
}
void BM_ActionUpdate_10000Actions_OnePerNode(benchmark::State& state) {
    actionUpdate(state, 10000, 1);
}
void BM_ActionUpdate_10000Actions_100Nodes(benchmark::State& state) {
    actionUpdate(state, 100, 100);
}
void BM_DirectorFrame_10000Actions_OnePerNode(benchmark::State& state) {
    wholeFrame(state, 10000, 1);
}

// Starting and finishing: a short sequence run on each of 200 nodes every frame.
void BM_RunAndFinish_200ShortSequences(benchmark::State& state) {
    Stage stage;
    std::vector<RefPtr<Node>> nodes; // they leave the scene every round
    for (int i = 0; i < 200; ++i) {
        Node* n = Node::create();
        stage.scene()->addChild(n);
        nodes.push_back(n);
    }
    Director* d = Director::getInstance();
    for (auto _ : state) {
        for (const RefPtr<Node>& n : nodes) {
            n->runAction(Sequence::create({MoveBy::create(0.02f, Vec2(1, 0)),
                                           CallFunc::create([] {}), RemoveSelf::create(false)}));
        }
        d->mainLoop(kFrame);
        d->mainLoop(kFrame);
        for (const RefPtr<Node>& n : nodes) {
            if (!n->getParent()) {
                stage.scene()->addChild(n.get());
            }
        }
    }
}

} // namespace

BENCHMARK(BM_ActionUpdate_200NodesWithASequence);
BENCHMARK(BM_DirectorFrame_200NodesWithASequence);
BENCHMARK(BM_ActionUpdate_10000Actions_OnePerNode);
BENCHMARK(BM_ActionUpdate_10000Actions_100Nodes);
BENCHMARK(BM_DirectorFrame_10000Actions_OnePerNode);
BENCHMARK(BM_RunAndFinish_200ShortSequences);

BENCHMARK_MAIN();
