// Shared set-up of the objective tests: a headless harness, a level built from a few
// target counts, and small look-ups (the panels layer, the icons in flight, the
// collect sounds heard so far).
#pragma once

#include "game/core/game_scene.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/engine/director.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace objectives_test {

// A level number past the tutorial boards, so the starting colours are drawn.
inline constexpr int kLevel = 10;
inline constexpr double kFrame = 1.0 / 60.0;

// {kind, count} pairs.
using Targets = std::vector<std::pair<int, int>>;

class ObjectivesTest : public ::testing::Test {
protected:
    void SetUp() override { harness = std::make_unique<sim::LevelHarness>(); }
    void TearDown() override { harness.reset(); }

    // Starts level kLevel with these target counts and target score; the 0.02 s tick
    // is held so the board only changes through the test's own calls.
    GameScene* start(const Targets& targets, int targetScore = 1000, bool holdTick = true) {
        sim::LevelSpec spec;
        spec.target = targetScore;
        for (const auto& [kind, count] : targets) {
            spec.target_2[kind - 1] = count;
        }
        if (!harness->startLevelSpec(spec, kLevel)) {
            return nullptr;
        }
        harness->holdTick(holdTick);
        return harness->game();
    }

    engine::Layer* panels() const {
        GameScene* g = harness->game();
        return g && g->gamePanels ? g->gamePanels->panelsLayer.get() : nullptr;
    }

    SpecialTargetSprite* slotOfKind(int kind) const {
        for (const auto& slot : harness->game()->targetBoard().slots()) {
            if (slot && slot->kind == kind) {
                return slot.get();
            }
        }
        return nullptr;
    }

    // Children of the panels layer flying to a counter (running a tag-2000 action).
    std::vector<engine::Sprite*> flyingIcons() const {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : panels()->getChildren()) {
            if (child->getNumberOfRunningActionsByTag(isles::kTagTargetFlight) > 0) {
                out.push_back(static_cast<engine::Sprite*>(child));
            }
        }
        return out;
    }

    // "sound sound/objectcollect.ogg" events since the last call.
    int collectSounds() {
        int n = 0;
        for (const std::string& e : harness->takeEvents()) {
            n += e == "sound sound/objectcollect.ogg" ? 1 : 0;
        }
        return n;
    }

    double now() const { return engine::Director::getInstance()->getTotalTime(); }

    std::unique_ptr<sim::LevelHarness> harness;
};

} // namespace objectives_test
