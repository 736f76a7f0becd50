// Placeholder: Match clearing. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::removeMatchedCandy() {}
void GameScene::checkRemovingCandy(Candy*) {}
void GameScene::_resetCandyProprty(Candy*) {}
void GameScene::ice_remove(int, int) {}
// NOLINTEND
