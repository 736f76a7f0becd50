// Small pieces the level-end code and the result panels share: the centre of the
// visible area, the panels layer of a level, and letting go of the selected piece.
#pragma once

#include "game/core/game_scene.h"
#include "game/objectives/game_play_panels.h"
#include "platform/engine/director.h"

namespace isles {

inline engine::Vec2 visibleCentre() {
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return {origin.x + size.width / 2.0f, origin.y + size.height / 2.0f};
}

inline engine::Layer* panelsLayerOf(const GameScene& scene) {
    return scene.gamePanels ? scene.gamePanels->panelsLayer.get() : nullptr;
}

// Forgets the selected piece so the next touch starts afresh.
inline void clearTouch() {
    if (GameScene::touchedRow != nullptr && GameScene::touchedColumn != nullptr) {
        GameScene::touchedRow = nullptr;
        GameScene::touchedColumn = nullptr;
    }
    GameScene::moved = false;
}

} // namespace isles
