// Placeholder: Special piece effects. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::_rowEliminatorAction(int, int) {}
void GameScene::_columnEliminatorAction(int, int) {}
void GameScene::_TLEliminatorAnimation(int, int, int, int) {}
void GameScene::_colorEliminatorAction(int, int, int, int) {}
void GameScene::fivematchANimation(int, int, int, int, engine::FiniteTimeAction*) {}
void GameScene::blast(int, int, int) {}
std::string GameScene::getMatchSpriteName(int) { return "purple"; }
// NOLINTEND
