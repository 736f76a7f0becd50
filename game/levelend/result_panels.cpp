// Placeholder: Result panels. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::ResultPanel() {}
void GameScene::ResultFailPanel() {}
void GameScene::drawStar(engine::Layer*, bool) {}
// NOLINTEND
