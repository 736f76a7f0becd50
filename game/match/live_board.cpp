// Copies GameScene's grids into a plain board.
#include "game/match/live_board.h"

#include "game/core/game_scene.h"

namespace model {

Board liveBoard() {
    Board board;
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            Cell& cell = board[r][c];
            if (const Candy* piece = GameScene::candy_List[r][c]) {
                cell.color = piece->color;
                cell.special = piece->specialType;
                cell.drawn = static_cast<bool>(piece->sprite);
                cell.badge = static_cast<bool>(piece->collectMarker);
            }
            if (const Tiles* tile = GameScene::tile_Array[r][c]) {
                cell.kind = tile->kind;
            }
            cell.stone = r < isles::kVisibleRows ? GameScene::stones[r][c] : 0;
        }
    }
    return board;
}

} // namespace model
