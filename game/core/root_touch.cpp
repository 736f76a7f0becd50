// The gameplay root's swipe: a touch stops the hint and resets the idle count, a finger
// movement of more than 30 points asks for one swap towards that side, and lifting the
// finger ends the gesture (a lift without a swipe is a click on the board).
#include "game/core/candy.h"
#include "game/core/constants.h"
#include "game/core/controller.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"

namespace {

constexpr float kSwipeThreshold = 30.0f;

// Stops the rocking of a hinted piece and puts it straight again.
void stopHintRocking(engine::Sprite* sprite) {
    if (sprite->getNumberOfRunningActionsByTag(isles::kTagHintFirst) == 0 &&
        sprite->getNumberOfRunningActionsByTag(isles::kTagHintSecond) == 0) {
        return;
    }
    sprite->stopAllActions();
    sprite->setRotation(0);
    sprite->setScale(1.0f);
}

} // namespace

bool Controller::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    touchStart = touch->getLocation();
    touchCurrent = touchStart;
    playerActed();
    return true;
}

void Controller::playerActed() {
    if (GameScene* game = GameScene::current) {
        game->idleCheckDue = true;
        game->idleTicks = 0;
    }
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = GameScene::pieceAt(r, c);
            if (piece != nullptr && piece->sprite) {
                stopHintRocking(piece->sprite.get());
            }
        }
    }
    if (GameScene::movesLeft() > 0 && GameScene::boardLayer() != nullptr) {
        // The touch cancels a pending hint or re-deal. The layer's other pending steps
        // are the board's own settle work (gravity's go-ahead after an effect, the
        // settle and collect call-backs, a blast's shake): cancelled, they would leave
        // holes that nothing refills.
        GameScene::boardLayer()->stopAllActionsByTag(isles::kTagIdleWait);
    }
}

void Controller::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // Without a board there is nothing to swap.
    if (boardScene == nullptr || boardScene->boardTouch().swapLocked()) {
        return;
    }
    touchCurrent = touch->getLocation();
    const float dx = touchStart.x - touchCurrent.x;
    const float dy = touchStart.y - touchCurrent.y;
    int rowDelta = 0;
    int columnDelta = 0;
    // Horizontal first, strict comparisons: a diagonal swipe goes sideways.
    if (dx > kSwipeThreshold) {
        columnDelta = -1;
    } else if (dx < -kSwipeThreshold) {
        columnDelta = 1;
    } else if (dy > kSwipeThreshold) {
        rowDelta = -1;
    } else if (dy < -kSwipeThreshold) {
        rowDelta = 1;
    } else {
        return;
    }
    // One swap per gesture; a piece picked by a click is let go.
    boardScene->boardTouch().lockSwap();
    boardScene->boardTouch().unpick();
    boardScene->swap(rowDelta, columnDelta);
}

void Controller::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    boardClicked();
    GameScene::endGesture();
}

void Controller::boardClicked() {
    // A lift without a swipe is a click: it picks a piece or swaps the picked one with
    // the neighbour clicked. A swipe lets the picked piece go.
    if (boardScene != nullptr) {
        BoardTouch& board = boardScene->boardTouch();
        if (!board.swapLocked()) {
            if (const std::optional<model::Pos> to = board.click()) {
                const model::Pos from = *board.selected();
                board.lockSwap();
                boardScene->swap(to->row - from.row, to->column - from.column);
            }
        }
    }
}
