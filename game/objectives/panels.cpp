// Placeholder: Top boards and counters. Filled in by its own change; keeps the game linking.
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"

// NOLINTBEGIN
GamePlayPanels::GamePlayPanels() {}
void GamePlayPanels::addPanelsOnLayer(engine::Layer*) {}
SpecialTargetSprite::SpecialTargetSprite(int, int count, int index) : remaining(count), kind(index + 1) {}
// NOLINTEND
