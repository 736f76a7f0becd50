// Placeholder: Special piece creation. Filled in by its own change; keeps the game linking.
#include "game/core/game_scene.h"

// NOLINTBEGIN
void GameScene::generateSpecialCandy(Candy*, std::string, int, int) {}
void GameScene::generateSpecial(Candy*, std::string, int, int) {}
void GameScene::specialGenerate(int) {}
void GameScene::particle_run(engine::Node*) {}
void GameScene::_handleSpecialCandy(int, int, int) {}
void GameScene::runSpecialBurst(engine::Sprite*) {}
void GameScene::addSpecialGlow(engine::Sprite*) {}
// NOLINTEND
