// Level items that reached the bottom row leave the board once it has settled: the
// level books them (their counters fly through the target board) and the scene takes
// their pictures off, with gravity going ahead a second later to fill the cells.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"

void GameScene::collectItemsInBottomRow() {
    level().collectItems(events());
}

void GameScene::showItemCollected(const model::Event& collected) {
    allowGravityAfter(1.0f);
    Candy* piece = pieceRecords[collected.at.row][collected.at.column];
    if (piece->sprite) {
        piece->sprite->removeFromParent();
        boardTouch_.pieceGone(collected.at);
        piece->sprite = nullptr;
    }
    // A badge lived on the item's sprite; it goes with it.
    piece->collectMarker = nullptr;
}
