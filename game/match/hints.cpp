// Placeholder: Hints and reshuffle. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
HintCandy* GameScene::hints() {
    return nullptr;
}
void GameScene::hint_or_shuffle() {}
void GameScene::shuffle(bool) {}
void GameScene::rockHint() {}
// NOLINTEND
