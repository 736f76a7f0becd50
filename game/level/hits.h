// The hit model: what one hit does to a cell and the stones beside it. A chain or a
// frozen cover breaks, a layer over the piece wears, a stone loses a hit, or the piece is
// cleared (wearing the ice under it); every hit also wears the stones around the cell.
#pragma once

#include "game/level/board.h"

#include <array>
#include <cstdint>

namespace model {

enum class HitStep : std::uint8_t {
    ChainBroken, // the chain is gone; the piece stays, free to swap
    FrozenFreed, // the frozen cover shattered; the piece stays
    LayerWorn,   // one layer over the piece is gone (`kind` is the new cell code)
    IceWorn,     // one ice layer under the cleared piece is gone (`kind` the new code)
    LastIceGone, // ... and it was the last one
    Cleared,     // the piece is gone (`colour`, `special`, `badge` say what it was, `kind`
                 // the cell code before the hit)
    StoneWorn,   // a stone lost one hit (`stone` is what it has left)
    StoneBroken, // a stone lost its last hit; its cell is empty
};

struct HitEvent {
    HitStep step = HitStep::Cleared;
    Pos at;
    int colour = 0;
    int special = 0;
    int kind = 0;
    int stone = 0;
    bool badge = false;
};

// The events of one hit, in the order they happen: at most three at the cell itself,
// then one for each stone beside it.
struct HitResult {
    std::array<HitEvent, 8> events{};
    std::uint8_t count = 0;
    // The cell held a piece to hit: every other hit is no hit at all (not even on the
    // stones beside it).
    bool landed = false;

    void push(const HitEvent& e) { events[count++] = e; }
    const HitEvent* begin() const { return events.data(); }
    const HitEvent* end() const { return events.data() + count; }
};

// One hit on the piece at `p` (visible or reservoir). Level items and empty cells take
// no hit; a colour bomb is cleared like any piece.
HitResult hitCell(Board& board, Pos p);

// One hit on the stone at a visible cell, if one stands there.
void wearStone(Board& board, Pos p, HitResult& out);

// The stones right, left, above and below a hit cell each lose one hit.
void wearStonesBeside(Board& board, Pos p, HitResult& out);

} // namespace model
