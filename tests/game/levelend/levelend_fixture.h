// Shared set-up of the level-end tests: a headless harness, a level started from a
// hand-made level file, and look-ups of what the level end puts on screen (banners,
// the result layer and its panel, buttons) and of the events heard so far.
#pragma once

#include "game/core/game_scene.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/engine/director.h"
#include "platform/host/host_bridge.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace levelend_test {

inline constexpr double kFrame = 1.0 / 60.0;
// Past the tutorial boards and past the levels without adverts.
inline constexpr int kLevel = 10;

// Colour (r + 2c) mod 5 + 1: no line of three and no exchange that makes one.
inline std::vector<std::string> stillRows() {
    std::vector<std::string> rows;
    for (int r = 7; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            row += char('1' + (r + 2 * c) % 5);
        }
        rows.push_back(row);
    }
    return rows;
}

// Entry `index` of a stored comma-separated list, as text ("" past its end).
inline std::string storedEntry(const std::string& list, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = list.find(',', begin);
        if (begin == std::string::npos) {
            return "";
        }
        ++begin;
    }
    return list.substr(begin, list.find(',', begin) - begin);
}

class LevelEndTest : public ::testing::Test {
protected:
    void SetUp() override { harness = std::make_unique<sim::LevelHarness>(); }
    void TearDown() override { harness.reset(); }

    // Starts `level` with this many moves and target score; the tick is held and the
    // board painted still, so only the test's own calls change it.
    GameScene* startHeld(int moves, int target = 1000, int level = kLevel) {
        sim::LevelSpec spec;
        spec.move = moves;
        spec.target = target;
        if (!harness->startLevelSpec(spec, level)) {
            return nullptr;
        }
        harness->holdTick(true);
        harness->wait(3.0); // the target intro, which ends by switching input on
        harness->setColors(stillRows());
        GameScene::current->idleCheckDue = false;
        harness->takeEvents();
        return harness->game();
    }

    GameScene* game() const { return harness->game(); }
    engine::Layer* panels() const {
        GameScene* g = harness->game();
        return g && g->gamePanels ? g->gamePanels->panelsLayer.get() : nullptr;
    }

    // Sprites on `layer` showing this sprite frame.
    static std::vector<engine::Sprite*> spritesWithFrame(const engine::Node* layer,
                                                         const std::string& frame) {
        std::vector<engine::Sprite*> out;
        if (!layer) {
            return out;
        }
        for (engine::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrameName() == frame) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    engine::Node* resultLayer() const {
        return panels() ? panels()->getChildByName("resultLayer") : nullptr;
    }
    engine::Node* resultPanel() const {
        engine::Node* layer = resultLayer();
        return layer ? layer->getChildByName("targetwinpanel") : nullptr;
    }
    engine::ui::Button* panelButton(const std::string& frame) const {
        engine::Node* panel = resultPanel();
        return panel ? dynamic_cast<engine::ui::Button*>(panel->getChildByName(frame)) : nullptr;
    }
    engine::Node* continueOffer() const {
        return panels() ? panels()->getChildByName("continueOffer") : nullptr;
    }

    // Taps the centre of a node through the dispatcher.
    void tapNode(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({s.width / 2.0f, s.height / 2.0f});
        harness->tap(p.x, p.y);
    }

    // Pieces of the visible board with a special kind.
    static int specialsOnBoard() {
        int n = 0;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const Candy* p = GameScene::pieceAt(r, c);
                n += p && p->specialType > 0 ? 1 : 0;
            }
        }
        return n;
    }

    // Events of one kind ("sound ", "host ", "log ", "scene ") among those since the
    // last take, without their prefix.
    std::vector<std::string> take(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& e : harness->takeEvents()) {
            if (e.rfind(prefix, 0) == 0) {
                out.push_back(e.substr(prefix.size()));
            }
        }
        return out;
    }
    static int count(const std::vector<std::string>& v, const std::string& item) {
        return int(std::count(v.begin(), v.end(), item));
    }

    double now() const { return engine::Director::getInstance()->getTotalTime(); }

    std::unique_ptr<sim::LevelHarness> harness;
};

} // namespace levelend_test
