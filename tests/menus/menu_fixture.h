// A headless engine (the level harness) with one of the menu screens on it, the
// recording audio backend, the stand-in host and a throw-away store; helpers to find
// the screen's layer, where a node stands on screen, and to tap and drag there.
#pragma once

#include "menus/island_page_view.h"
#include "menus/level_page_view.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"

#include "platform/audio/audio.h"
#include "platform/audio/headless/headless_audio.h"
#include "platform/engine/director.h"
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace menus_test {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { harness_ = std::make_unique<sim::GameHarness>(); }
    void TearDown() override { harness_.reset(); }

    sim::LevelHarness& h() { return *harness_; }
    engine::HeadlessLoop& loop() { return harness_->loop(); }
    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    static engine::HeadlessAudio* audio() {
        return dynamic_cast<engine::HeadlessAudio*>(&engine::Audio::get());
    }

    // The world map and the level selection on the harness's progress and settings.
    engine::Scene* worldMapScene() {
        return IslandPageView::createScene(h().progress(), h().settings());
    }
    engine::Scene* levelSelectionScene() {
        return LevelPageView::createScene(h().progress(), h().settings());
    }

    // Puts the scene up at once (no fade) and runs the frame that shows it.
    void show(engine::Scene* scene) {
        engine::Director::getInstance()->replaceScene(scene);
        h().step(1);
    }

    // The first child of the running scene (of the incoming one during a fade) as T.
    template <typename T> static T* screen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) {
            scene = fade->getInScene();
        }
        if (scene == nullptr || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // Where a node's anchor stands on screen.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    bool sawEvent(const std::string& event) const {
        const auto& events = harness_->events();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // A finger goes down at `from`, moves by `by` over `frames` frames, rests there
    // for `hold` frames (so no fling is left) and is lifted.
    void dragFrom(const engine::Vec2& from, const engine::Vec2& by, int frames = 4, int hold = 0) {
        loop().touchDown(from);
        h().step(1);
        for (int f = 1; f <= frames; ++f) {
            loop().touchMove(from + by * (float(f) / float(frames)));
            h().step(1);
        }
        h().step(hold);
        loop().touchUp(from + by);
        h().step(1);
    }

private:
    std::unique_ptr<sim::GameHarness> harness_;
};

} // namespace menus_test
