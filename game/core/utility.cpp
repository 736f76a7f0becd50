// The small board helpers: where a cell lies on screen, whether a cell holds a drawn
// piece, and whether a colour would complete a run at a cell.
#include "game/core/utility.h"

#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "platform/engine/director.h"

namespace {

bool isVisibleCell(int row, int column) {
    return row >= 0 && row < isles::kVisibleRows && column >= 0 && column < isles::kColumns;
}

} // namespace

int Utility::boardOffset = 0;

engine::Vec2 Utility::cellCentre(int row, int column) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float half = isles::kCellSize * 0.5f;
    const float x = static_cast<float>(boardOffset) * isles::kCellSize * 0.5f +
                    (visible.width - isles::kBoardSize) * 0.5f +
                    static_cast<float>(column) * isles::kCellSize + half + origin.x;
    const float y = (visible.height - isles::kBoardSize) * 0.3f +
                    static_cast<float>(row) * isles::kCellSize + half + origin.y;
    return {x, y};
}

bool Utility::hasPieceShown(int row, int column) {
    if (!isVisibleCell(row, column)) {
        return false;
    }
    const Candy* piece = GameScene::pieceAt(row, column);
    return piece && piece->sprite;
}

bool Utility::completesLineAt(int row, int column, int color) {
    return model::completesLine(model::liveBoard(), row, column, color);
}
