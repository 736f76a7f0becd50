// Small pieces the level-end code and the result panels share: the centre of the
// visible area.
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

} // namespace isles
