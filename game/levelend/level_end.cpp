// Placeholder: Level end and move bonus. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
bool GameScene::levelComplete() { return false; }
void GameScene::check_level_completed_or_not() {}
void GameScene::lvlComplteteFinal() {}
void GameScene::specialCandiesRemove() {}
void GameScene::showContinueOffer() {}
// NOLINTEND
