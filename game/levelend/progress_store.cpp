// Placeholder: Progress store. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
std::string GameScene::starValueToString(const int*, int) { return ""; }
// NOLINTEND
