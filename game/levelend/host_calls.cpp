// Placeholder: Host calls. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
bool GameScene::isVideoAvailable() { return false; }
void GameScene::WatchRewardVideo() {}
void GameScene::callInterstitialAdd(engine::Ref*) {}
// NOLINTEND
