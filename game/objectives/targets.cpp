// Placeholder: Target counting. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::targetdrawongl(const int*) {}
void GameScene::targetPanelLayer(engine::Layer*) {}
void GameScene::targetdraw(const int*, engine::Layer*) {}
void GameScene::setTargetCandylabel(int, int, int) {}
void GameScene::specialcollect() {}
// NOLINTEND
