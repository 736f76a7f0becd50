// Placeholder: Board layout and the starting board. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::createBackGroundTile() {}
void GameScene::scene_draw() {}
void GameScene::stone() {}
void GameScene::bombAndSpecial() {}
void GameScene::ice() {}
void GameScene::showTutorial() {}
// NOLINTEND
