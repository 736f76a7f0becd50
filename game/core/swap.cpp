// Placeholder: Swapping two pieces. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::swap(int, int) {}
bool GameScene::isMakeChain(int, int, int, int) { return false; }
void GameScene::runSpecialSequence(engine::FiniteTimeAction*) {}
void GameScene::colorBombCombination() {}
void GameScene::tlCombination() {}
void GameScene::lineCombination() {}
// NOLINTEND
