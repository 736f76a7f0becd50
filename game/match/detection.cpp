// Match detection on the scene's side: the level's rules find the runs of three or more
// equal colours and sort them (threes, fours, five-plus runs, crossing T/L shapes; the
// level keeps them for clearing); when anything matched, input goes off and gravity may
// run 0.32 s later.
#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "platform/engine/actions.h"

namespace {

constexpr float kGravityDelay = 0.32f;

} // namespace

void Utility::detectOnLevel() {
    if (GameScene::current == nullptr) {
        return;
    }
    model::Level& level = GameScene::current->level();
    level.detect();
    showDetection(level.lastMatches());
}

bool Utility::detectOn(const model::Board& board) {
    // The pass runs on every hint trial; its buffers are kept from one pass to the next.
    static model::Matches found;
    model::findMatches(board, found);
    showDetection(found);
    return found.any();
}

void Utility::showDetection(const model::Matches& found) {
    if (found.any()) {
        GameScene::setInputEnabled(false);
        GameScene::allowGravityAfter(kGravityDelay);
    }
}
