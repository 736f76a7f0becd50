// Placeholder: Gravity and refill. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::fillTopRow(int) {}
void GameScene::objectFilling(engine::Layer*) {}
void GameScene::moveCandy(Candy*, Candy*) {}
bool GameScene::checkValidright(int, int) { return false; }
bool GameScene::checkValidleft(int, int) { return false; }
int GameScene::tileAtColumn(int, int) { return 0; }
void GameScene::onBoardSettled() {}
// NOLINTEND
