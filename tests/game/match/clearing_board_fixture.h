// A hand-made board for the clearing and gravity tests: a full 8 x 8 board with a
// full reservoir, started through the level harness, the tick held so nothing is
// resolved behind the test's back, and the visible cells painted without any run.
#pragma once

#include "game/core/game_scene.h"
#include "game/objectives/special_target_sprite.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace matchtest {

using sim::noRunColours;

inline Candy* at(int r, int c) {
    return GameScene::pieceAt(r, c);
}
inline int kindAt(int r, int c) {
    return GameScene::cellAt(r, c)->kind;
}

class BoardTest : public ::testing::Test {
protected:
    // Levels from 5 on take random colours everywhere; the visible ones are repainted.
    static constexpr int kLevelNumber = 60;

    // Override to shape the level (gaps, targets) before it starts.
    virtual void shape(sim::LevelSpec& /*spec*/) {}

    void SetUp() override {
        sim::LevelSpec spec;
        spec.target = 1000000;
        shape(spec);
        ASSERT_TRUE(harness.startLevelSpec(spec, kLevelNumber));
        ASSERT_TRUE(harness.settle(10));
        harness.holdTick(true);
        harness.setColors(noRunColours());
        game = harness.game();
        ASSERT_NE(game, nullptr);
        harness.takeEvents();
    }

    // Remaining count of the target counter of `kind`, if the level has one.
    std::optional<int> remaining(int kind) const {
        for (const auto& slot : game->targetBoard().slots()) {
            if (slot && slot->kind == kind) {
                return slot->remaining;
            }
        }
        return std::nullopt;
    }

    bool heard(const std::string& file) {
        for (const std::string& e : harness.takeEvents()) {
            if (e == "sound " + file) {
                return true;
            }
        }
        return false;
    }

    sim::LevelHarness harness;
    GameScene* game = nullptr;
};

} // namespace matchtest
