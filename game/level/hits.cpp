// The hit model on a plain board.
#include "game/level/hits.h"

namespace model {

void wearStone(Board& board, Pos p, HitResult& out) {
    if (!isVisible(p.row, p.column)) {
        return;
    }
    Cell& cell = board[p.row][p.column];
    if (cell.stone < 1) {
        return;
    }
    cell.stone -= 1;
    if (cell.stone != 0) {
        out.push({HitStep::StoneWorn, p, cell.color, 0, cell.kind, cell.stone, false});
        return;
    }
    const int colour = cell.color;
    if (cell.drawn) {
        cell.color = kEmpty;
        cell.drawn = false;
    }
    out.push({HitStep::StoneBroken, p, colour, 0, cell.kind, 0, false});
}

void wearStonesBeside(Board& board, Pos p, HitResult& out) {
    // Right, left, above, below: the order stones break in decides which flyer goes first.
    constexpr std::array<std::array<int, 2>, 4> kNeighbours{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
    for (const auto& [dr, dc] : kNeighbours) {
        const int r = p.row + dr;
        const int c = p.column + dc;
        if (isVisible(r, c)) {
            wearStone(board, at(r, c), out);
        }
    }
}

namespace {

// The piece leaves its cell; level items are only ever collected, never cleared.
// `kindBefore` is the cell code before the hit (ice under the piece or a plain cell).
void clearPiece(Cell& cell, Pos p, int kindBefore, HitResult& out) {
    if (!cell.drawn || isItem(cell.color)) {
        return;
    }
    out.push({HitStep::Cleared, p, cell.color, cell.special, kindBefore, 0, cell.badge});
    cell.color = kEmpty;
    cell.special = 0;
    cell.badge = false;
    cell.drawn = false;
}

} // namespace

HitResult hitCell(Board& board, Pos p) {
    HitResult out;
    if (!isOnBoard(p.row, p.column)) {
        return out;
    }
    Cell& cell = board[p.row][p.column];
    if (!cell.drawn) {
        return out;
    }
    out.landed = true;
    // Stones only stand on the visible board; the reservoir has no blocker grid.
    const int stone = isVisible(p.row, p.column) ? cell.stone : 0;

    if (cell.kind == kChained || cell.kind == kFrozen) {
        const HitStep step = cell.kind == kChained ? HitStep::ChainBroken : HitStep::FrozenFreed;
        cell.kind = kPlainCell;
        out.push({step, p, cell.color, cell.special, cell.kind, 0, false});
    } else if (stone >= 1) {
        wearStone(board, p, out);
    } else if (hasLayersOver(cell.kind)) {
        cell.kind += 1;
        out.push({HitStep::LayerWorn, p, cell.color, cell.special, cell.kind, 0, false});
    } else if (hasIceUnder(cell.kind)) {
        cell.kind -= 1;
        out.push({HitStep::IceWorn, p, cell.color, cell.special, cell.kind, 0, false});
        if (cell.kind == kPlainCell) {
            out.push({HitStep::LastIceGone, p, cell.color, cell.special, cell.kind, 0, false});
        }
        clearPiece(cell, p, cell.kind + 1, out);
    } else if (cell.kind == kPlainCell) {
        clearPiece(cell, p, kPlainCell, out);
    }
    wearStonesBeside(board, p, out);
    return out;
}

} // namespace model
