// Shared set-up of the board layout, touch and swap tests: a headless harness, a
// level started from an inline level file, the visible cells painted by hand, and
// small look-ups into the gameplay layer.
#pragma once

#include "game/core/candy.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/tiles.h"
#include "game/core/utility.h"
#include "platform/engine/director.h"
#include "platform/nodes/sprite.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace boardtest {

inline constexpr double kFrame = 1.0 / 60.0;
// A level past the tutorial boards: colours are drawn, blockers are applied.
inline constexpr int kPlainLevel = 60;

inline Candy* at(int r, int c) {
    return GameScene::pieceAt(r, c);
}
inline int colourAt(int r, int c) {
    return at(r, c)->color;
}
inline engine::Vec2 centre(int r, int c) {
    return Utility::cellCentre(r, c);
}

// No line of three anywhere, and no single exchange makes one:
// colour (r + 2c) mod 5 + 1.
inline int baseColour(int r, int c) {
    return (r + 2 * c) % 5 + 1;
}

struct Plant {
    int row;
    int column;
    int colour;
};

// The base colours with a few cells changed, as eight strings, top row first.
inline std::vector<std::string> paintedRows(const std::vector<Plant>& plants = {}) {
    std::array<std::array<int, 8>, 8> colours{};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            colours[r][c] = baseColour(r, c);
        }
    }
    for (const Plant& p : plants) {
        colours[p.row][p.column] = p.colour;
    }
    std::vector<std::string> rows;
    for (int r = 7; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 8; ++c) {
            line += static_cast<char>('0' + colours[r][c]);
        }
        rows.push_back(line);
    }
    return rows;
}

inline bool near(const engine::Vec2& a, const engine::Vec2& b, float tolerance = 0.01f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

inline std::string frameOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr ? sprite->getSpriteFrameName() : std::string();
}

// Children of `parent` that pass `keep`.
inline std::vector<engine::Node*> childrenWhere(const engine::Node* parent,
                                                const std::function<bool(engine::Node*)>& keep) {
    std::vector<engine::Node*> out;
    if (parent == nullptr) {
        return out;
    }
    for (engine::Node* child : parent->getChildren()) {
        if (keep(child)) {
            out.push_back(child);
        }
    }
    return out;
}

inline std::vector<engine::Node*> layerChildrenAtZ(int z) {
    return childrenWhere(GameScene::boardLayer(),
                         [z](engine::Node* n) { return n->getLocalZOrder() == z; });
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { harness = std::make_unique<sim::LevelHarness>(); }
    void TearDown() override { harness.reset(); }

    // Starts `spec` as level n and waits out the target intro. With `paint`, the
    // tick is held and the visible cells get the base colours plus `plants`.
    GameScene* startBoard(const sim::LevelSpec& spec, int n = kPlainLevel, bool paint = true,
                          const std::vector<Plant>& plants = {}) {
        if (!harness->startLevelSpec(spec, n)) {
            return nullptr;
        }
        if (!harness->settle(10)) {
            return nullptr;
        }
        if (paint) {
            harness->holdTick(true);
            harness->setColors(paintedRows(plants));
        }
        harness->takeEvents();
        return harness->game();
    }

    int soundsOf(const std::string& file) {
        int n = 0;
        for (const std::string& e : harness->takeEvents()) {
            n += e == "sound " + file ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<sim::LevelHarness> harness;
};

} // namespace boardtest
