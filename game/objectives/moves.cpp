// Spending a move: the first accepted move takes the tutorial away, and every accepted
// move counts one down on the moves board with a small pop of its label.
#include "game/core/game_scene.h"
#include "platform/engine/actions.h"

#include <string>

void GameScene::spendMove() {
    takeDownTutorial();
    // Swaps need moves left, but never show a negative count.
    level().spendMove();
    if (movesLabel != nullptr) {
        movesLabel->setString(std::to_string(GameScene::movesLeft()));
        movesLabel->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.07f, 0.5f), engine::ScaleTo::create(0.06f, 0.8f)}));
    }
}
