// Placeholder: spending a move. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::movesNbomb() {}
// NOLINTEND
