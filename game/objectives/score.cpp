// Placeholder: Score, progress bar and stars. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::progressBar() {}
void GameScene::scoreStep(Candy*) {}
void GameScene::earnStar(int) {}
// NOLINTEND
