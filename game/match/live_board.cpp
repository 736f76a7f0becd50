// The board of the level being played, copied.
#include "game/match/live_board.h"

#include "game/core/game_scene.h"

namespace model {

Board liveBoard() {
    if (GameScene::current == nullptr) {
        return Board{};
    }
    return GameScene::current->level().board();
}

} // namespace model
